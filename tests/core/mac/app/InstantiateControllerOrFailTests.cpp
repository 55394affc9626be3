#include "core/mac/app/InstantiateControllerOrFail.h"

#include "platform/appkit/testing/ModalScripts.h"
#include "platform/appkit/views/NSViewController.h"
#include "platform/appkit/views/make.h"
#include "platform/foundation/FatalError.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <thread>

namespace {

class LaunchViewController : public NSViewController {
public:
  explicit LaunchViewController(const NSCoder& coder) : NSViewController(coder) {}
};

class SingleMessageViewController : public NSViewController {
public:
  explicit SingleMessageViewController(const NSCoder& coder) : NSViewController(coder) {}
};

std::optional<std::string> stopMessageOf(const std::function<void()>& work)
{
  try {
    work();
  } catch (const FatalErrorRaised& stop) {
    return stop.message;
  }
  return std::nullopt;
}

} // namespace

namespace outer {
struct Holder {
  class Nested {};
};
template <class T>
class Box {};
} // namespace outer

class GlobalController {};

TEST(InstantiateControllerOrFail, TheIdentifierIsThePlainTypeName)
{
  EXPECT_EQ(detail::plainTypeName(typeid(GlobalController)), "GlobalController");
  EXPECT_EQ(detail::plainTypeName(typeid(LaunchViewController)), "LaunchViewController") << "anonymous namespace";
  EXPECT_EQ(detail::plainTypeName(typeid(outer::Holder)), "Holder");
  EXPECT_EQ(detail::plainTypeName(typeid(outer::Holder::Nested)), "Nested");
  EXPECT_EQ(detail::plainTypeName(typeid(outer::Box<outer::Holder>)), "Box<outer::Holder>");
}

TEST(InstantiateControllerOrFail, TheSceneNamedAfterTheTypeGivesTheController)
{
  NSStoryboard::registerScene("Main", "LaunchViewController", [] { return make<LaunchViewController>(NSCoder{}); });
  auto main = make<NSStoryboard>("Main");
  auto first = instantiateControllerOrFail<LaunchViewController>(*main);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->storyboard(), main);
  EXPECT_NE(instantiateControllerOrFail<LaunchViewController>(*main), first) << "a new controller each time";
  EXPECT_TRUE(ModalScripts::records().empty());
}

TEST(InstantiateControllerOrFail, AMissingOrMistypedSceneShowsTheFatalAlertNamingTheTypeAndStops)
{
  struct Case {
    const char* what;
    std::function<void()> registerScenes;
  };
  // Each case adds to the scenes of the one before.
  const Case cases[] = {
      {"no such scene",
       [] {
         NSStoryboard::registerScene("Main", "SingleMessageViewController",
                                     [] { return make<SingleMessageViewController>(NSCoder{}); });
       }},
      {"the scene of another storyboard",
       [] {
         NSStoryboard::registerScene("Common", "LaunchViewController",
                                     [] { return make<LaunchViewController>(NSCoder{}); });
       }},
      {"the scene builds another class",
       [] {
         NSStoryboard::registerScene("Main", "LaunchViewController",
                                     [] { return make<SingleMessageViewController>(NSCoder{}); });
       }},
  };
  const std::string description = "Couldn't instantiate view controller with identifier LaunchViewController";
  for (const auto& c : cases) {
    c.registerScenes();
    auto main = make<NSStoryboard>("Main");
    ModalScripts::pressButton("OK");
    EXPECT_EQ(stopMessageOf([&] { instantiateControllerOrFail<LaunchViewController>(*main); }), description)
        << c.what;
    ASSERT_FALSE(ModalScripts::records().empty()) << c.what;
    const auto& alert = ModalScripts::records().back();
    EXPECT_EQ(alert.style, "critical") << c.what;
    EXPECT_EQ(alert.texts, (std::vector<std::string>{"Fatal Error", description})) << c.what;
    EXPECT_EQ(alert.buttons, std::vector<std::string>{"OK"}) << c.what;
  }
  EXPECT_EQ(ModalScripts::records().size(), std::size(cases));
}

TEST(InstantiateControllerOrFail, OffTheMainThreadItStops)
{
  NSStoryboard::registerScene("Main", "LaunchViewController", [] { return make<LaunchViewController>(NSCoder{}); });
  auto main = make<NSStoryboard>("Main");
  std::optional<std::string> stop;
  std::thread([&] { stop = stopMessageOf([&] { instantiateControllerOrFail<LaunchViewController>(*main); }); }).join();
  ASSERT_TRUE(stop);
  EXPECT_NE(stop->find("instantiateControllerOrFail"), std::string::npos) << *stop;
}
