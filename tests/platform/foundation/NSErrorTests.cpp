#include "platform/foundation/NSError.h"
#include "platform/foundation/NSException.h"

#include <gtest/gtest.h>

namespace {

TEST(NSError, LocalizedDescriptionFallsBackAsThePlatformDoes)
{
  struct Case {
    NSError error;
    const char* expected;
  };
  const Case cases[] = {
      {NSError("D", 1, "Book could not be imported"), "Book could not be imported"},
      {NSError("D", 1, NSError::UserInfo{{NSLocalizedDescriptionKey, "Text"}, {NSLocalizedFailureReasonErrorKey, "R"}}),
       "Text"},
      {NSError("NSInternalInconsistencyException", 0, NSError::UserInfo{{NSLocalizedFailureReasonErrorKey, "No window"}}),
       "The operation couldn\u2019t be completed. No window"},
      {NSError("MyDomain", 42, NSError::UserInfo{}), "The operation couldn\u2019t be completed. (MyDomain error 42.)"},
      {NSError("MyDomain", -3, NSError::UserInfo{{NSLocalizedDescriptionKey, 5}}),
       "The operation couldn\u2019t be completed. (MyDomain error -3.)"},
      {NSError("D", 2, "From the domain", NSError::UserInfo{{NSLocalizedDescriptionKey, "ignored"}}), "From the domain"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.error.localizedDescription(), c.expected);
    EXPECT_STREQ(c.error.what(), c.expected);
  }
}

TEST(NSError, KeepsItsUserInfoAndFailureReason)
{
  const NSError error("NSGenericException", 0,
                      NSError::UserInfo{{NSLocalizedFailureReasonErrorKey, "window is closing"}, {"extra", 3}});
  EXPECT_EQ(error.domain(), "NSGenericException");
  EXPECT_EQ(error.code(), 0);
  EXPECT_EQ(error.localizedFailureReason(), "window is closing");
  EXPECT_EQ(error.userInfo().size(), 2u);
  EXPECT_EQ(error.userInfo().at("extra"), DefaultsValue(3));
  EXPECT_EQ(NSError("D", 1, "x").localizedFailureReason(), std::nullopt);
  EXPECT_EQ(NSError("D", 1, "x").userInfo(), (NSError::UserInfo{{NSLocalizedDescriptionKey, "x"}}));
}

TEST(NSError, TextFormShowsDomainCodeDescriptionAndUserInfo)
{
  EXPECT_EQ(NSError("MyDomain", 7, NSError::UserInfo{}).description(),
            "Error Domain=MyDomain Code=7 \"The operation couldn\u2019t be completed. (MyDomain error 7.)\"");
  const NSError error("NSInvalidArgumentException", 0,
                      NSError::UserInfo{{NSLocalizedFailureReasonErrorKey, "bad index"},
                                        {"count", 2},
                                        {"flag", true},
                                        {"ratio", 0.5},
                                        {"list", DefaultsValue::Array{"a", 1}},
                                        {"nested", DefaultsValue::Dictionary{{"k", "v"}}},
                                        {"bytes", DefaultsValue::Bytes{1, 2, 3}}});
  EXPECT_EQ(error.description(),
            "Error Domain=NSInvalidArgumentException Code=0 \"The operation couldn\u2019t be completed. bad index\" "
            "UserInfo={NSLocalizedFailureReason=bad index, bytes={length = 3}, count=2, flag=1, list=(a, 1), "
            "nested={k=v}, ratio=0.5}");
  EXPECT_EQ(error.debugDescription(), error.description());
}

TEST(NSException, CarriesNameReasonAndUserInfo)
{
  const NSException plain(NSInternalInconsistencyException, std::nullopt);
  EXPECT_EQ(plain.name(), "NSInternalInconsistencyException");
  EXPECT_EQ(plain.reason(), std::nullopt);
  EXPECT_EQ(plain.userInfo(), std::nullopt);
  EXPECT_STREQ(plain.what(), "NSInternalInconsistencyException");

  const NSException full(NSGenericException, "window is closing", NSException::UserInfo{{"window", "Library"}});
  EXPECT_EQ(full.reason(), "window is closing");
  EXPECT_STREQ(full.what(), "window is closing");
  ASSERT_TRUE(full.userInfo());
  EXPECT_EQ(full.userInfo()->at("window"), DefaultsValue("Library"));

  const NSException empty(NSGenericException, "r", NSException::UserInfo{});
  ASSERT_TRUE(empty.userInfo()) << "an empty user info is not a missing one";
  EXPECT_TRUE(empty.userInfo()->empty());

  // Thrown and caught as what it is, and not as an error.
  try {
    throw full;
  } catch (const NSError&) {
    FAIL();
  } catch (const NSException& caught) {
    EXPECT_EQ(caught.name(), NSGenericException);
  }
}

} // namespace
