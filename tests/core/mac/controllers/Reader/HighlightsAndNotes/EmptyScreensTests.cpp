// The three screens the Highlights & Notes tab shows when it has nothing to list.
#include "core/mac/app/InstantiateControllerOrFail.h"
#include "core/mac/controllers/Reader/HighlightsAndNotes/AnnotationsHighlightFilterNullViewController.h"
#include "core/mac/controllers/Reader/HighlightsAndNotes/AnnotationsNoteFilterNullViewController.h"
#include "core/mac/controllers/Reader/HighlightsAndNotes/AnnotationsNullViewController.h"
#include "core/mac/controllers/Reader/Workbook/WorkbookScenes.h"
#include "core/mac/ui/PaletteColors.h"
#include "core/mac/ui/UIKitScenes.h"
#include "core/mac/ui/buttons/BasicButton.h"
#include "platform/appkit/app/NSStoryboard.h"
#include "platform/appkit/controls/NSCell.h"
#include "platform/appkit/controls/NSImageView.h"
#include "platform/appkit/controls/NSTextField.h"
#include "platform/appkit/text/NSTextAttachment.h"
#include "platform/appkit/views/NSLayoutConstraint.h"
#include "platform/appkit/views/NSWindow.h"
#include "platform/appkit/views/make.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct Scenes {
  Scenes()
  {
    registerUIKitScenes();
    registerWorkbookScenes();
  }
};

template <class T>
std::shared_ptr<T> screen()
{
  auto made = instantiateControllerOrFail<T>(*make<NSStoryboard>("Workbook"));
  made->loadViewIfNeeded();
  return made;
}

std::shared_ptr<NSWindow> show(const std::shared_ptr<NSView>& view, NSSize size)
{
  auto window = make<NSWindow>(NSRect{{0, 0}, size});
  view->setFrame({{0, 0}, size});
  window->contentView()->addSubview(view);
  window->makeKeyAndOrderFront({});
  window->layoutIfNeeded();
  return window;
}

} // namespace

TEST(HighlightsEmptyScreens, TextsHeadingsAndPictures)
{
  Scenes scenes;
  const auto none = screen<AnnotationsNullViewController>();
  EXPECT_EQ(none->headerTextField()->stringValue(), "Save important concepts, keywords or quotes all in one place.");
  EXPECT_EQ(none->headerTextField()->accessibilityRole(), "heading level 1");
  EXPECT_EQ(none->headerTextField()->accessibilityLabel(), none->headerTextField()->stringValue());
  EXPECT_EQ(none->instructionsTextField()->stringValue(), "Create your first highlight");
  EXPECT_EQ(none->selectTextField()->stringValue(), "Select a color from the context menu");
  for (const auto& image : {none->clickImageView(), none->selectImageView(), none->studyTipImageView()}) {
    EXPECT_EQ(image->accessibilityRole(), "");
    EXPECT_TRUE(image->image());
  }
  const auto tip = none->studyTipInstructionsButton();
  const std::string text = "Add new colors, name, and customize your highlighters to stay organized and improve "
                           "retention. Go to Reader Preferences (Aa) to add/edit highlighters.";
  EXPECT_EQ(tip->toolTip(), text);
  EXPECT_EQ(tip->attributedTitle().string(), text + "\n");
  const auto colourAt = [&](std::size_t at) {
    return std::any_cast<std::shared_ptr<NSColor>>(
        tip->attributedTitle().attribute(NSAttributedString::Key::foregroundColor, at));
  };
  EXPECT_EQ(colourAt(tip->attributedTitle().string().find("Reader Preferences (Aa)")), paletteBrandPrimary());
  EXPECT_EQ(colourAt(0), paletteBrightText());

  const auto notes = screen<AnnotationsNoteFilterNullViewController>();
  EXPECT_EQ(notes->headerTextField()->accessibilityRole(), "heading level 1");
  EXPECT_EQ(notes->instructionsTextField()->stringValue(), "No highlights with notes have been created");
  EXPECT_EQ(notes->clearFiltersButton()->toolTip(), "Clear filter");
  EXPECT_EQ(notes->clearFiltersButton()->attributedTitle().string(), "Clear filter");
  EXPECT_EQ(notes->viewTextField()->stringValue(),
            "View and edit your note by tapping on the icon in the margin of your book or in the Workbook");
  for (const auto& image : {notes->clickImageView(), notes->commentImageView(), notes->viewImageView()})
    EXPECT_EQ(image->accessibilityRole(), "");
}

