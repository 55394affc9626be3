// The margin's note card on its own: its heights, the editor, saving and cancelling.
#include "support/IconInk.h"
#include "support/ResolvedColour.h"
#include "core/mac/ui/PaletteColors.h"
#include "platform/appkit/testing/FrameCapture.h"
#include "core/mac/controllers/Reader/Book/ReaderPanelScenes.h"
#include "core/mac/controllers/Reader/Margin/GutterTextViewController.h"
#include "core/mac/ui/buttons/BasicButton.h"
#include "core/mac/ui/buttons/TintedImageButton.h"
#include "core/mac/ui/text/BasicTextField.h"
#include "core/mac/ui/text/NSAttributedStringMeasuring.h"
#include "core/mac/ui/text/TextViews.h"
#include "core/mac/ui/views/BasicView.h"
#include "core/shared/viewmodels/HighlightItem.h"
#include "platform/appkit/app/NSStoryboard.h"
#include "platform/appkit/controls/NSScrollView.h"
#include "platform/appkit/controls/NSTextField.h"
#include "platform/appkit/graphics/NSFont.h"
#include "platform/appkit/graphics/NSPlatformSettings.h"
#include "platform/appkit/views/NSLayoutConstraint.h"
#include "platform/appkit/views/make.h"
#include "platform/foundation/MainScheduler.h"
#include "platform/lexivane/books/JQHighlightCollection.h"
#include "platform/lexivane/books/JQHighlighter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

// A highlight of the demo book with this note; its collection has no store, so a note
// set through the item is kept only in the item.
std::shared_ptr<HighlightItem> highlightWith(std::optional<std::string> note, bool shared = false)
{
  JQHighlightCollection::Record record;
  record.id = 7;
  record.text = "the tide";
  record.note = std::move(note);
  record.hexColor = "#f4ed75";
  record.darkHexColor = "#837900";
  record.subscribed = shared;
  record.publishedBy = shared ? "Sam Lee" : "";
  record.highlighter = std::make_shared<JQHighlighter>(
      JQHighlighter::Fields{.guid = "h1", .label = "Ideas", .subscribed = shared}, std::weak_ptr<HighlighterStore>());
  auto collection =
      std::make_shared<JQHighlightCollection>("978-1", std::vector{record}, std::weak_ptr<AnnotationStore>());
  return std::make_shared<HighlightItem>(JQHighlightToken(7), nullptr, collection);
}

std::string lines(int count)
{
  std::string text;
  for (int line = 0; line < count; ++line)
    text += (line ? "\n" : "") + std::string("Line ") + std::to_string(line + 1);
  return text;
}

TEST(NoteMeasures, OneMeasureGivesWhatTheSeparateMeasuresGive)
{
  // Notes shorter than the five-line cap, ending about at it and longer, one paragraph
  // or several, an empty line and no text, each at widths from narrow to wide.
  const std::string prose =
      "A sentence long enough to wrap onto many lines when it is measured in a narrow column of text.";
  const std::vector<std::string> notes{"",       "Short",  prose,  prose + "\n\n" + prose,
                                       lines(5), lines(6), "\n", std::string(400, 'x')};
  for (const CGFloat size : {11.0, 13.0}) {
    for (const auto& note : notes) {
      const NSAttributedString styled(note, {{NSAttributedString::Key::font, NSFont::systemFont(size)}});
      for (const CGFloat width : {60.0, 120.0, 142.0, 192.0, 400.0}) {
        for (const CGFloat cap : {0.0, 1.0, 5.0}) {
          const TextMeasures measures = measure(styled, width, cap);
          const std::string where = std::to_string(size) + " pt, " + std::to_string(width) + " wide, cap " +
                                    std::to_string(cap) + ": " + note.substr(0, 12);
          EXPECT_DOUBLE_EQ(measures.height, height(styled, width, 0)) << where;
          EXPECT_EQ(measures.lines, numberOfLines(styled, width)) << where;
          EXPECT_DOUBLE_EQ(measures.cappedHeight, height(styled, width, cap)) << where;
        }
      }
    }
  }
}

class NoteCardTest : public testing::Test {
protected:
  void SetUp() override
  {
    registerReaderPanelScenes();
    NSPlatformSettings::shared().setFullKeyboardAccessEnabled(false);
    card = std::dynamic_pointer_cast<GutterTextViewController>(
        make<NSStoryboard>("Gutter")->instantiateController("GutterTextViewController"));
    ASSERT_TRUE(card);
    card->loadViewIfNeeded();
    card->view()->setFrameSize({206, 100});
  }

  void configure(const std::shared_ptr<HighlightItem>& item, bool startEditing = false, bool deleteIfNoNote = false,
                 bool mine = true)
  {
    card->configure(
        NSAttributedString("Dec 17, 2026"), mine, item->noteText(), startEditing, deleteIfNoNote, item, button,
        [this](bool skipScroll) { calls.push_back(skipScroll ? "resized skip" : "resized"); },
        [this] { calls.push_back("focus"); },
        [this](const std::shared_ptr<BasicButton>&, const std::string& text) {
          calls.push_back("save " + text);
          if (!kept)
            card->keepEditing();
          return saveAnswer;
        },
        [this](const std::shared_ptr<BasicButton>&) { calls.push_back("cancel"); },
        [this] { calls.push_back("delete"); });
  }

