// The Display tab of a reflowable book with the publisher's content controls, over a
// real viewer: filled from the stored settings, each control applied and stored, the
// spoken states, and stored values it cannot show.
#include "DisplayFixture.h"

#include "core/mac/controllers/Reader/ContentControlsViewController.h"
#include "core/mac/controllers/Reader/ReadAloud/ReadAloudSlider.h"
#include "core/mac/ui/boxes/BasicBox.h"
#include "core/mac/ui/buttons/BasicButton.h"
#include "core/mac/ui/buttons/BasicPopupButton.h"
#include "core/mac/ui/buttons/TextStateButton.h"
#include "platform/appkit/controls/NSBox.h"
#include "platform/appkit/graphics/NSFont.h"
#include "platform/appkit/graphics/NSPlatformSettings.h"
#include "platform/appkit/testing/AnnouncementLog.h"
#include "platform/appkit/views/NSMenuItem.h"
#include "platform/lexivane/store/StorageEntity.h"
#include "platform/lexivane/viewer/JQBookContentControls.h"
#include "platform/reactive/AnyCancellable.h"
#include "core/mac/app/InstantiateControllerOrFail.h"
#include "platform/appkit/app/NSStoryboard.h"
#include "platform/appkit/views/NSLayoutConstraint.h"
#include "platform/appkit/views/make.h"

#include <gtest/gtest.h>

namespace {

bool on(const std::shared_ptr<BasicButton>& button) { return button->state() == NSControlStateValue::on; }

struct Panel : DisplayFixture {
  Panel() : DisplayFixture(BookKind::withContentControls) {}

