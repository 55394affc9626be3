#include "core/shared/dependencies/LinkProcessorClient.h"

#include "dependencies/Outcome.h"
#include "platform/lexivane/accounts/LexivaneSession.h"
#include "platform/lexivane/library/LinkProcessor.h"
#include "platform/lexivane/accounts/SSOSignOutAllowedDelegate.h"
#include "platform/lexivane/accounts/Session.h"
#include "support/lexivane/DemoServiceFixture.h"

#include <gtest/gtest.h>

namespace {

TEST(LinkProcessorClient, LiveValueReadsTheSessionsLinkProcessorAtEachCall)
{
  const auto live = DependencyKey<LinkProcessorClient>::liveValue();
  EXPECT_EQ(outcome::of(live.getProgressPublisher()), "0 values, completed") << "no session";
  live.setSignOutAllowedDelegate(std::make_shared<SSOSignOutAllowedDelegate>());

  DemoServiceFixture fixture;
  const auto session = fixture.createSession();
  EXPECT_EQ(outcome::of(live.getIsSigningInPublisher()), "1 values, open");
  EXPECT_EQ(outcome::of(live.linksReadyForLibraryProcessing()), "1 values, open");
  EXPECT_EQ(outcome::of(live.getProgressPublisher()), "0 values, open");
  EXPECT_EQ(outcome::of(live.getLinkErrorsPublisher()), "0 values, open");
  live.clearLinksForLibraryProcessing();

  const auto delegate = std::make_shared<SSOSignOutAllowedDelegate>();
  live.setSignOutAllowedDelegate(delegate);
  EXPECT_EQ(LexivaneSession::linkProcessor()->signOutAllowedDelegate.lock(), delegate);
  live.setSignOutAllowedDelegate(nullptr);
  EXPECT_EQ(LexivaneSession::linkProcessor()->signOutAllowedDelegate.lock(), nullptr);

  fixture.configure(); // the session is forgotten: calls have nothing to ask
  EXPECT_EQ(outcome::of(live.getIsSigningInPublisher()), "0 values, completed");
}

} // namespace