  // What the card asked of the margin, its resize notices left out.
  std::vector<std::string> actions() const
  {
    std::vector<std::string> result;
    for (const auto& call : calls)
      if (!call.starts_with("resized"))
        result.push_back(call);
    return result;
  }
  CGFloat lineHeight() const { return NSFont::systemFont(13)->boundingRectForFont().height(); }
  CGFloat body() const { return card->contentViewHeightConstraint()->constant(); }

  std::shared_ptr<GutterTextViewController> card;
  std::shared_ptr<BasicButton> button = make<BasicButton>(NSRect{22, 0, 36, 36});
  std::vector<std::string> calls;
  bool saveAnswer = true;
  bool kept = true; // the note was stored
};

TEST_F(NoteCardTest, ReadModeShowsFiveLinesAndATogglePastThem)
{
  struct Case {
    int lines;
    bool toggle;
  };
  for (const Case c : {Case{1, false}, Case{5, false}, Case{6, true}, Case{9, true}}) {
    configure(highlightWith(lines(c.lines)));
    const auto value = card->noteTextField()->attributedStringValue();
    const CGFloat five = height(value, 206 - 64, 5);
    EXPECT_EQ(card->noteTextHeightConstraint()->constant(), five) << c.lines;
    EXPECT_EQ(body(), 16 + 16 + five) << c.lines;
    EXPECT_EQ(card->resizeToWidth(206), body() + 30) << c.lines;
    EXPECT_EQ(!card->moreToggleButton()->isHidden(), c.toggle) << c.lines;
  }
  // Six lines: "more" shows all of them and becomes "less".
  configure(highlightWith(lines(6)));
  const CGFloat collapsed = body();
  card->toggleMore();
  EXPECT_TRUE(card->moreShowing());
  EXPECT_EQ(card->moreToggleButton()->attributedTitle().string(), "less");
  EXPECT_GT(body(), collapsed);
  EXPECT_EQ(calls, std::vector<std::string>{"resized"});
}

TEST_F(NoteCardTest, EmptyAndEditingHeights)
{
  configure(highlightWith(std::nullopt));
  EXPECT_EQ(body(), 16);
  EXPECT_EQ(card->resizeToWidth(206), 46);
  card->setEditMode(true, false);
  const CGFloat threeLines = (std::round(lineHeight()) + 1) * 3;
  EXPECT_EQ(body(), threeLines + 32) << "an empty editor is three lines tall";
  EXPECT_TRUE(card->inEditMode());
  EXPECT_FALSE(card->noteEditScrollView()->isHidden());
  EXPECT_TRUE(card->dateLabel()->isHidden());
  EXPECT_FALSE(card->saveButton()->isHidden());

  // The editor's two buttons: each shows its icon on the brand colour and says what it does.
  // A bezel drew a light face over the brand colour, and the white icon vanished on it.
  const QColor brand = resolved(paletteBrandPrimary(), false);
  for (const auto& [button, label] : {std::pair{card->saveButton(), "Save"}, std::pair{card->cancelButton(), "Cancel"}}) {
    EXPECT_EQ(button->toolTip(), label);
    const auto frame = FrameCapture::of(*button);
    ASSERT_GT(frame.width() * frame.height(), 100) << label;
    EXPECT_GT(inkShare(frame, QRect(0, 0, frame.width(), frame.height())), 0.05) << label << ": its icon is drawn";
    int ground = 0, light = 0;
    for (int y = 0; y < frame.height(); ++y)
      for (int x = 0; x < frame.width(); ++x) {
        const CGColor pixel = frame.pixel(x, y);
        const double r = pixel.red * 255, g = pixel.green * 255, b = pixel.blue * 255;
        ground += std::abs(r - brand.red()) < 24 && std::abs(g - brand.green()) < 24 && std::abs(b - brand.blue()) < 24;
        // The white lines, and their edges blended into the blue, stand far above its red.
        light += r > brand.red() + 100 && g > brand.green() + 40;
      }
    const double area = frame.width() * frame.height();
    EXPECT_GT(ground / area, 0.5) << label << ": its ground is the brand colour";
    EXPECT_GT(light / area, 0.03) << label << ": its icon stands in white on it";
  }
}

TEST_F(NoteCardTest, SharedNotesShowTheirPublisherAndCannotBeEdited)
{
  configure(highlightWith("From the teacher", true), false, false, false);
  EXPECT_FALSE(card->sharedByLabel()->isHidden());
  EXPECT_EQ(card->sharedByLabel()->stringValue(), "Shared by: Sam Lee");
  EXPECT_EQ(card->noteTextTopConstraint()->constant(), 59);
  EXPECT_FALSE(card->noteEditTextView()->isEditable());
  card->noteTextField()->takeAction();
  VirtualScheduler::current().runUntilIdle();
  EXPECT_FALSE(card->inEditMode()) << "a click does not open the editor";
  const CGFloat text = card->noteTextHeightConstraint()->constant();
  EXPECT_EQ(body(), 36 + 16 + text);
}

