// The book information panel: its tabs, the cover's size and hover, the document's
// height, the keyboard walk, focus and announcement, the rotor, the cover's action,
// and a second book asked for while the first one's answers are still on their way.
#include "core/mac/coordinators/LibraryWindow.h"

#include "core/mac/app/InstantiateControllerOrFail.h"
#include "core/mac/controllers/Library/ViewPanel/AccessibilityClaimsViewController.h"
#include "core/mac/controllers/Library/ViewPanel/BookDetailsViewController.h"
#include "core/mac/controllers/Library/ViewPanel/InfoPanelTabViewControllerProtocol.h"
#include "core/mac/controllers/Library/ViewPanel/NoAccessibilityClaimsViewController.h"
#include "core/mac/controllers/Library/ViewPanel/ViewPanelViewController.h"
#include "core/mac/controllers/Preferences/PreferencesTabViewController.h"
#include "core/mac/ui/accessibility/Rotor.h"
#include "core/mac/ui/boxes/BasicBox.h"
#include "core/mac/ui/buttons/BasicButton.h"
#include "core/mac/ui/buttons/TintedImageButton.h"
#include "core/mac/ui/images/DownloadProgressImageView.h"
#include "core/mac/ui/text/BasicTextField.h"
#include "core/mac/ui/views/BasicView.h"
#include "core/shared/viewmodels/BookViewModel.h"
#include "platform/appkit/app/NSStoryboard.h"
#include "platform/appkit/graphics/NSImage.h"
#include "platform/appkit/testing/AnnouncementLog.h"
#include "platform/appkit/testing/TestEvents.h"
#include "platform/appkit/views/NSEvent.h"
#include "platform/appkit/views/NSLayoutConstraint.h"
#include "platform/appkit/views/make.h"
#include "platform/dependencies/DependencyScope.h"
#include "platform/foundation/MainScheduler.h"
#include "core/mac/controllers/Home Redesign/Shelfs/ResourceKindViewController.h"
#include "support/AccessibilityPages.h"
#include "support/CoverBook.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

constexpr std::uint16_t panelTabKey = 48;
constexpr std::uint16_t panelEscapeKey = 53;

void advancePanel(double seconds) { VirtualScheduler::current().advance(seconds); }

std::shared_ptr<BookViewModel> panelBook(const std::string& id, bool onDevice,
                                    std::optional<std::pair<int, int>> cover = std::nullopt, double delay = 0.1,
                                    int edition = 0, bool sideLoaded = false)
{
  JQBookMetadata::Fields fields;
  fields.bookIdentifier = id;
  fields.title = "Title of " + id;
  fields.titleNoEdition = "Title of " + id;
  fields.editionNumber = edition;
  auto mock = std::make_shared<CoverBook>(onDevice, std::make_shared<JQBookMetadata>(fields), cover, delay);
  mock->_isSideLoaded = sideLoaded;
  auto model = std::make_shared<BookViewModel>(mock);
  model->downloadState() = onDevice ? DownloadState::bookOnDevice() : DownloadState::bookInCloud();
  return model;
}

// A tab that reports the height it is given.
class SizedTab : public NSViewController, public InfoPanelTabViewControllerProtocol {
public:
  explicit SizedTab(CGFloat height) : NSViewController(NSCoder{}), height_(height) {}
  void loadView() override { setView(make<NSView>(NSRect{0, 0, 420, height_})); }
  CGFloat contentHeight() const override { return height_; }

private:
  CGFloat height_;
};

class InformationPanel : public testing::Test {
protected:
  InformationPanel()
  {
    const auto storyboard = make<NSStoryboard>("ViewPanel");
    panel = instantiateControllerOrFail<ViewPanelViewController>(*storyboard);
    panel->loadViewIfNeeded();
    panel->configureCloseButton(shown.library);
    panel->view()->setFrame({0, 0, 1024, 720});
    shown.main->view()->addSubview(panel->view());
    opener = make<BasicButton>(NSRect{10, 10, 80, 30});
    shown.main->view()->addSubview(opener);
  }

  // Shows the book as the library does: the library records the opener, the panel
  // takes the book.
  // The accessibility pages' address comes after the delay.
  void show(const std::shared_ptr<BookViewModel>& model, BookDetailTabType tab = BookDetailTabType::info,
            std::optional<std::string> pages = "https://a11y.example/panel", double delay = 0.1)
  {
    DependencyScope places{accessibilityPagesAt(std::move(pages), delay)};
    shown.library->toggleBookDetails(model, opener, tab == BookDetailTabType::other);
    panel->showDetails(model, tab);
    shown.window->layoutIfNeeded();
  }
  std::shared_ptr<NSResponder> focus() const { return shown.window->firstResponder(); }

