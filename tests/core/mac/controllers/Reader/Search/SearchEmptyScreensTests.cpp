// The empty state of a result tab and the screen of a search that found nothing.
#include "core/mac/app/InstantiateControllerOrFail.h"
#include "core/mac/controllers/Reader/ReaderScenes.h"
#include "core/mac/controllers/Reader/Search/NoSearchResultsViewController.h"
#include "core/mac/controllers/Reader/Search/SearchNoResultsViewController.h"
#include "core/mac/coordinators/Reader/SearchCoordinator.h"
#include "core/mac/ui/PaletteColors.h"
#include "core/mac/ui/UIKitScenes.h"
#include "core/mac/ui/buttons/BasicButton.h"
#include "core/mac/ui/text/NSAttributedStringMeasuring.h"
#include "core/mac/ui/views/BasicView.h"
#include "platform/appkit/accessibility/NSAccessibilityConstants.h"
#include "platform/appkit/app/NSStoryboard.h"
#include "platform/appkit/controls/NSImageView.h"
#include "platform/appkit/controls/NSTextField.h"
#include "platform/appkit/graphics/NSFont.h"
#include "platform/appkit/text/NSAttributedString.h"
#include "platform/appkit/views/NSLayoutConstraint.h"
#include "platform/appkit/views/make.h"
#include "platform/foundation/URL.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

template <class T>
std::shared_ptr<T> screen()
{
  registerUIKitScenes();
  registerReaderScenes();
  auto made = instantiateControllerOrFail<T>(*make<NSStoryboard>("Search"));
  made->loadViewIfNeeded();
  return made;
}

struct RecordingSearch : SearchCoordinator {
  RecordingSearch() : SearchCoordinator(nullptr, nullptr, nullptr, nullptr, nullptr) {}
  void openInLibrary(const std::string& text) override { opened.push_back(text); }
  std::vector<std::string> opened;
};

const std::string checkResults = "Check results in the other tabs, or try a different search term.";
const std::string studyTip =
    "Fill up your workbook! Make a highlight or note to save for later or add a bookmark to save your spot!";

} // namespace

TEST(NoSearchResults, HeightsFollowTheTextsAndNeverFallBelowTheView)
{
  const auto empty = screen<NoSearchResultsViewController>();
  EXPECT_EQ(empty->studyTipHeaderTextField()->stringValue(), "Study Tip");
  EXPECT_EQ(empty->studyTipImageView()->accessibilityRole(), "");
  EXPECT_TRUE(empty->studyTipImageView()->image());

  const auto measure = [](const std::shared_ptr<NSTextField>& field, CGFloat width) {
    return height(field->attributedStringValue(), width, 0);
  };
  struct Case {
    NSSize size;
    const char* instructions;
    bool tip;
  };
  const Case cases[] = {
      {{340, 2000}, "Check results in the other tabs, or try a different search term.", false},
      {{340, 100}, "Check results in the other tabs, or try a different search term.\n\nSome figures may not be "
                   "available to search.",
       false},
      {{180, 100}, "Check results in the other tabs, or try a different search term.", true},
      {{600, 100}, "Check results in the other tabs, or try a different search term.", true},
  };
  CGFloat narrowHeading = 0;
  for (const auto& c : cases) {
    empty->view()->setFrame({{0, 0}, c.size});
    empty->configure("No workbook results found.", c.instructions,
                     c.tip ? std::optional<std::string>(studyTip) : std::nullopt);
    const CGFloat width = c.size.width;
    const CGFloat heading = empty->headerTextFieldHightConstraint()->constant();
    EXPECT_EQ(heading, measure(empty->headerTextField(), width - 40));
    EXPECT_EQ(empty->instructionTextFieldHeightConstraint()->constant(),
              measure(empty->instructionsTextField(), width - 40));
    EXPECT_EQ(empty->studyTipHeaderHeightConstraint()->constant(), measure(empty->studyTipHeaderTextField(), width - 136));
    EXPECT_EQ(empty->studyTipInstructionsHeightConstraint()->constant(),
              measure(empty->studyTipInstructionsTextField(), width - 136) + 30);
    const CGFloat box = empty->studyTipViewHeightConstraint()->constant();
    EXPECT_EQ(box, empty->studyTipHeaderHeightConstraint()->constant() +
                       empty->studyTipInstructionsHeightConstraint()->constant() + 35);
    const CGFloat content = heading + empty->instructionTextFieldHeightConstraint()->constant() + box + 66;
    EXPECT_EQ(empty->innerViewHeightConstraint()->constant(), std::max(content, c.size.height))
        << "the hidden tip counts too";
    EXPECT_EQ(empty->studyTipView()->isHidden(), !c.tip);
    if (width == 180)
      narrowHeading = heading;
    if (width == 600) {
      EXPECT_LT(heading, narrowHeading) << "a narrow view wraps the heading";
    }
  }
  // The figures' instructions: two paragraphs, the height covers both.
  empty->view()->setFrame({{0, 0}, {340, 100}});
  empty->configure("h", checkResults, std::nullopt);
  const CGFloat one = empty->instructionTextFieldHeightConstraint()->constant();
  empty->configure("h", checkResults + "\n\nSome figures may not be available to search.", std::nullopt);
  EXPECT_GT(empty->instructionTextFieldHeightConstraint()->constant(), 1.5 * one) << "an empty line and a sentence more";

  empty->configure("No workbook results found.", checkResults, studyTip);
  EXPECT_EQ(empty->studyTipInstructionsTextField()->stringValue(), studyTip);
  EXPECT_EQ(empty->studyTipInstructionsTextField()->toolTip(), studyTip);
  EXPECT_EQ(empty->headerTextField()->stringValue(), "No workbook results found.");
  EXPECT_EQ(std::any_cast<std::shared_ptr<NSFont>>(
                empty->headerTextField()->attributedStringValue().attribute(NSAttributedString::Key::font, 0))
                ->pointSize(),
            17);
}

