// The Display tab of a book whose viewer has no content controls: the groups it shows
// for each set of capabilities, and what its controls do to a PDF, a pre-paginated
// EPUB and a reflowable book without content controls.
#include "DisplayFixture.h"

#include "core/mac/app/InstantiateControllerOrFail.h"
#include "core/mac/controllers/Reader/ReaderOptionsViewController.h"
#include "core/mac/controllers/Reader/ReaderPreferencesViewController.h"
#include "core/mac/ui/boxes/BasicBox.h"
#include "core/mac/ui/buttons/BasicButton.h"
#include "core/mac/ui/popups/PopupsProtocol.h"
#include "core/mac/ui/text/BasicTextField.h"
#include "core/mac/ui/views/BasicView.h"
#include "platform/appkit/app/NSStoryboard.h"
#include "platform/appkit/controls/NSSlider.h"
#include "platform/appkit/testing/AnnouncementLog.h"
#include "platform/appkit/views/NSLayoutConstraint.h"
#include "platform/appkit/views/make.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

// This file's own names, apart from those of the sources a unity build merges with it.
namespace reader_options_tests {

namespace {

using testing::Return;

bool on(const std::shared_ptr<BasicButton>& button) { return button->state() == NSControlStateValue::on; }

std::shared_ptr<ReaderOptionsViewController> makePanel()
{
  registerReaderScenes();
  const auto storyboard = make<NSStoryboard>("Preferences");
  auto panel = instantiateControllerOrFail<ReaderOptionsViewController>(*storyboard);
  panel->loadViewIfNeeded();
  return panel;
}

// The coordinator, with the popups it is asked to open written down.
class RecordingPreferences : public PreferencesCoordinator {
public:
  using PreferencesCoordinator::PreferencesCoordinator;
  void showReaderPreferences(ReaderPreferencesTab tab) override { shown.push_back(tab); }
  std::vector<ReaderPreferencesTab> shown;
};

std::shared_ptr<RecordingPreferences> recording(DisplayFixture& app)
{
  auto recorder = std::make_shared<RecordingPreferences>(app.viewer, nullptr, app.readerViewModel, app.bookState,
                                                         nullptr, nullptr, app.book->id(), false);
  recorder->start();
  return recorder;
}

class Presenter : public PopupsProtocol {
public:
  void dismissPopup() override { ++closed; }
  int closed = 0;
};

struct Capabilities {
  const char* name;
  bool fitWidth, fitHeight, scale, text, continuous, facing;
  // What the panel shows and where.
  bool boxShown;
  CGFloat boxHeight;
  bool textShown;
  CGFloat dividerTop;
  bool groupShown;
  CGFloat paginatedDividerTop;
  CGFloat height;
};

TEST(ReaderOptions, TheGroupsTheirOffsetsAndTheHeightFollowWhatTheViewerCanDo)
{
  const CGFloat note = 44 + 16;
  const Capabilities table[] = {
      {"everything", true, true, true, true, true, true, true, 162, true, 242, true, 71, 242 + 175 + note},
      {"nothing", false, false, false, false, false, false, false, 0, false, 0, false, 0, note},
      {"text and facing pages", false, false, false, true, false, true, false, 0, true, 102, true, -3, 102 + 100 + note},
      {"zoom and scrolling", false, false, true, false, true, false, true, 108, false, 118, true, 71, 118 + 175 + note},
      {"fit width only", true, false, false, false, false, false, true, 60, false, 70, false, 0, 70 + note},
  };
  for (const auto& row : table) {
    SCOPED_TRACE(row.name);
    AccountStorage storage;
    ReaderOverMock reader;
    auto& viewer = *reader.viewer;
    reader.state.canContinuous = row.continuous;
    reader.state.canFacing = row.facing;
    ON_CALL(viewer, canFitToWidth()).WillByDefault(Return(row.fitWidth));
    ON_CALL(viewer, canFitToHeight()).WillByDefault(Return(row.fitHeight));
    ON_CALL(viewer, canScale()).WillByDefault(Return(row.scale));
    ON_CALL(viewer, canResizeText()).WillByDefault(Return(row.text));
    ON_CALL(viewer, minScale()).WillByDefault(Return(0.5));
    ON_CALL(viewer, maxScale()).WillByDefault(Return(4.0));
    ON_CALL(viewer, scale()).WillByDefault(Return(1.0));
    const auto model = reader.open();
    auto preferences =
        std::make_shared<PreferencesCoordinator>(nullptr, nullptr, model, nullptr, nullptr, nullptr, "978-1", true);
    const auto panel = makePanel();
    panel->populate(nullptr, preferences, model);
    panel->updateControlStates();
    panel->layoutByCapabilities();
    EXPECT_EQ(!panel->pageViewBox()->isHidden(), row.boxShown);
    if (row.boxShown) {
      EXPECT_EQ(panel->pageViewBoxHeightConstraint()->constant(), row.boxHeight);
    }
    EXPECT_EQ(!panel->textSizeView()->isHidden(), row.textShown);
    EXPECT_EQ(panel->readerViewDividerLineTopConstraint()->constant(), row.dividerTop);
    EXPECT_EQ(!panel->readerViewLabel()->isHidden(), row.groupShown);
    EXPECT_EQ(!panel->singlePageButton()->isHidden(), row.groupShown);
    if (row.groupShown) {
      EXPECT_EQ(panel->paginatedDividerLineTopConstraint()->constant(), row.paginatedDividerTop);
      EXPECT_EQ(!panel->scrollingButton()->isHidden(), row.continuous);
    }
    EXPECT_EQ(panel->view()->frame().height(), row.height);
    EXPECT_EQ(panel->view()->frame().width(), ReaderOptionsViewController::panelWidth) << "the width is kept";
  }
}

TEST(ReaderOptions, TextSizeStepsAreATenthOfTheRangeAndStayWithinIt)
{
  const struct {
    int min, max, start;
    std::vector<int> applied; // smaller, smaller, larger
  } cases[] = {{1, 8, 4, {4, 4, 4}}, {50, 75, 50, {50, 50, 52}}, {0, 100, 40, {30, 20, 30}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.max - c.min);
    AccountStorage storage;
    ReaderOverMock reader;
    auto& viewer = *reader.viewer;
    reader.state.textSize = c.start;
    ON_CALL(viewer, canResizeText()).WillByDefault(Return(true));
    ON_CALL(viewer, minTextSize()).WillByDefault(Return(c.min));
    ON_CALL(viewer, maxTextSize()).WillByDefault(Return(c.max));
    const auto model = reader.open();
    auto preferences =
        std::make_shared<PreferencesCoordinator>(nullptr, nullptr, model, nullptr, nullptr, nullptr, "978-1", true);
    const auto panel = makePanel();
    panel->populate(nullptr, preferences, model);
    std::vector<int> applied;
    panel->fontSizeSmallerButton()->firePressed();
    applied.push_back(reader.state.textSize);
    panel->fontSizeSmallerButton()->firePressed();
    applied.push_back(reader.state.textSize);
    panel->fontSizeLargerButton()->firePressed();
    applied.push_back(reader.state.textSize);
    EXPECT_EQ(applied, c.applied);
  }
}

TEST(ReaderOptions, APdfFitsZoomsWhileDraggingAndKeepsItsPopupOpenOnAPageChoice)
{
  DisplayFixture app(BookKind::pdf);
  const auto& panel = app.preferences->readerOptionsVC();
  auto presenter = std::make_shared<Presenter>();
  panel->setPopupsDelegate(presenter);
  EXPECT_FALSE(panel->pageViewBox()->isHidden());
  EXPECT_FALSE(panel->fitWidthButton()->isHidden());
  EXPECT_EQ(panel->fitHeightTopConstraint()->constant(), 40);
  EXPECT_EQ(panel->pageZoomTopConstraint()->constant(), 66);
  EXPECT_EQ(panel->pageViewBoxHeightConstraint()->constant(), 162);
  EXPECT_TRUE(panel->textSizeView()->isHidden()) << "a PDF's text does not resize";

  panel->fitWidthButton()->firePressed();
  EXPECT_TRUE(app.viewer->isFitToWidth());
  EXPECT_EQ(app.bookState->getFitWidth(), true);
  EXPECT_TRUE(on(panel->fitWidthButton()));
  EXPECT_FALSE(on(panel->zoomButton()));
  EXPECT_EQ(panel->fitWidthButton()->accessibilityLabel(), "Fit Width, not selected") << "not until the next refresh";

  // Dragging the zoom slider: each step applied, zoom on, the fit button still on.
  const auto slider = panel->pageZoomSlider();
  for (const double scale : {1.5, 2.0}) {
    slider->setDoubleValue(scale);
    panel->pageZoomSliderAction(std::static_pointer_cast<NSObject>(slider));
    EXPECT_DOUBLE_EQ(app.viewer->scale(), scale);
    EXPECT_EQ(app.bookState->getBookScale(), scale);
  }
  EXPECT_TRUE(on(panel->zoomButton()));
  EXPECT_TRUE(on(panel->fitWidthButton()));
  EXPECT_EQ(panel->fitWidthButton()->accessibilityLabel(), "Fit Width, selected");
  panel->pageZoomSliderAction(std::any(42)) /* not a slider */;
  EXPECT_DOUBLE_EQ(app.viewer->scale(), 2.0);

  // A PDF viewer sets no facing pages: single page shown, both choices disabled.
  EXPECT_TRUE(on(panel->singlePageButton()));
  EXPECT_FALSE(panel->doublePageButton()->isEnabled());
  const auto recorder = recording(app);
  const auto& own = recorder->readerOptionsVC();
  own->setPopupsDelegate(presenter);
  AnnouncementLog::clear();
  own->setSinglePage(false);
  EXPECT_EQ(AnnouncementLog::announcements(), std::vector<std::string>{"off"});
  DisplayFixture::advance(1.0);
  EXPECT_EQ(presenter->closed, 0) << "a PDF keeps its popup";
  EXPECT_TRUE(recorder->shown.empty());
}

TEST(ReaderOptions, APrePaginatedBookClosesThePopupOnAPageChoiceAndOpensDisplayAgainHalfASecondLater)
{
  DisplayFixture app(BookKind::prePaginated);
  ASSERT_FALSE(app.viewer->isBookReflowable());
  const auto recorder = recording(app);
  const auto& panel = recorder->readerOptionsVC();
  auto presenter = std::make_shared<Presenter>();
  panel->setPopupsDelegate(presenter);
  EXPECT_FALSE(panel->pageViewBox()->isHidden());
  AnnouncementLog::clear();
  panel->setSinglePage(true);
  EXPECT_EQ(AnnouncementLog::announcements(), std::vector<std::string>{"on"});
  EXPECT_EQ(presenter->closed, 1);
  DisplayFixture::advance(0.4);
  EXPECT_TRUE(recorder->shown.empty());
  DisplayFixture::advance(0.2);
  EXPECT_EQ(recorder->shown, std::vector<ReaderPreferencesTab>{ReaderPreferencesTab::display});
}

TEST(ReaderOptions, AReflowableBookWithoutContentControlsGetsThePageOptions)
{
  DisplayFixture app(BookKind::withoutContentControls);
  ASSERT_FALSE(app.viewer->contentControls());
  const auto recorder = recording(app);
  const auto& panel = recorder->readerOptionsVC();
  EXPECT_FALSE(panel->textSizeView()->isHidden());
  EXPECT_TRUE(panel->pageViewBox()->isHidden()) << "it can neither fit nor zoom";
  EXPECT_EQ(panel->textSizeTopConstraint()->constant(), 32);
  panel->fontSizeLargerButton()->firePressed();
  EXPECT_EQ(app.viewer->textSize(), 5);
  EXPECT_EQ(app.readerViewModel->storedTextSize(), 5);
  EXPECT_EQ(panel->scrollingButton()->accessibilityLabel(),
            "Continuous Scroll allows scrolling to next chapter, rather than using buttons");

  // Scrolling, then paginated; double page while paginated closes the popup and opens
  // Display again.
  auto presenter = std::make_shared<Presenter>();
  panel->setPopupsDelegate(presenter);
  ASSERT_TRUE(panel->scrollingButton()->isEnabled());
  panel->scrollingButton()->firePressed();
  EXPECT_TRUE(recorder->isContinuousScrollOn());
  EXPECT_TRUE(on(panel->singlePageButton()));
  EXPECT_FALSE(panel->doublePageButton()->isEnabled()) << "scrolling shows single pages";
  panel->paginatedButton()->firePressed();
  EXPECT_FALSE(recorder->isContinuousScrollOn());
  ASSERT_TRUE(panel->doublePageButton()->isEnabled());
  panel->doublePageButton()->firePressed();
  EXPECT_TRUE(app.viewer->preferFacingPages());
  EXPECT_EQ(panel->doublePageButton()->image(), panel->checkmarkImage());
  EXPECT_EQ(panel->singlePageButton()->image(), nullptr);
  EXPECT_EQ(presenter->closed, 1);
  DisplayFixture::advance(0.6);
  EXPECT_EQ(recorder->shown, std::vector<ReaderPreferencesTab>{ReaderPreferencesTab::display});
}

} // namespace

}  // namespace reader_options_tests