  LibraryWindow shown;
  std::shared_ptr<ViewPanelViewController> panel;
  std::shared_ptr<BasicButton> opener;
};

TEST_F(InformationPanel, DetailsAndAccessibilityTabsOfALibraryAndASideLoadedBook)
{
  show(panelBook("a", true));
  ASSERT_EQ(panel->tabs().size(), 2u);
  EXPECT_EQ(panel->tabs()[0]->button()->accessibilityLabel(), "Details");
  EXPECT_EQ(panel->tabs()[1]->button()->accessibilityLabel(), "Accessibility");
  EXPECT_EQ(panel->tabContainerBox()->accessibilityLabel(), "Tab bar, 2 tabs");
  EXPECT_EQ(panel->selectedTab(), 0);
  EXPECT_EQ(panel->currentPresentedViewController(), panel->bookDetailsViewController());
  advancePanel(0.5);
  EXPECT_EQ(panel->accessibilityClaimsViewController()->zpid(), "a");
  EXPECT_EQ(panel->accessibilityClaimsViewController()->baseURL(), "https://a11y.example/panel");

  show(panelBook("b", true, std::nullopt, 0.1, 0, true), BookDetailTabType::other);
  EXPECT_EQ(panel->selectedTab(), 1);
  EXPECT_EQ(panel->currentPresentedViewController(), panel->noAccessibilityClaimsViewController());
  EXPECT_EQ(panel->docViewHeightConstraint()->constant(), 710) << "a tab without a height fills the panel";

  testing::internal::CaptureStdout();
  panel->handleButtonClick(2);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "handleButtonClick -tabIndex out of bounds\n");
  EXPECT_EQ(panel->selectedTab(), 1) << "nothing changes";
  EXPECT_EQ(panel->currentPresentedViewController(), panel->noAccessibilityClaimsViewController());

  const auto tabViews = panel->tabContainerBoxView()->subviews();
  const auto clicked = panel->tabs()[0]->button();
  shown.window->makeFirstResponder(clicked);
  panel->handleButtonClick(0);
  EXPECT_EQ(panel->currentPresentedViewController(), panel->bookDetailsViewController());
  EXPECT_EQ(clicked->toolTip(), "Tab 1 of 2, selected");
  EXPECT_EQ(panel->tabContainerBoxView()->subviews(), tabViews) << "the tab bar is not built again";
  EXPECT_EQ(focus(), clicked) << "the tab keeps the keyboard focus";
}

TEST_F(InformationPanel, TheBooksResourceKindsShowAsChipsUnderTheTitle)
{
  show(panelBook("a", true));
  const auto chips = panel->resourceKindViewController();
  EXPECT_FALSE(panel->resourceKindView()->isHidden());
  EXPECT_FALSE(chips->button1()->isHidden());
  EXPECT_EQ(chips->button1()->title(), "eBook");
  EXPECT_TRUE(chips->button2()->isHidden());
  EXPECT_GT(panel->resourceKindView()->frame().width(), 0) << "the row is sized through the panel's constraints";
}

TEST_F(InformationPanel, TheDocumentFillsTheRootOrGrowsWithTheTab)
{
  panel->view()->setFrame({0, 0, 1024, 800});
  struct Case {
    CGFloat reported, document;
  } cases[] = {{300, 790}, {900, 1130}};
  for (const auto& c : cases) {
    auto tab = std::make_shared<SizedTab>(c.reported);
    panel->setUpTabs({"Only"}, {tab}, 0);
    EXPECT_EQ(panel->docViewHeightConstraint()->constant(), c.document) << c.reported;
  }
  panel->updateDocumentHeight(5);
  EXPECT_EQ(panel->docViewHeightConstraint()->constant(), 230) << "no such tab";

  const auto before = panel->tabs();
  testing::internal::CaptureStdout();
  panel->setUpTabs({"One", "Two"}, {std::make_shared<SizedTab>(10)}, 0);
  testing::internal::GetCapturedStdout();
  EXPECT_EQ(panel->tabs(), before) << "titles and tabs of different counts change nothing";
}

