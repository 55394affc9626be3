// The feature-block sections from the keyboard, and presses that carry nothing or come
// after the coordinator is gone.
#include "../HomeSections.h"

#include "core/mac/app/InstantiateControllerOrFail.h"
#include "core/mac/controllers/Home Redesign/Home/FeatureBlocks/FeatureBlocksViewController.h"
#include "core/mac/controllers/Home Redesign/Home/FeatureBlocks/FeatureSideBlockViewController.h"
#include "core/mac/controllers/Home Redesign/Shelfs/BlockViewController.h"
#include "core/mac/controllers/Library/LibraryPageScenes.h"
#include "core/mac/ui/buttons/BasicButton.h"
#include "core/mac/ui/buttons/BigButton.h"
#include "platform/appkit/app/NSStoryboard.h"
#include "platform/appkit/testing/TestEvents.h"

#include <gtest/gtest.h>

namespace {

using namespace HomeSections;

constexpr std::uint16_t returnKey = 36, spaceKey = 49;

template <class Controller>
std::shared_ptr<Controller> shown(Host& host, NSSize size)
{
  registerLibraryPageScenes();
  auto controller = instantiateControllerOrFail<Controller>(*make<NSStoryboard>("Home"));
  controller->loadViewIfNeeded();
  controller->view()->setFrame({{0, 0}, size});
  host.kit.add(controller->view());
  return controller;
}

TEST(FeatureBlockKeyboard, TheKeyViewLoopWalksARowsTilesInOrderAndReturnOrSpaceActs)
{
  Host host;
  const auto row = shown<FeatureBlocksViewController>(host, {1000, 290});
  row->configure(host.library, false, true, true, false);
  row->view()->layoutSubtreeIfNeeded();
  std::vector<bool> changes;
  Cancellables kept;
  row->focusChange().sink([&](bool f) { changes.push_back(f); }).store(kept);
  const auto& window = host.kit.window;
  window->makeFirstResponder(nullptr);
  std::vector<std::shared_ptr<NSResponder>> walked;
  for (int i = 0; i < 3; ++i) {
    window->selectNextKeyView({}); // what Tab does once it reaches the window
    walked.push_back(window->firstResponder());
  }
  EXPECT_EQ(walked, (std::vector<std::shared_ptr<NSResponder>>{
                        row->blockVC(0).imageButton(), row->blockVC(1).imageButton(), row->blockVC(2).imageButton()}));
  EXPECT_EQ(changes, (std::vector<bool>{true, false, true, false, true})) << "reported in order";

  TestEvents::pressKey(*window, returnKey);
  settle(1);
  EXPECT_EQ(host.model->selectedTab.value(), Tab::favorites);
  window->makeFirstResponder(row->blockVC(1).imageButton());
  TestEvents::pressKey(*window, spaceKey);
  settle(1);
  EXPECT_EQ(host.model->selectedTab.value(), Tab::explore);
}

TEST(FeatureBlockKeyboard, TheKeyViewLoopReachesTheSideBlocksTilesAndItsButton)
{
  Host host;
  const auto side = shown<FeatureSideBlockViewController>(host, {1000, 640});
  side->configure(host.library);
  side->view()->layoutSubtreeIfNeeded();
  const auto& window = host.kit.window;
  window->makeFirstResponder(nullptr);
  std::vector<std::shared_ptr<NSResponder>> walked;
  for (int i = 0; i < 4; ++i) {
    window->selectNextKeyView({}); // what Tab does once it reaches the window
    walked.push_back(window->firstResponder());
  }
  std::vector<std::shared_ptr<NSResponder>> expected{side->blockVC(0).imageButton(), side->sideButton(),
                                                     side->blockVC(1).imageButton(), side->blockVC(2).imageButton()};
  // The loop runs top to bottom, then leading to trailing: the button may come between.
  std::sort(walked.begin(), walked.end());
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(walked, expected);
  window->makeFirstResponder(side->sideButton());
  TestEvents::pressKey(*window, returnKey);
  settle(1);
  EXPECT_EQ(opened(), std::vector<std::string>{"https://example.org/askwyn"});
}

TEST(FeatureBlockKeyboard, APressWithoutABlockOrAfterTheCoordinatorWentDoesNothing)
{
  Host host;
  const auto row = shown<FeatureBlocksViewController>(host, {1000, 290});
  auto library = libraryCoordinator(host.model);
  row->configure(library, false, true, true, false);
  row->blockVC(0).pressed().send(std::nullopt);
  settle(1);
  EXPECT_EQ(host.model->selectedTab.value(), Tab::home);
  library.reset();
  row->blockVC(1).imageButton()->takeAction();
  settle(1);
  EXPECT_EQ(host.model->selectedTab.value(), Tab::home) << "held weakly: nothing to act on";
  EXPECT_TRUE(opened().empty());
}

} // namespace
