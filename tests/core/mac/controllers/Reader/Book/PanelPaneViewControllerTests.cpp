#include "core/mac/controllers/Reader/Book/PanelPaneViewController.h"
#include "core/mac/controllers/Reader/Book/ReaderPanelScenes.h"
#include "core/mac/ui/NSColorFromHex.h"
#include "core/mac/ui/UIKitScenes.h"
#include "core/mac/ui/views/BasicView.h"
#include "platform/appkit/app/NSStoryboard.h"
#include "platform/appkit/graphics/NSColor.h"
#include "platform/appkit/views/NSLayoutConstraint.h"
#include "platform/appkit/views/make.h"

#include <gtest/gtest.h>

namespace {

class Area : public NSViewController {
public:
  explicit Area(CGFloat height) : NSViewController(NSCoder{}), height_(height) {}
  void loadView() override
  {
    auto view = make<BasicView>(NSRect{0, 0, 300, height_});
    view->setBackgroundColor(color);
    setView(view);
  }
  std::shared_ptr<NSColor> color = fromHex("#0000FF");

private:
  CGFloat height_;
};

std::shared_ptr<PanelPaneViewController> loadedPane()
{
  registerUIKitScenes();
  registerReaderPanelScenes();
  auto storyboard = std::make_shared<NSStoryboard>("Highlighters");
  auto pane =
      std::dynamic_pointer_cast<PanelPaneViewController>(storyboard->instantiateController("PanelPaneViewController"));
  pane->loadViewIfNeeded();
  return pane;
}

TEST(PanelPaneViewController, StartsWithHiddenAreasAndTheIndicatorShowing)
{
  auto pane = loadedPane();
  EXPECT_EQ(pane->headerHeightConstraint()->constant(), 0);
  EXPECT_TRUE(pane->headerView()->isHidden());
  EXPECT_TRUE(pane->contentView()->isHidden());
  EXPECT_FALSE(pane->progressView()->isHidden());
}

TEST(PanelPaneViewController, TheHeaderTakesItsViewsHeightAndGivesItBack)
{
  auto pane = loadedPane();
  auto header = std::make_shared<Area>(40);
  pane->setHeader(header);
  EXPECT_EQ(pane->headerHeightConstraint()->constant(), 40);
  EXPECT_FALSE(pane->headerView()->isHidden());
  EXPECT_EQ(header->view()->superview(), pane->headerView());
  EXPECT_EQ(pane->headerView()->backgroundColor(), header->color) << "the host takes the view's background";
  EXPECT_TRUE(pane->children().empty()) << "kept, not adopted";

  pane->setHeader(nullptr);
  EXPECT_EQ(pane->headerHeightConstraint()->constant(), 0);
  EXPECT_TRUE(pane->headerView()->isHidden());
  EXPECT_TRUE(pane->headerView()->subviews().empty());
}

TEST(PanelPaneViewController, TheSameContentAgainChangesNothingAndNoneHidesTheArea)
{
  auto pane = loadedPane();
  auto content = std::make_shared<Area>(120);
  pane->setContent(content);
  EXPECT_FALSE(pane->contentView()->isHidden());
  auto marker = make<NSView>(NSRect{});
  pane->contentView()->addSubview(marker);
  pane->setContent(content);
  EXPECT_EQ(pane->contentView()->subviews().size(), 2u) << "not installed again";

  pane->setContent(nullptr);
  EXPECT_TRUE(pane->contentView()->isHidden());
  EXPECT_TRUE(pane->contentView()->subviews().empty());
}

} // namespace
