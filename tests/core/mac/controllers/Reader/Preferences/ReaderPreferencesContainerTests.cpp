// The tab container of the preference popups: its checks on the lists, text or icon
// tabs by the width, right-to-left placement, the "New" tag and the content height.
#include "core/mac/controllers/Preferences/PreferencesTabViewController.h"
#include "core/mac/controllers/Reader/Askwyn/AskwynNotAvailablePreferencesViewController.h"
#include "core/mac/controllers/Reader/PreferencesScenes.h"
#include "core/mac/controllers/Reader/ReadAloud/ContentSettingsViewController.h"
#include "core/mac/controllers/Reader/ReaderPreferencesViewController.h"
#include "core/mac/app/InstantiateControllerOrFail.h"
#include "core/mac/ui/boxes/BasicBox.h"
#include "core/mac/ui/buttons/BasicButton.h"
#include "core/mac/ui/popups/PopupsProtocol.h"
#include "core/mac/ui/views/BasicView.h"
#include "platform/appkit/app/NSStoryboard.h"
#include "platform/appkit/graphics/NSBezierPath.h"
#include "platform/appkit/graphics/NSColor.h"
#include "platform/appkit/graphics/NSImage.h"
#include "platform/appkit/views/NSLayoutConstraint.h"
#include "platform/appkit/views/make.h"
#include "platform/foundation/MainScheduler.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

// This file's own names, apart from those of the sources a unity build merges with it.
namespace reader_preferences_container_tests {

namespace {

std::shared_ptr<NSImage> icon()
{
  auto image = std::make_shared<NSImage>(NSSize{16, 16});
  image->lockFocus();
  NSColor::black()->setFill();
  NSBezierPath::bezierPathWithRect({0, 0, 16, 16}).fill();
  image->unlockFocus();
  return image;
}

std::shared_ptr<NSViewController> pane(CGFloat height)
{
  auto controller = std::make_shared<NSViewController>(NSCoder{});
  controller->setView(make<NSView>(NSRect{0, 0, 360, height}));
  return controller;
}

class Presenter : public PopupsProtocol {
public:
  void dismissPopup() override {}
  void popupWillClose() {}
};

class PresentedPane : public NSViewController, public PopupsViewController {
public:
  using NSViewController::NSViewController;
  void setPopupsDelegate(const std::shared_ptr<PopupsProtocol>& delegate) override { presenter = delegate; }
  std::shared_ptr<PopupsProtocol> presenter;
};

struct Container {
  Container()
  {
    registerPreferencesScenes();
    const auto storyboard = make<NSStoryboard>("Preferences");
    vc = instantiateControllerOrFail<ReaderPreferencesViewController>(*storyboard);
    vc->loadViewIfNeeded();
  }

  void populate(std::vector<std::string> titles, ReaderPreferencesTab selected = ReaderPreferencesTab::display,
                std::vector<std::function<void()>> newItems = {})
  {
    panes.clear();
    for (std::size_t i = 0; i < titles.size(); ++i)
      panes.push_back(pane(100 + 10 * CGFloat(i)));
    if (newItems.empty())
      newItems.resize(titles.size());
    vc->populate(titles, std::vector<std::shared_ptr<NSImage>>(titles.size(), icon()), panes, newItems, selected, false);
  }

  std::vector<bool> selected() const
  {
    std::vector<bool> states;
    for (const auto& tab : vc->tabs())
      states.push_back(tab->button()->state() == NSControlStateValue::on);
    return states;
  }

