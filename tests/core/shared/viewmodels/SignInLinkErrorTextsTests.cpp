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

TEST(SignInLinkErrorTexts, TheSharedBuildersMakeAKeyedTextAndOneButtonThatOnlyCloses)
{
  const AlertText title = makeAlertTextState("LinkErrorTitle");
  EXPECT_TRUE(title.isKey());
  EXPECT_EQ(title.raw(), "LinkErrorTitle");
  int built = 0;
  const auto buttons = makeAlertButtons([&] {
    ++built;
    return makeAlertTextState("OK");
  });
  ASSERT_EQ(buttons.size(), 1u);
  EXPECT_EQ(built, 1) << "the label is built once, for the one button";
  EXPECT_EQ(buttons[0].label, AlertText::key("OK"));
  EXPECT_FALSE(buttons[0].role);
  EXPECT_FALSE(buttons[0].action) << "choosing it only closes the alert";
  EXPECT_NE(makeAlertButtons(notSignedInAlertButton)[0].id, buttons[0].id) << "each button is a new one";
}

} // namespace