TEST(SearchNoResults, TheHeadingNamesTheTermAsTypedAndTheButtonSearchesTheLibraryForTheLastOne)
{
  const auto none = screen<SearchNoResultsViewController>();
  EXPECT_EQ(none->headerTextField()->stringValue(), "We couldn’t find a match for “”");
  EXPECT_EQ(none->headerTextField()->accessibilityRole(), "heading level 1");
  EXPECT_EQ(none->instructionsTextField()->stringValue(), "A few search tips:");
  EXPECT_EQ(none->spellingTextField()->stringValue(), "Check spelling");
  EXPECT_EQ(none->termTextField()->stringValue(), "Try a more general term");
  EXPECT_EQ(none->copyTextField()->stringValue(), "Copy and paste term from the book into the search field");
  EXPECT_EQ(none->homeTextField()->stringValue(),
            "Try searching the term in your other books with our library content search.");
  for (const auto& image : {none->spellingImageView(), none->termImageView(), none->copyImageView(),
                            none->homeImageView()}) {
    EXPECT_TRUE(image->image());
    EXPECT_EQ(image->accessibilityRole(), "");
  }
  const auto button = none->homeButton();
  EXPECT_EQ(button->accessibilityRole(), NSAccessibilityLinkRole);
  const auto title = button->attributedTitle();
  EXPECT_EQ(title.string(), "Go to Library");
  EXPECT_TRUE(title.attribute(NSAttributedString::Key::link, 0).has_value());
  EXPECT_EQ(std::any_cast<std::shared_ptr<NSColor>>(title.attribute(NSAttributedString::Key::foregroundColor, 0)),
            paletteLinkText());

  const auto search = std::make_shared<RecordingSearch>();
  for (const std::string term : {"tide", "50%@ \"%d\" ‘x’"}) {
    none->configure(term, search);
    EXPECT_EQ(none->headerTextField()->stringValue(), "We couldn’t find a match for “" + term + "”");
    EXPECT_EQ(none->headerTextField()->accessibilityLabel(), none->headerTextField()->stringValue());
  }
  button->pressed().send();
  EXPECT_EQ(search->opened, std::vector<std::string>{"50%@ \"%d\" ‘x’"}) << "one subscription, the last term";
}