TEST_F(InformationPanel, TheCoverShowsAtMostItsLargestSizeAndGrowsUnderThePointer)
{
  struct Case {
    std::pair<int, int> picture;
    NSSize shown;
  } cases[] = {{{300, 400}, {109.5, 146}}, {{220, 100}, {110, 50}}, {{80, 100}, {80, 100}}};
  for (const auto& c : cases) {
    show(panelBook("a", false, c.picture));
    advancePanel(0.5);
    EXPECT_EQ(panel->bookCoverButtonWidthConstraint()->constant(), c.shown.width);
    EXPECT_EQ(panel->bookCoverButtonHeightConstraint()->constant(), c.shown.height);
  }
  shown.window->layoutIfNeeded();
  TestEvents::moveMouse(*panel->bookCoverView(), {20, 20});
  advancePanel(0.3);
  EXPECT_EQ(panel->bookCoverButtonWidthConstraint()->constant(), 86);
  EXPECT_EQ(panel->bookCoverButtonHeightConstraint()->constant(), 106);
  TestEvents::moveMouse(*shown.window, {5, 5});
  advancePanel(0.3);
  EXPECT_EQ(panel->bookCoverButtonWidthConstraint()->constant(), 80);

  const auto noPicture = panelBook("b", false);
  noPicture->coverItem() = BookCoverItem{{1, 2, 3}, true};
  show(noPicture);
  advancePanel(0.5);
  EXPECT_EQ(panel->bookCoverButton()->image(), NSImage::imageNamed("default-cover"));
  EXPECT_EQ(panel->bookCoverButtonWidthConstraint()->constant(), 80) << "the previous size stays";
}

TEST_F(InformationPanel, ABookAskedForLaterNeverShowsTheFirstBooksAnswers)
{
  // The first book's cover and accessibility address arrive before, after or never.
  struct Case {
    const char* when;
    double firstDelay;
    double waitBetween;
  } cases[] = {{"before", 0.1, 1.0}, {"after", 1.0, 0.0}, {"never", 1000, 0.0}};
  for (const auto& c : cases) {
    const auto storyboard = make<NSStoryboard>("ViewPanel");
    panel = instantiateControllerOrFail<ViewPanelViewController>(*storyboard);
    panel->loadViewIfNeeded();
    shown.main->view()->addSubview(panel->view());
    const auto first = panelBook("a", false, std::pair{300, 400}, c.firstDelay);
    show(first, BookDetailTabType::info, "https://a11y.example/panel", c.firstDelay);
    advancePanel(c.waitBetween);
    show(panelBook("b", false, std::nullopt, 0.1), BookDetailTabType::info, std::nullopt, 0);
    advancePanel(2);
    EXPECT_EQ(panel->bookCoverButton()->image(), NSImage::imageNamed("default-cover")) << c.when;
    EXPECT_EQ(panel->bookTitle()->stringValue(), "Title of b") << c.when;
    // The second book's address never comes: whatever the first book's answer did,
    // the tab holds no book, so the first book's page does not show for the second.
    EXPECT_FALSE(panel->accessibilityClaimsViewController()->zpid()) << c.when;
  }
  advancePanel(1000); // the answers that never came end, and let go of what they hold
}

TEST_F(InformationPanel, FocusLabelAnnouncementAndTheRotorGroup)
{
  shown.main->rotorHandler->pushItemGroup();
  panel->rotorHandlerDelegate = shown.main->rotorHandler;
  AnnouncementLog::clear();
  show(panelBook("a", true, std::nullopt, 0.1, 2));
  panel->collectRotorItems();
  const auto group = shown.main->rotorHandler->rotorItemsStack().top().value();
  ASSERT_TRUE(group);
  EXPECT_EQ(group->headingItems(), std::vector<std::shared_ptr<NSView>>{panel->outerBox()});
  EXPECT_EQ(group->buttonItems(), std::vector<std::shared_ptr<BasicButton>>{panel->closeViewButton()});
  const auto fields = group->textFieldItems();
  EXPECT_EQ(fields, (std::vector<std::shared_ptr<NSTextField>>{panel->bookTitle(), panel->bookEditionLabel()}))
      << "the edition after the title";
  EXPECT_EQ(panel->bookCoverButton()->accessibilityLabel(), "Book card for downloaded book: Title of a");

  panel->focusBookCover();
  EXPECT_EQ(focus(), panel->bookCoverButton());
  EXPECT_EQ(panel->outerBox()->accessibilityLabel(), "Book Information");
  EXPECT_TRUE(AnnouncementLog::announcements().empty());
  shown.window->makeFirstResponder(opener);
  advancePanel(1.0);
  EXPECT_EQ(focus(), panel->bookCoverButton()) << "again a second later";
  EXPECT_EQ(AnnouncementLog::announcements(), std::vector<std::string>{"Showing book information for Title of a"});

  show(panelBook("b", false));
  panel->collectRotorItems();
  EXPECT_EQ(shown.main->rotorHandler->rotorItemsStack().top().value()->textFieldItems(),
            std::vector<std::shared_ptr<NSTextField>>{panel->bookTitle()})
      << "no edition, none offered";
  EXPECT_TRUE(panel->bookEditionLabel()->isHidden());
  EXPECT_EQ(panel->bookCoverButton()->accessibilityLabel(), "Book card for Title of b");
}

