#include "core/mac/app/MoveToApplications.h"
#include "platform/appkit/app/NSApplication.h"
#include "platform/appkit/testing/ModalScripts.h"
#include "platform/foundation/MainScheduler.h"
#include "platform/foundation/UserDefaults.h"

#include <gtest/gtest.h>

// Copies here are placed by the package manager: whatever the settings, nothing is
// asked, shown or remembered, and no move is queued.
TEST(MoveToApplications, AsksNothingAndAnswersFalse)
{
  for (const auto& dontAsk : {std::optional<DefaultsValue>(), std::optional(DefaultsValue(false))}) {
    UserDefaults::standard().set(dontAsk, "DontAskToMoveToApplications");
    EXPECT_FALSE(MoveToApplications().offerToMove());
    VirtualScheduler::current().runUntilIdle();
    EXPECT_TRUE(ModalScripts::records().empty());
    EXPECT_TRUE(NSApp->windows().empty());
    EXPECT_EQ(UserDefaults::standard().object("DontAskToMoveToApplications"), dontAsk);
  }
}
