#include "platform/lexivane/base/JQBookLocation.h"
#include "platform/lexivane/books/JQBookTextRange.h"

#include <gtest/gtest.h>

namespace {

TEST(BookLocation, TextFormRoundTripsAndMalformedTextIsRefused)
{
  const JQBookLocation location("978-1", 3, "chap03", 1532);
  EXPECT_EQ(location.getCFI(), "epubcfi(/6/8[chap03]!/4:1532)");
  EXPECT_EQ(JQBookLocation::fromCFI("978-1", location.getCFI()), location);
  EXPECT_EQ(JQBookLocation().getCFI(), "");
  for (const char* text : {"", "epubcfi(/6/7[c]!/4:1)", "epubcfi(/6/0[c]!/4:1)", "epubcfi(/6/8[]!/4:1)",
                           "epubcfi(/6/8[c]!/4:-1)", "epubcfi(/6/8[c]!/4:1", "epubcfi(/6/8[c]!/4:x)",
                           "epubcfi(/6/+8[c]!/4:1)", "epubcfi(/6/8[c]]!/4:1)", "/6/8[c]!/4:1"})
    EXPECT_EQ(JQBookLocation::fromCFI("978-1", text), std::nullopt) << text;
  EXPECT_EQ(JQBookLocation::fromCFI("", location.getCFI()), std::nullopt);
}

TEST(BookLocation, CompareOrdersBySpineThenOffsetAndBooksById)
{
  struct Case {
    JQBookLocation a;
    std::optional<JQBookLocation> b;
    int expected;
  };
  const JQBookLocation start("b", 1, "c1", 10);
  const Case cases[] = {
      {start, JQBookLocation("b", 1, "c1", 11), 0},
      {start, JQBookLocation("b", 1, "other-id", 10), 1},
      {start, JQBookLocation("b", 0, "c0", 99), 2},
      {start, JQBookLocation("b", 2, "c2", 0), 0},
      {start, std::nullopt, 2},
      {JQBookLocation(), start, 0},
      {start, JQBookLocation(), 2},
      {JQBookLocation(), JQBookLocation(), 1},
      {start, JQBookLocation("a", 9, "c9", 0), 2},
      {start, JQBookLocation("c", 0, "c0", 0), 0},
  };
  for (const auto& c : cases)
    EXPECT_EQ(c.a.compare(c.b), c.expected) << c.a.getCFI() << " vs " << (c.b ? c.b->getCFI() : "none");
  EXPECT_EQ(start, JQBookLocation("b", 1, "renamed", 10));
}

TEST(BookLocation, RangeTextWithinAndAcrossSpineItems)
{
  const JQBookLocation a("b", 3, "chap03", 1532);
  EXPECT_EQ(JQBookTextRange(a, JQBookLocation("b", 3, "chap03", 1610), 0).getCFI(),
            "epubcfi(/6/8[chap03]!/4,:1532,:1610)");
  EXPECT_EQ(JQBookTextRange(a, JQBookLocation("b", 4, "chap04", 2), 0).getCFI(),
            "epubcfi(/6/8[chap03]!/4:1532)|epubcfi(/6/10[chap04]!/4:2)");
}

} // namespace
