#include "platform/foundation/UUID.h"

#include <gtest/gtest.h>

#include <unordered_set>

namespace {

TEST(UUID, RandomVersionFourInUpperCase)
{
  const UUID a;
  const UUID b;
  EXPECT_NE(a, b);
  const std::string text = a.uuidString();
  ASSERT_EQ(text.size(), 36u);
  EXPECT_EQ(text[14], '4');
  for (char c : text)
    EXPECT_TRUE((c >= '0' && c <= '9') || (c >= 'A' && c <= 'F') || c == '-') << text;
}

TEST(UUID, ParsesEitherCaseAndRoundTrips)
{
  const auto parsed = UUID::parse("e621e1f8-c36c-495a-93fc-0c247a3e6e5f");
  ASSERT_TRUE(parsed);
  EXPECT_EQ(parsed->uuidString(), "E621E1F8-C36C-495A-93FC-0C247A3E6E5F");
  EXPECT_EQ(UUID::parse(parsed->uuidString()), parsed);
  const UUID random;
  EXPECT_EQ(UUID::parse(random.uuidString()), random);
}

TEST(UUID, RefusesMalformedText)
{
  for (const char* bad : {"", "E621E1F8C36C495A93FC0C247A3E6E5F", "{E621E1F8-C36C-495A-93FC-0C247A3E6E5F}",
                          "E621E1F8-C36C-495A-93FC-0C247A3E6E5", "E621E1F8-C36C-495A-93FC-0C247A3E6E5FF",
                          "G621E1F8-C36C-495A-93FC-0C247A3E6E5F", "E621E1F8+C36C-495A-93FC-0C247A3E6E5F"})
    EXPECT_FALSE(UUID::parse(bad)) << bad;
}

TEST(UUID, HashesByValue)
{
  std::unordered_set<UUID> set;
  const UUID a;
  set.insert(a);
  set.insert(*UUID::parse(a.uuidString()));
  set.insert(UUID());
  EXPECT_EQ(set.size(), 2u);
}

} // namespace