TEST_F(NoteCardTest, ReturnSavesShiftReturnAddsALineAndAnUnchangedNoteCancels)
{
  const auto item = highlightWith("Old note");
  configure(item, true);
  card->noteEditTextView()->setString("New note");
  EXPECT_FALSE(card->textView(*card->noteEditTextView(), "insertLineBreak:"));
  EXPECT_TRUE(card->inEditMode()) << "a line break only re-measures";
  EXPECT_FALSE(card->textView(*card->noteEditTextView(), "insertNewline:"));
  EXPECT_FALSE(card->inEditMode());
  EXPECT_EQ(card->savedNoteText(), "New note");
  EXPECT_EQ(card->noteTextField()->stringValue(), "New note");
  EXPECT_EQ(actions(), std::vector<std::string>{"save New note"});

  // A second configuration; saving the stored text again only cancels.
  calls.clear();
  configure(item, true);
  card->saveNote(false);
  EXPECT_EQ(actions(), std::vector<std::string>{"cancel"});
  card->cancelEdit(false);
  EXPECT_EQ(actions(), std::vector<std::string>{"cancel"}) << "the cancel callback runs once per configuration";
}

TEST_F(NoteCardTest, ARefusedSaveKeepsTheOldText)
{
  saveAnswer = false;
  configure(highlightWith("Old note"), true);
  card->noteEditTextView()->setString("Typed");
  card->saveNote(false);
  EXPECT_FALSE(card->inEditMode());
  EXPECT_EQ(card->savedNoteText(), "Old note");
  EXPECT_EQ(card->noteTextField()->stringValue(), "Old note");
}

// A note the framework could not store (a full disk) stays in the open editor with
// what was typed; the card never shows it as the note, and a later save can keep it.
TEST_F(NoteCardTest, ANoteThatCouldNotBeKeptStaysInTheEditor)
{
  kept = false;
  configure(highlightWith("Old note"), true);
  card->noteEditTextView()->setString("Typed");
  card->saveNote(false);
  EXPECT_TRUE(card->inEditMode());
  EXPECT_EQ(card->noteEditTextView()->string(), "Typed");
  EXPECT_EQ(card->savedNoteText(), "Old note");
  EXPECT_EQ(card->noteTextField()->stringValue(), "Old note");
  EXPECT_FALSE(card->noteEditScrollView()->isHidden());

  kept = true;
  card->saveNote(false);
  EXPECT_FALSE(card->inEditMode());
  EXPECT_EQ(card->noteTextField()->stringValue(), "Typed");
  EXPECT_EQ(actions(), (std::vector<std::string>{"save Typed", "save Typed"}));
}

TEST_F(NoteCardTest, EscapeOnANewEmptyNoteDeletesItsHighlight)
{
  const auto item = highlightWith(std::nullopt);
  configure(item, true, true);
  card->noteEditTextView()->cancelOperation({});
  EXPECT_EQ(actions(), (std::vector<std::string>{"delete", "cancel"}));
  EXPECT_FALSE(card->inEditMode());

  // Saving an empty note that never had text is a cancel too.
  calls.clear();
  configure(item, true, false);
  card->saveNote(false);
  EXPECT_EQ(actions(), std::vector<std::string>{"cancel"});
  EXPECT_EQ(item->modifiedNoteText.value(), std::optional<std::string>("")) << "the empty note is written";
}

TEST_F(NoteCardTest, FocusLeavingTheEditorSavesOnlyWithoutKeyboardAccessOrVoiceOver)
{
  for (const bool fullKeyboardAccess : {false, true}) {
    NSPlatformSettings::shared().setFullKeyboardAccessEnabled(fullKeyboardAccess);
    calls.clear();
    configure(highlightWith("Old"), true);
    card->noteEditTextView()->setString("Typed");
    card->textShouldEndEditing(*card->noteEditTextView());
    EXPECT_EQ(card->inEditMode(), fullKeyboardAccess) << fullKeyboardAccess;
    EXPECT_EQ(actions() == std::vector<std::string>{"save Typed"}, !fullKeyboardAccess) << fullKeyboardAccess;
  }
}

TEST_F(NoteCardTest, ARefreshDuringTypingKeepsTheTextBeingTyped)
{
  const auto item = highlightWith("Stored");
  configure(item, true);
  card->noteEditTextView()->setString("Being typed");
  card->refresh("Stored", true, false, highlightWith("Stored"));
  EXPECT_TRUE(card->inEditMode());
  EXPECT_EQ(card->noteEditTextView()->string(), "Being typed");
  // Another highlight's refresh puts its own note in.
  card->cancelEdit(false);
  card->refresh("Other", false, false, highlightWith("Other"));
  EXPECT_EQ(card->noteTextField()->stringValue(), "Other");
}

} // namespace