  std::shared_ptr<ReaderPreferencesViewController> vc;
  std::vector<std::shared_ptr<NSViewController>> panes;
};

TEST(ReaderPreferencesContainer, BuildsOneTabPerEntryAndShowsTheChosenOnesContent)
{
  Container container;
  container.populate({"Display", "Highlighters", "Askwyn"}, ReaderPreferencesTab::highlighters);
  ASSERT_EQ(container.vc->tabs().size(), 3u);
  EXPECT_EQ(container.selected(), (std::vector<bool>{false, true, false}));
  EXPECT_EQ(container.vc->currentPresentedViewController(), container.panes[1]);
  EXPECT_EQ(container.vc->tabContainerBox()->accessibilityLabel(), "Tab bar, 3 tabs");
  EXPECT_EQ(container.vc->contentViewHeightConstraint()->constant(), 110) << "the pane's own height";
  EXPECT_EQ(container.vc->view()->frame().height(), ReaderPreferencesViewController::tabStripHeight + 110);

  // A click shows the other tab's content; one beyond the tabs changes nothing.
  container.vc->handleButtonClick(2);
  EXPECT_EQ(container.selected(), (std::vector<bool>{false, false, true}));
  EXPECT_EQ(container.vc->currentPresentedViewController(), container.panes[2]);
  testing::internal::CaptureStdout();
  container.vc->handleButtonClick(3);
  container.vc->handleButtonClick(-1);
  EXPECT_EQ(testing::internal::GetCapturedStdout(),
            "handleButtonClick -tabIndex out of bounds\nhandleButtonClick -tabIndex out of bounds\n");
  EXPECT_EQ(container.selected(), (std::vector<bool>{false, false, true}));
}

TEST(ReaderPreferencesContainer, ListsOfUnequalLengthChangeNothingAndATabBeyondTheLastSelectsTheFirst)
{
  Container container;
  container.populate({"Display", "Highlighters"});
  const auto before = container.vc->tabs();
  testing::internal::CaptureStdout();
  container.vc->populate({"A", "B", "C"}, std::nullopt, {pane(50), pane(60), pane(70)}, {nullptr, nullptr},
                         ReaderPreferencesTab::display, false);
  container.vc->populate({"A", "B"}, std::vector<std::shared_ptr<NSImage>>{icon()}, {pane(50), pane(60)},
                         {nullptr, nullptr}, ReaderPreferencesTab::display, false);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "incorrect arguments for ReaderPreferencesViewController:Populate\n"
                                                    "incorrect arguments for ReaderPreferencesViewController:Populate\n");
  EXPECT_EQ(container.vc->tabs(), before) << "the previous tabs are kept";