  // The panel as the coordinator makes it: once, populated, refreshed at each showing.
  std::shared_ptr<ContentControlsViewController> open()
  {
    const auto& panel = preferences->contentControlsVC();
    panel->updateControls();
    settle();
    return panel;
  }
  // A stored value written behind the reader's back, as an earlier run left it.
  void store(const char* entity, const char* key, std::int64_t value)
  {
    storage.child(entity)->setInt(value, std::string(key) + book->id());
  }
  void store(const char* entity, const char* key, double value)
  {
    storage.child(entity)->setFloat(value, std::string(key) + book->id());
  }
  const JQBookContentControls& controls() const { return *viewer->contentControls(); }
};

TEST(ContentControls, ABookWithoutStoredSizeOpensOnStepFourAndTheButtonsStepByOne)
{
  Panel app;
  ASSERT_TRUE(app.viewer->contentControls());
  const auto panel = app.open();
  EXPECT_EQ(panel->textSizeSlider()->doubleValue(), 4);
  EXPECT_EQ(panel->textSizeTooltip(4), "1.0x");
  EXPECT_EQ(panel->ccTextSize.value(), 4);
  panel->textSizeSmallerButton()->firePressed();
  EXPECT_EQ(app.viewer->textSize(), 3);
  EXPECT_EQ(app.readerViewModel->storedTextSize(), 3);
  EXPECT_EQ(panel->textSizeSlider()->doubleValue(), 3);
  panel->textSizeLargerButton()->firePressed();
  panel->textSizeLargerButton()->firePressed();
  EXPECT_EQ(app.readerViewModel->storedTextSize(), 5);

  // At the ends the button that would leave the range is disabled.
  for (int i = 0; i < 10; ++i)
    panel->textSizeLargerButton()->firePressed();
  EXPECT_EQ(app.readerViewModel->storedTextSize(), 11);
  EXPECT_FALSE(panel->textSizeLargerButton()->isEnabled());
  EXPECT_TRUE(panel->textSizeSmallerButton()->isEnabled());
  panel->setTextSize(1);
  EXPECT_FALSE(panel->textSizeSmallerButton()->isEnabled());
}

TEST(ContentControls, SliderValuesBecomeStepsAndTheKnobRestsOnAStepAfterADrag)
{
  const std::pair<double, int> steps[] = {{0.81, 1}, {1.4, 1}, {1.6, 2}, {2.5, 3}, {10.1, 10}, {10.6, 11}, {11.4, 11}};
  for (const auto& [value, step] : steps)
    EXPECT_EQ(ContentControlsViewController::textSizeStep(value), step) << value;

  Panel app;
  const auto panel = app.open();
  const auto slider = panel->textSizeSlider();
  slider->setDoubleValue(6.4);
  slider->publishScrubberValue();
  EXPECT_EQ(app.viewer->textSize(), 6);
  slider->didEndDragging.send();
  EXPECT_EQ(slider->doubleValue(), 6) << "the knob on the step";
  EXPECT_EQ(panel->textSizeTooltip(slider->doubleValue()), "1.4x");
}

TEST(ContentControls, RightToLeftTheKnobIsMirroredAndTheTooltipReadsTheMirroredStep)
{
  NSPlatformSettings::shared().setUserInterfaceLayoutDirection(NSUserInterfaceLayoutDirection::rightToLeft);
  Panel app;
  app.readerViewModel->setTextSize(3);
  const auto panel = app.open();
  EXPECT_EQ(panel->textSizeSlider()->doubleValue(), 9);
  EXPECT_EQ(panel->textSizeTooltip(9), "0.9x");
  NSPlatformSettings::shared().setUserInterfaceLayoutDirection(std::nullopt);
}

// Without a reader coordinator the chosen colour does not reach the viewer here; the
// application runs check that it does.
TEST(ContentControls, SepiaIsChosenAndStoredAsNotFollowingTheAppearanceAndTheSwitchTakesItBack)
{
  Panel app;
  std::vector<JQBookContentModeEnum> published;
  const auto watch = app.preferences->preferedContentMode.sink([&](JQBookContentModeEnum mode) { published.push_back(mode); });
  const auto panel = app.open();
  EXPECT_TRUE(on(panel->useDisplayModeButton())) << "a new book follows the appearance";
  EXPECT_EQ(panel->modeRadioGroup()->accessibilityLabel(), "Page Color Mode, Use same as app display settings, selected");

  panel->modeSepiaButton()->firePressed();
  EXPECT_TRUE(on(panel->modeSepiaButton()));
  EXPECT_FALSE(on(panel->useDisplayModeButton()));
  EXPECT_FALSE(app.bookState->getBool("followDisplayForBackgroundColor", true));
  ASSERT_FALSE(published.empty()) << "the colour in force is published";
  EXPECT_EQ(panel->modeRadioGroup()->accessibilityLabel(), "Page Color Mode, Sepia Page Color Mode, selected");
  EXPECT_EQ(panel->modeSepiaButton()->accessibilityLabel(), "Sepia Page Color Mode");
  EXPECT_EQ(panel->modeNightButton()->accessibilityLabel(), "Night Page Color Mode, not selected");

  // Pressing Sepia again keeps it on.
  panel->modeSepiaButton()->firePressed();
  EXPECT_TRUE(on(panel->modeSepiaButton()));

  panel->useDisplayModeButton()->firePressed();
  EXPECT_TRUE(on(panel->useDisplayModeButton()));
  EXPECT_FALSE(on(panel->modeSepiaButton()));
  EXPECT_TRUE(app.bookState->getBool("followDisplayForBackgroundColor", false));
  EXPECT_EQ(published.back(), JQBookContentModeEnum::day) << "the light appearance";
}

TEST(ContentControls, MarginLineHeightFontAndDoublePageAreAppliedStoredAndShownAfterReopening)
{
  Panel app;
  AnnouncementLog::clear();
  {
    const auto panel = app.open();
    panel->marginButton3()->firePressed();
    EXPECT_FALSE(on(panel->marginButton1()));
    EXPECT_EQ(app.controls().getPageMargin(), 5.0);
    panel->lineHeightButton2()->firePressed();
    EXPECT_EQ(app.controls().getLineHeight(), 1.5);
    EXPECT_EQ(panel->lineHeightRadioGroup()->accessibilityLabel(), "Line Height, Medium Line Height, selected");
    panel->fontPopUp()->selectItem(3);
    panel->fontPopupEvent(std::any());
    EXPECT_EQ(app.controls().getFont(), 3);
    EXPECT_EQ(app.readerViewModel->storedFont(), 3);
    panel->doublePageButton()->firePressed();
    EXPECT_EQ(app.readerViewModel->storedPaginated(), true);
    EXPECT_TRUE(app.controls().isViewPaginated());
    EXPECT_EQ(AnnouncementLog::announcements(), std::vector<std::string>{"on"});
    panel->doublePageImageButton()->firePressed();
    EXPECT_EQ(app.readerViewModel->storedPaginated(), false);
    app.preferences->toggleFacingPages();
    EXPECT_EQ(app.readerViewModel->storedPaginated(), true);
    EXPECT_EQ(AnnouncementLog::announcements(), (std::vector<std::string>{"on", "off"})) << "the menu's toggle is silent";
  }

  // A second reader of the book shows what was stored.
  auto reopened = ReaderViewModel::make(app.bookViewModel, app.viewer, nullptr);
  auto preferences = std::make_shared<PreferencesCoordinator>(app.viewer, nullptr, reopened, app.bookState, nullptr,
                                                               nullptr, app.book->id(), true);
  const auto& panel = preferences->contentControlsVC();
  panel->updateControls();
  EXPECT_TRUE(on(panel->marginButton3()));
  EXPECT_TRUE(on(panel->lineHeightButton2()));
  EXPECT_FALSE(on(panel->lineHeightButton3()));
  EXPECT_EQ(panel->fontPopUp()->indexOfSelectedItem(), 3);
  EXPECT_EQ(panel->fontPopUp()->toolTip(), "Font Modern selected");
  EXPECT_EQ(panel->fontPopUp()->item(3)->accessibilityLabel(), "Font Modern selected");
  EXPECT_EQ(panel->fontPopUp()->item(5)->accessibilityLabel(), "Font Monospace not selected");
  EXPECT_TRUE(on(panel->doublePageButton()));
}

TEST(ContentControls, FontsGoByTheItemsPlaceInTheMenuNotByItsTitle)
{
  Panel app;
  const auto panel = app.open();
  const auto items = panel->fontPopUp()->itemArray();
  ASSERT_EQ(items.size(), 7u);
  for (std::size_t index = 0; index < items.size(); ++index) {
    const auto title = items[index]->attributedTitle();
    ASSERT_TRUE(title);
    const auto font = std::any_cast<std::shared_ptr<NSFont>>(title->attribute(NSAttributedString::Key::font, 0));
    EXPECT_EQ(font->fontName(), ContentControlsViewController::menuFont(FontName(index))->fontName()) << index;
  }
  // An item whose title the table does not know still chooses its own family.
  items[5]->setTitle("Monoespaciada");
  panel->fontPopUp()->selectItem(5);
  panel->fontPopupEvent(std::any());
  EXPECT_EQ(app.controls().getFont(), 5);
  EXPECT_EQ(ContentControlsViewController::fontName("Monoespaciada"), FontName::nominal);
  EXPECT_EQ(ContentControlsViewController::fontTitle(0), "Default font");
  EXPECT_EQ(ContentControlsViewController::fontTitle(6), "Open Dyslexic");
  EXPECT_EQ(ContentControlsViewController::fontTitle(-1), "Default font");
}

TEST(ContentControls, StoredValuesItCannotShowLeaveTheirGroupEmpty)
{
  Panel app;
  app.bookState->setBool(false, "followDisplayForBackgroundColor");
  app.store("ContentModeEntity", ReaderViewModel::bookContentModeKey, std::int64_t{7});
  app.store("ContentMarginEntity", ReaderViewModel::bookContentMarginKey, 3.0);
  app.store("ContentFontNameEntity", ReaderViewModel::bookContentFontKey, std::int64_t{9});
  testing::internal::CaptureStdout();
  const auto panel = app.open();
  EXPECT_NE(testing::internal::GetCapturedStdout().find("shouldn't happen\n"), std::string::npos);
  for (const auto& mode : {panel->modeDefaultButton(), panel->modeNightButton(), panel->modeSepiaButton(),
                           panel->modeCyanButton()})
    EXPECT_FALSE(on(mode));
  EXPECT_FALSE(on(panel->useDisplayModeButton()));
  EXPECT_EQ(panel->modeRadioGroup()->accessibilityLabel(), "Page Color Mode, nothing selected");
  EXPECT_FALSE(on(panel->marginButton1()) || on(panel->marginButton2()) || on(panel->marginButton3()));
  EXPECT_EQ(panel->marginRadioGroup()->accessibilityLabel(), "Margin, nothing selected");
  EXPECT_EQ(panel->fontPopUp()->titleOfSelectedItem(), "Default font");
}

TEST(ContentControls, WithoutBookStateTheColourStillReachesTheViewer)
{
  Panel app;
  auto preferences = std::make_shared<PreferencesCoordinator>(app.viewer, nullptr, app.readerViewModel, nullptr,
                                                               nullptr, nullptr, app.book->id(), true);
  const auto& panel = preferences->contentControlsVC();
  panel->updateControls();
  EXPECT_FALSE(on(panel->useDisplayModeButton())) << "nothing says the book follows the appearance";
  panel->modeCyanButton()->firePressed();
  EXPECT_TRUE(on(panel->modeCyanButton()));
  EXPECT_EQ(panel->modeRadioGroup()->accessibilityLabel(), "Page Color Mode, Cyan Page Color Mode, selected");
}

TEST(ContentControls, ResetTurnsTheSwitchOffAndIsAnnouncedASecondLater)
{
  Panel app;
  const auto panel = app.open();
  panel->marginButton2()->firePressed();
  AnnouncementLog::clear();
  panel->resetButton()->firePressed();
  EXPECT_FALSE(on(panel->useDisplayModeButton()));
  EXPECT_FALSE(app.bookState->getBool("followDisplayForBackgroundColor", true));
  EXPECT_EQ(app.readerViewModel->storedMargin(), std::nullopt);
  EXPECT_EQ(app.viewer->textSize(), 4);
  DisplayFixture::advance(0.9);
  EXPECT_TRUE(AnnouncementLog::announcements().empty());
  DisplayFixture::advance(0.2);
  EXPECT_EQ(AnnouncementLog::announcements(), std::vector<std::string>{"Reset to publisher format"});
}

TEST(ContentControls, AFreshPanelShowsSmallMarginAndLargeLineHeightUntilFilled)
{
  registerReaderScenes();
  const auto storyboard = make<NSStoryboard>("Preferences");
  const auto panel = instantiateControllerOrFail<ContentControlsViewController>(*storyboard);
  panel->loadViewIfNeeded();
  EXPECT_TRUE(on(panel->marginButton1()));
  EXPECT_TRUE(on(panel->lineHeightButton3()));
  EXPECT_EQ(panel->marginButton1()->toolTip(), "Small Margin, selected");
  EXPECT_EQ(panel->resetButton()->toolTip(), "Does something not look right? Reset to publisher format");
  EXPECT_EQ(panel->tickMarkLine(11)->frame().size, (NSSize{3, 14}));
  EXPECT_GT(panel->useDisplayModeHeightConstraint()->constant(), 0);
  const auto before = panel->fontPopUp()->accessibilityFrame();
  panel->viewDidAppear();
  EXPECT_EQ(panel->fontPopUp()->accessibilityFrame(), before) << "not in a window";
}

} // namespace