TEST_F(InformationPanel, TheKeyboardWalksBetweenCoverAndCloseAndEscapeCloses)
{
  show(panelBook("a", true));
  const auto cover = panel->bookCoverButton();
  const auto close = panel->closeViewButton();
  shown.window->makeFirstResponder(cover);
  TestEvents::pressKey(*shown.window, panelTabKey);
  EXPECT_EQ(focus(), close) << "Tab on the cover";
  TestEvents::pressKey(*shown.window, panelTabKey, NSEventModifierFlags::shift);
  EXPECT_EQ(focus(), cover) << "Shift-Tab on the close button";
  TestEvents::pressKey(*shown.window, panelTabKey, NSEventModifierFlags::shift);
  EXPECT_EQ(focus(), cover) << "Shift-Tab on the cover stays";
  shown.window->makeFirstResponder(close);
  TestEvents::pressKey(*shown.window, panelTabKey);
  EXPECT_NE(focus(), close) << "Tab on the close button goes on to the next key view";

  for (const auto& from : {panel->theView(), panel->panelInfoView(), panel->outerBoxView()}) {
    show(panelBook("a", true));
    from->setAcceptsFirst(true);
    shown.window->makeFirstResponder(from);
    TestEvents::pressKey(*shown.window, panelEscapeKey);
    EXPECT_FALSE(shown.library->infoPanelShowing.value());
    EXPECT_EQ(focus(), opener) << "the focus goes back to the control that opened the panel";
  }
}

TEST_F(InformationPanel, RightToLeftTabsStartAtTheRightEdge)
{
  panel->theView()->setUserInterfaceLayoutDirection(NSUserInterfaceLayoutDirection::rightToLeft);
  show(panelBook("a", true));
  const CGFloat bar = panel->tabContainerBoxView()->frame().width();
  const auto& tabs = panel->tabs();
  ASSERT_EQ(tabs.size(), 2u);
  EXPECT_EQ(tabs[0]->view()->frame().maxX(), bar - 19);
  EXPECT_EQ(tabs[1]->view()->frame().maxX(), tabs[0]->view()->frame().minX() - 24);
  EXPECT_EQ(tabs[0]->view()->frame().minY(), 3);
}

TEST_F(InformationPanel, TheCoverOpensABookOnTheDeviceOrShowsTheRingForOneInTheCloud)
{
  // A double click acts at once.
  auto press = [this] { TestEvents::click(*panel->bookCoverButton(), {20, 20}, 2); };
  show(panelBook("a", true));
  press();
  EXPECT_FALSE(shown.library->infoPanelShowing.value()) << "a book on the device opens and the panel closes";

  const auto inCloud = panelBook("b", false);
  inCloud->onDownloadFailure = [] {};
  show(inCloud);
  EXPECT_TRUE(panel->downloadedImage()->isHidden());
  press();
  EXPECT_TRUE(shown.library->infoPanelShowing.value()) << "the panel stays";
  EXPECT_FALSE(panel->downloadedImage()->isHidden()) << "the ring shows at once";
  EXPECT_FALSE(panel->coverBlurFilterView()->isHidden());
  inCloud->downloadState() = DownloadState::bookInCloud();
  EXPECT_TRUE(panel->downloadedImage()->isHidden()) << "a refused download takes it away";

  panel->configureCloseButton(nullptr);
  show(inCloud);
  press();
  EXPECT_FALSE(panel->downloadedImage()->isHidden()) << "without a coordinator the ring still shows";
}

} // namespace
