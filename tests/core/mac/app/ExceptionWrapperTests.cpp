#include "core/mac/app/ExceptionWrapper.h"

#include "platform/foundation/NSException.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

using UserInfo = NSError::UserInfo;

TEST(ExceptionWrapper, ARaisedExceptionBecomesAnErrorNamedAfterIt)
{
  struct Case {
    const char* what;
    NSException exception;
    UserInfo expected;
  };
  const Case cases[] = {
      {"a reason, no user info", NSException(NSInternalInconsistencyException, "window is closing"),
       {{NSLocalizedFailureReasonErrorKey, "window is closing"}}},
      {"a reason beside other user info",
       NSException(NSInvalidArgumentException, "no such tab", UserInfo{{"tab", 3}}),
       {{"tab", 3}, {NSLocalizedFailureReasonErrorKey, "no such tab"}}},
      {"a failure reason of its own is kept",
       NSException(NSGenericException, "raw reason", UserInfo{{NSLocalizedFailureReasonErrorKey, "given reason"}}),
       {{NSLocalizedFailureReasonErrorKey, "given reason"}}},
      {"no reason: the user info unchanged", NSException(NSGenericException, std::nullopt, UserInfo{{"window", "Reader"}}),
       {{"window", "Reader"}}},
      {"no reason and no user info", NSException(NSGenericException, std::nullopt), {}},
      {"an empty reason is still a reason", NSException(NSGenericException, ""),
       {{NSLocalizedFailureReasonErrorKey, ""}}},
  };
  for (const auto& c : cases) {
    std::optional<NSError> error;
    int ranBefore = 0;
    EXPECT_FALSE(ExceptionWrapper::catchException(
        [&] {
          ++ranBefore;
          throw c.exception;
        },
        &error))
        << c.what;
    EXPECT_EQ(ranBefore, 1) << c.what;
    ASSERT_TRUE(error) << c.what;
    EXPECT_EQ(error->domain(), c.exception.name()) << c.what;
    EXPECT_EQ(error->code(), 0) << c.what;
    EXPECT_EQ(error->userInfo(), c.expected) << c.what;
  }
}

TEST(ExceptionWrapper, ABlockThatRaisesNothingLeavesTheErrorAsItWas)
{
  std::optional<NSError> error = NSError("Earlier", 7, "an earlier failure");
  bool ran = false;
  EXPECT_TRUE(ExceptionWrapper::catchException([&] { ran = true; }, &error));
  EXPECT_TRUE(ran);
  ASSERT_TRUE(error);
  EXPECT_EQ(error->domain(), "Earlier");
  EXPECT_EQ(error->localizedDescription(), "an earlier failure");

  std::optional<NSError> none;
  EXPECT_TRUE(ExceptionWrapper::catchException([] {}, &none));
  EXPECT_FALSE(none);
}

TEST(ExceptionWrapper, WithoutAnErrorToFillItOnlyAnswersFalse)
{
  EXPECT_FALSE(ExceptionWrapper::catchException([] { throw NSException(NSGenericException, "x"); }, nullptr));
  EXPECT_TRUE(ExceptionWrapper::catchException([] {}, nullptr));
}

TEST(ExceptionWrapper, OtherExceptionsAreNotCaught)
{
  std::optional<NSError> error;
  EXPECT_THROW(ExceptionWrapper::catchException([] { throw std::runtime_error("not the runtime's"); }, &error),
               std::runtime_error);
  EXPECT_THROW(ExceptionWrapper::catchException([] { throw NSError("Domain", 1, "an error, not an exception"); },
                                                &error),
               NSError);
  EXPECT_FALSE(error);
}

} // namespace
