#include "core/shared/dependencies/LinkProcessorClient.h"

#include "dependencies/Outcome.h"
#include "platform/lexivane/accounts/LexivaneSession.h"
#include "platform/lexivane/library/LinkProcessor.h"
#include "platform/lexivane/accounts/SSOSignOutAllowedDelegate.h"
#include "platform/lexivane/accounts/Session.h"
#include "support/lexivane/DemoServiceFixture.h"

#include "platform/foundation/FatalError.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <thread>
#include <vector>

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

TEST(LinkProcessorClient, EveryEndpointOfBothValuesStopsOffTheMainThread)
{
  DemoServiceFixture fixture;
  const auto session = fixture.createSession();
  const std::vector<std::pair<std::string, std::function<void(const LinkProcessorClient&)>>> endpoints = {
      {"linksReadyForLibraryProcessing", [](const auto& c) { (void)c.linksReadyForLibraryProcessing(); }},
      {"clearLinksForLibraryProcessing", [](const auto& c) { c.clearLinksForLibraryProcessing(); }},
      {"setSignOutAllowedDelegate", [](const auto& c) { c.setSignOutAllowedDelegate(nullptr); }},
      {"getIsSigningInPublisher", [](const auto& c) { (void)c.getIsSigningInPublisher(); }},
      {"getProgressPublisher", [](const auto& c) { (void)c.getProgressPublisher(); }},
      {"getLinkErrorsPublisher", [](const auto& c) { (void)c.getLinkErrorsPublisher(); }},
  };
  for (const auto& [name, value] : {std::pair{"live", DependencyKey<LinkProcessorClient>::liveValue()},
                                    std::pair{"test", DependencyKey<LinkProcessorClient>::testValue()}})
    for (const auto& [endpoint, call] : endpoints) {
      std::string stopped;
      std::thread([&, &value = value, &call = call] {
        try {
          call(value);
        } catch (const FatalErrorRaised& error) {
          stopped = error.message;
        }
      }).join();
      EXPECT_NE(stopped.find("LinkProcessorClient." + endpoint), std::string::npos)
          << name << " value, " << endpoint << ": " << stopped;
    }
}

} // namespace