  container.populate({"Display", "Highlighters"}, ReaderPreferencesTab::askwyn);
  EXPECT_EQ(container.selected(), (std::vector<bool>{true, false}));
  EXPECT_EQ(container.vc->currentPresentedViewController(), container.panes[0]);
}

TEST(ReaderPreferencesContainer, NoTabsLeaveAnEmptyStripAndNoContent)
{
  Container container;
  container.vc->populate({}, std::nullopt, {}, {}, ReaderPreferencesTab::display, false);
  EXPECT_TRUE(container.vc->tabs().empty());
  EXPECT_TRUE(container.vc->tabContainerBoxView()->subviews().empty());
  EXPECT_EQ(container.vc->currentPresentedViewController(), nullptr);
  EXPECT_EQ(container.vc->tabContainerBox()->accessibilityLabel(), "Tab bar, 0 tabs");
}

TEST(ReaderPreferencesContainer, TextTabsWhileTheyFitExactlyAndIconsOnePointOver)
{
  Container container;
  container.populate({"Display", "Highlighters", "Askwyn"});
  CGFloat needed = 2 * ReaderPreferencesViewController::leadingIndent + 2 * ReaderPreferencesViewController::tabSpacing;
  for (const auto& tab : container.vc->tabs())
    needed += tab->requiredWidth(false);
  const auto view = container.vc->view();
  view->setFrameSize({needed, view->frame().height()});
  container.vc->layoutTabs();
  EXPECT_FALSE(container.vc->usingIcons());
  view->setFrameSize({needed - 1, view->frame().height()});
  container.vc->layoutTabs();
  EXPECT_TRUE(container.vc->usingIcons());
  for (const auto& tab : container.vc->tabs())
    EXPECT_EQ(tab->view()->frame().width(), tab->requiredWidth(true));

  // Without icons the rule looks only at the widths.
  container.vc->populate({"Display", "Highlighters", "Askwyn"}, std::nullopt, {pane(10), pane(20), pane(30)},
                         {nullptr, nullptr, nullptr}, ReaderPreferencesTab::display, false);
  EXPECT_TRUE(container.vc->usingIcons());
  EXPECT_FALSE(container.vc->tabs()[0]->usingIcons()) << "a tab without an image keeps its title";
}

TEST(ReaderPreferencesContainer, RightToLeftTheFirstTabEndsNineteenPointsFromTheRightAndTheOthersFollowLeftwards)
{
  Container container;
  container.vc->view()->setUserInterfaceLayoutDirection(NSUserInterfaceLayoutDirection::rightToLeft);
  container.populate({"Display", "Highlighters"});
  const auto strip = container.vc->tabContainerBoxView()->frame().width();
  const auto first = container.vc->tabs()[0]->view()->frame();
  const auto second = container.vc->tabs()[1]->view()->frame();
  EXPECT_EQ(first.maxX(), strip - ReaderPreferencesViewController::leadingIndent);
  EXPECT_EQ(second.maxX(), first.minX() - ReaderPreferencesViewController::tabSpacing);
  EXPECT_EQ(first.origin.y, 3);
}

// The action is handed both to the tab and kept by the container; each runs its copy at
// the first visit, and never again.
TEST(ReaderPreferencesContainer, TheNewTagGoesWhenItsTabIsFirstVisitedAndItsActionRunsOnlyThen)
{
  Container container;
  int seen = 0;
  container.populate({"Display", "Highlighters", "Askwyn"}, ReaderPreferencesTab::display,
                     {nullptr, nullptr, [&seen] { ++seen; }});
  const auto askwyn = container.vc->tabs()[2];
  EXPECT_FALSE(askwyn->tagView()->isHidden());
  EXPECT_EQ(askwyn->button()->accessibilityLabel(), "Askwyn - New");
  const auto widthWithTag = askwyn->view()->frame().width();
  EXPECT_EQ(seen, 0);
  container.vc->handleButtonClick(2);
  EXPECT_EQ(seen, 2) << "the tab's copy and the container's";
  EXPECT_TRUE(askwyn->tagView()->isHidden()) << "laid out again without the tag";
  EXPECT_LT(askwyn->view()->frame().width(), widthWithTag);
  EXPECT_EQ(askwyn->button()->accessibilityLabel(), "Askwyn");
  container.vc->handleButtonClick(0);
  container.vc->handleButtonClick(2);
  EXPECT_EQ(seen, 2);
}

// Content Settings as the container sees it: the widths it was laid out at.
class MeasuredSettings : public ContentSettingsViewController {
public:
  using ContentSettingsViewController::ContentSettingsViewController;
  CGFloat updateLayout(CGFloat width) override
  {
    layoutWidths.push_back(width);
    return view()->frame().height();
  }
  std::vector<CGFloat> layoutWidths;
};

TEST(ReaderPreferencesContainer, TheStudyQuestionPaneGetsEightPointsMoreAndContentSettingsMeasureThemselves)
{
  Container container;
  auto unavailable = std::make_shared<AskwynNotAvailablePreferencesViewController>(NSCoder{});
  unavailable->setView(make<NSView>(NSRect{0, 0, 360, 120}));
  auto settings = std::make_shared<MeasuredSettings>(NSCoder{});
  settings->setView(make<NSView>(NSRect{0, 0, 200, 90}));
  auto presented = std::make_shared<PresentedPane>(NSCoder{});
  presented->setView(make<NSView>(NSRect{0, 0, 360, 40}));
  container.vc->populate({"Askwyn", "Content Settings", "Other"}, std::nullopt, {unavailable, settings, presented},
                         {nullptr, nullptr, nullptr}, ReaderPreferencesTab::display, false);
  EXPECT_EQ(container.vc->contentViewHeightConstraint()->constant(), 128);
  container.vc->populate({"Content Settings"}, std::nullopt, {settings}, {nullptr}, ReaderPreferencesTab::display, false);
  EXPECT_EQ(settings->layoutWidths, (std::vector<CGFloat>{container.vc->contentView()->frame().width()}));
  EXPECT_EQ(container.vc->contentViewHeightConstraint()->constant(), 90);

  // The presenter reaches every tab content that takes one.
  container.vc->populate({"Other", "Askwyn"}, std::nullopt, {presented, unavailable}, {nullptr, nullptr},
                         ReaderPreferencesTab::display, false);
  auto presenter = std::make_shared<Presenter>();
  container.vc->setPopupsDelegate(presenter);
  EXPECT_EQ(presented->presenter, presenter);
}

} // namespace

}  // namespace reader_preferences_container_tests
