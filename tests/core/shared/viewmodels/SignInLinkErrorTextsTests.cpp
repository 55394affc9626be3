#include "core/shared/viewmodels/SignInLinkErrorTexts.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

TEST(SignInLinkErrorTexts, EachBuilderGivesItsKeyAndAMissingKeyShowsAsItself)
{
  const std::pair<std::function<AlertText()>, const char*> builders[] = {
      {notSignedInAlertTitle, "LinkErrorTitle"},
      {notSignedInAlertMessage, "SSOErrorNotSignedIn"},
      {notSignedInAlertButton, "OK"},
      {invalidTokenAlertTitle, "SSOErrorTokenIsInvalid"},
      {invalidTokenAlertButton, "OK"},
      {notAuthorizedAlertTitle, "LinkErrorTitle"},
      {notAuthorizedAlertMessage, "SSOErrorTokenNotAuthorized"},
      {notAuthorizedAlertButton, "OK"},
      {unknownErrorAlertTitle, "LinkErrorTitle"},
      {unknownErrorAlertMessage, "Unknown error"},
      {unknownErrorAlertButton, "OK"},
  };
  for (const auto& [build, key] : builders) {
    const AlertText text = build();
    EXPECT_TRUE(text.isKey()) << key;
    EXPECT_EQ(text.raw(), key);
  }
  EXPECT_EQ(notSignedInAlertTitle().resolved(), "Unable to Open Link") << "resolved from the string table";
  EXPECT_EQ(AlertText::key("no such key in the table").resolved(), "no such key in the table");
}

} // namespace
