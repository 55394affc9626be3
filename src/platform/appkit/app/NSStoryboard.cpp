#include "platform/appkit/app/NSStoryboard.h"

#include "platform/appkit/views/NSViewController.h"
#include "platform/foundation/MainThread.h"
#include "platform/foundation/TestHooks.h"

#include <QtGlobal>

#include <map>
#include <utility>

namespace {

struct Registry {
  std::map<std::pair<std::string, std::string>, NSStoryboard::SceneFactory> scenes;
  std::map<std::string, std::string> initial;
};

// Tests register the scenes they use, each test afresh.
Registry& registry()
{
  static Registry value;
  static auto& cleared = TestHooks::clearedBeforeEachTest(value);
  return cleared;
}

} // namespace

NSStoryboard::NSStoryboard(std::string name, const Bundle*) : name_(std::move(name)) {}

std::shared_ptr<NSObject> NSStoryboard::instantiateController(const std::string& identifier)
{
  assertMainThread("NSStoryboard.instantiateController");
  auto found = registry().scenes.find({name_, identifier});
  if (found == registry().scenes.end()) {
    qWarning("Storyboard \"%s\" has no scene \"%s\"", name_.c_str(), identifier.c_str());
    return nullptr;
  }
  auto factory = found->second; // the factory may register further scenes
  auto controller = factory();
  if (!controller) {
    qWarning("Scene \"%s\" of storyboard \"%s\" built nothing", identifier.c_str(), name_.c_str());
    return nullptr;
  }
  if (auto viewController = std::dynamic_pointer_cast<NSViewController>(controller))
    viewController->setStoryboard(std::static_pointer_cast<NSStoryboard>(shared_from_this()));
  return controller;
}

std::shared_ptr<NSObject> NSStoryboard::instantiateInitialController()
{
  auto found = registry().initial.find(name_);
  return found == registry().initial.end() ? nullptr : instantiateController(found->second);
}

void NSStoryboard::registerScene(const std::string& storyboard, const std::string& identifier, SceneFactory factory)
{
  assertMainThread("NSStoryboard.registerScene");
  registry().scenes[{storyboard, identifier}] = std::move(factory);
}

void NSStoryboard::setInitialScene(const std::string& storyboard, const std::string& identifier)
{
  registry().initial[storyboard] = identifier;
}

bool NSStoryboard::hasScene(const std::string& storyboard, const std::string& identifier)
{
  return registry().scenes.count({storyboard, identifier}) > 0;
}