TEST(HighlightsEmptyScreens, TheFilterTipShowsThePictureForTheFirstPlusOnly)
{
  Scenes scenes;
  const auto filtered = screen<AnnotationsHighlightFilterNullViewController>();
  EXPECT_EQ(filtered->instructionsTextField()->stringValue(), "No highlights or notes with this color have been created");
  const auto tip = filtered->studyTipInstructionsButton();
  EXPECT_NE(tip->toolTip()->find("or select the + above."), std::string::npos) << "the tooltip keeps the +";
  const auto title = tip->attributedTitle();
  EXPECT_EQ(title.string().find('+'), std::string::npos);
  int attachments = 0;
  for (std::size_t i = 0; i < title.string().size(); ++i)
    if (title.attribute(NSAttributedString::Key::attachment, i).has_value()) {
      const auto attachment =
          std::any_cast<std::shared_ptr<NSTextAttachment>>(title.attribute(NSAttributedString::Key::attachment, i));
      EXPECT_EQ(attachment->bounds(), (NSRect{0, -2, 12, 12}));
      ++attachments;
      i += 2; // the attachment character's bytes
    }
  EXPECT_EQ(attachments, 1);
}

TEST(HighlightsEmptyScreens, ButtonsRunTheCallbackSetLastAndNothingBefore)
{
  Scenes scenes;
  std::vector<std::string> calls;
  const auto none = screen<AnnotationsNullViewController>();
  none->studyTipInstructionsButton()->performClick({});
  EXPECT_TRUE(calls.empty());
  none->showDisplayPreferencesMethod = [&] { calls.push_back("first"); };
  none->showDisplayPreferencesMethod = [&] { calls.push_back("preferences"); };
  none->studyTipInstructionsButton()->performClick({});

  const auto filtered = screen<AnnotationsHighlightFilterNullViewController>();
  filtered->configure([&] { calls.push_back("clear"); }, [&] { calls.push_back("tip"); });
  filtered->clearFiltersButton()->performClick({});
  filtered->studyTipInstructionsButton()->performClick({});

  const auto notes = screen<AnnotationsNoteFilterNullViewController>();
  notes->clearFiltersMethod = [&] { calls.push_back("clear notes"); };
  notes->clearFiltersButton()->performClick({});
  EXPECT_EQ(calls, (std::vector<std::string>{"preferences", "clear", "tip", "clear notes"}));
}

TEST(HighlightsEmptyScreens, TheContentFillsATallPanelAndGrowsToScrollInANarrowOne)
{
  Scenes scenes;
  const auto none = screen<AnnotationsNullViewController>();
  auto window = show(none->view(), {360, 900});
  none->viewWillLayout();
  EXPECT_EQ(none->innerViewHeightConstraint()->constant(), 900) << "the visible height";

  none->view()->setFrameSize({180, 300});
  none->viewWillLayout();
  const CGFloat narrow = none->innerViewHeightConstraint()->constant();
  EXPECT_GT(narrow, 300) << "taller than the panel: it scrolls";
  none->view()->setFrameSize({360, 300});
  none->viewWillLayout();
  EXPECT_LT(none->innerViewHeightConstraint()->constant(), narrow) << "measured again after a resize";
}

TEST(HighlightsEmptyScreens, EveryTextShowsWholeAtTheWidthItIsMeasuredAt)
{
  Scenes scenes;
  const auto none = screen<AnnotationsNullViewController>();
  const auto notes = screen<AnnotationsNoteFilterNullViewController>();
  const auto filtered = screen<AnnotationsHighlightFilterNullViewController>();
  const std::vector<std::pair<std::shared_ptr<NSViewController>, std::vector<std::shared_ptr<NSTextField>>>> screens = {
      {none,
       {none->headerTextField(), none->instructionsTextField(), none->clickTextField(), none->selectTextField(),
        none->studyTipHeaderTextField()}},
      {notes,
       {notes->instructionsTextField(), notes->headerTextField(), notes->clickTextField(), notes->commentTextField(),
        notes->viewTextField()}},
      {filtered, {filtered->studyTipHeaderTextField()}},
  };
  for (const CGFloat width : {CGFloat(240), CGFloat(300), CGFloat(340), CGFloat(360), CGFloat(420)}) {
    for (const auto& [controller, fields] : screens) {
      auto window = show(controller->view(), {width, 1600});
      controller->viewWillLayout();
      window->layoutIfNeeded();
      for (const auto& field : fields) {
        SCOPED_TRACE(testing::Message() << width << " wide: \"" << field->stringValue() << '"');
        // The height the field needs for every line of its text at the width it has.
        const CGFloat needed = field->cell()->cellSize(field->bounds()).height;
        EXPECT_LE(needed, field->frame().height() + 1);
      }
      window->close();
    }
  }
}
