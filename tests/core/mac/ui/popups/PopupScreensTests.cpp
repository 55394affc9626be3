#include "ui/CommonScenes.h"
#include "ui/KitWindow.h"

#include "core/mac/ui/UIKitScenes.h"
#include "core/mac/ui/buttons/BasicButton.h"
#include "core/mac/ui/images/NSImageHelpers.h"
#include "core/mac/ui/popups/KeyboardHelpViewController.h"
#include "core/mac/ui/popups/PopupHeaderViewController.h"
#include "core/mac/ui/text/StyledText.h"
#include "platform/appkit/controls/NSTextField.h"
#include "platform/appkit/graphics/NSColor.h"
#include "platform/appkit/graphics/NSFont.h"
#include "platform/appkit/graphics/NSImage.h"
#include "platform/appkit/testing/TestEvents.h"
#include "platform/appkit/text/NSAttributedString.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The text of the runs set in a bold face, in order.
std::vector<std::string> boldRuns(const NSAttributedString& text)
{
  std::vector<std::string> runs;
  std::size_t at = 0;
  while (at < text.string().size()) {
    NSRange range;
    auto font = std::any_cast<std::shared_ptr<NSFont>>(text.attribute(NSAttributedString::Key::font, at, &range));
    if (font->cssWeight() >= 600)
      runs.push_back(text.string().substr(range.location, range.length));
    at = range.upperBound();
  }
  return runs;
}

TEST(KeyboardHelp, ListsFourLinesWithTheKeysAloneInBold)
{
  registerUIKitScenes();
  auto help = loaded<KeyboardHelpViewController>("FigureViewer");
  auto header = help->headerLabel();
  EXPECT_EQ(header->stringValue(), "Image viewer keyboard shortcuts");
  EXPECT_EQ(header->accessibilityRole(), "heading level 1");
  EXPECT_EQ(header->accessibilityLabel(), "Image viewer keyboard shortcuts");
  const auto description = help->descriptionLabel()->attributedStringValue();
  EXPECT_EQ(description.string(), "Zoom in or out on the image: + / -\nMove the image around: Arrow keys\n"
                                  "View previous and next images: < / >\nReturn to the image in the book: ^V");
  EXPECT_EQ(boldRuns(description), (std::vector<std::string>{"+", "-", "Arrow keys", "<", ">", "^V"}));

  NSMutableAttributedString repeated("a + b + c", {{NSAttributedString::Key::font, NSFont::systemFont(13)}});
  help->boldFirstOccurrence("+", repeated);
  help->boldFirstOccurrence("^V", repeated); // absent: nothing changes, nothing fails
  EXPECT_EQ(boldRuns(repeated), std::vector<std::string>{"+"});
  EXPECT_EQ(repeated.string().find('+'), 2u);
}

TEST(PopupHeader, EachPressRunsTheBackActionOnceOnTheNextTurn)
{
  registerUIKitScenes();
  KitWindow kit;
  auto header = loaded<PopupHeaderViewController>();
  kit.add(header->view());
  auto back = header->headerLeadingButton();
  back->performClick({}); // before configure: nothing is bound
  advanceClock(1);

  int ascents = 0;
  const auto configure = [&] {
    header->configure(NSAttributedString("Decks"), "Choose a deck", NSAttributedString(""), "Back",
                      NSColor::systemRed(), [&] { ++ascents; });
  };
  configure();
  configure(); // twice: still one subscription
  EXPECT_EQ(header->headerLabel()->accessibilityLabel(), "Decks");
  EXPECT_EQ(header->headerLabel()->accessibilityRole(), "heading level 1");
  EXPECT_EQ(back->image(), tinted(NSImage::imageNamed("chevron_left_small"), NSColor::systemRed()));
  back->performClick({});
  EXPECT_EQ(ascents, 0) << "not inside the press";
  advanceClock(0.1);
  EXPECT_EQ(ascents, 1);
  back->performClick({});
  advanceClock(0.1);
  EXPECT_EQ(ascents, 2);
}

TEST(PopupHeader, TheBackButtonTakesTheKeyboardAfterOneSecondWhileStillInAWindow)
{
  registerUIKitScenes();
  for (bool removed : {false, true}) {
    KitWindow kit;
    auto header = loaded<PopupHeaderViewController>();
    kit.add(header->view());
    header->dispatchAfterDelay();
    advanceClock(0.9);
    EXPECT_NE(kit.window->firstResponder(), header->headerLeadingButton());
    if (removed)
      header->view()->removeFromSuperview();
    advanceClock(0.2);
    EXPECT_EQ(kit.window->firstResponder() == header->headerLeadingButton(), !removed);
  }
}

TEST(PopupHeader, TheHeadingIsTallEnoughForItsTitleAndStaysOnTheBackButtonsLine)
{
  registerUIKitScenes();
  KitWindow kit;
  auto header = loaded<PopupHeaderViewController>();
  kit.add(header->view());
  const auto label = header->headerLabel();
  const NSRect back = header->headerLeadingButton()->frame();
  for (const CGFloat size : {12.0, 16.0, 13.0}) {
    SCOPED_TRACE(size);
    header->configure(styled("Choose a Deck", NSFont::systemFont(size), NSColor::labelColor()), "", NSAttributedString(""),
                      "Back", NSColor::systemRed(), [] {});
    const NSRect frame = label->frame();
    EXPECT_GE(frame.height(), label->intrinsicContentSize().height) << "the whole line shows";
    EXPECT_GE(frame.height(), 18);
    EXPECT_EQ(frame.midY(), back.midY());
    EXPECT_EQ(header->view()->bounds().intersection(frame), frame) << "inside the header";
  }
}

} // namespace
