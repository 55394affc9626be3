#pragma once

#include "platform/foundation/NSObject.h"

#include <functional>
#include <memory>
#include <string>

class Bundle;

// A named set of scenes. Scenes are code: each is a factory, registered under its
// storyboard's name and its identifier, that builds the controller (a view or window
// controller) through the controller's coder path. Registration is explicit: each
// subsystem registers its scenes at start-up, and tests register the ones they need.
class NSStoryboard : public NSObject {
public:
  using SceneFactory = std::function<std::shared_ptr<NSObject>()>;

  // The bundle is accepted and ignored: there is one application bundle.
  explicit NSStoryboard(std::string name, const Bundle* bundle = nullptr);

  const std::string& name() const { return name_; }

  // The controller the scene builds, its storyboard set; none (and a logged line)
  // when the storyboard has no scene of that identifier or its factory built nothing.
  std::shared_ptr<NSObject> instantiateController(const std::string& identifier);
  // The scene marked initial; none when there is none.
  std::shared_ptr<NSObject> instantiateInitialController();

  // A later registration of the same identifier replaces the earlier one.
  static void registerScene(const std::string& storyboard, const std::string& identifier, SceneFactory factory);
  static void setInitialScene(const std::string& storyboard, const std::string& identifier);
  static bool hasScene(const std::string& storyboard, const std::string& identifier);

private:
  std::string name_;
};
