#include "platform/appkit/testing/ModalScripts.h"
#include "platform/foundation/URL.h"
#include "platform/update/UpdateAlertPanel.h"

#include <gtest/gtest.h>

namespace {

UpdateAlert available()
{
  return {UpdateAlert::Kind::available, "Version 2.0 is available",
          "You have version 1.0. Your package manager installs the update.",
          URL::parse("https://example.org/releases/2.0")};
}

TEST(UpdateAlertPanel, ANewerVersionOffersItsPage)
{
  ModalScripts::pressButton("More Info…");
  EXPECT_TRUE(presentUpdateAlert(available()));
  ModalScripts::pressEscape();
  EXPECT_FALSE(presentUpdateAlert(available()));
  ASSERT_EQ(ModalScripts::records().size(), 2u);
  const auto& asked = ModalScripts::records().front();
  EXPECT_EQ(asked.title, "Version 2.0 is available");
  EXPECT_EQ(asked.texts.back(), "You have version 1.0. Your package manager installs the update.");
  EXPECT_EQ(asked.buttons, (std::vector<std::string>{"More Info…", "Cancel"}));
  EXPECT_EQ(asked.style, "informational");
}

TEST(UpdateAlertPanel, OtherOutcomesOnlyInform)
{
  const UpdateAlert cases[] = {
      {UpdateAlert::Kind::upToDate, "You’re up to date", "Lexishelf 1.0 is the newest version available.", {}},
      {UpdateAlert::Kind::failed, "Update check failed", "The server could not be reached.", {}},
      {UpdateAlert::Kind::available, "Version 2.0 is available", "No page given.", {}},
  };
  for (const auto& update : cases) {
    ModalScripts::pressReturn();
    EXPECT_FALSE(presentUpdateAlert(update)) << update.title;
    EXPECT_EQ(ModalScripts::records().back().buttons, (std::vector<std::string>{"OK"})) << update.title;
  }
  EXPECT_EQ(ModalScripts::records()[1].style, "warning");
}

} // namespace
