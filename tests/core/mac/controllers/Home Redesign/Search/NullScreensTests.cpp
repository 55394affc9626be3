// The intro screen, the no-results screen and the empty-tab screen of the library search.
#include "LibrarySearchScreens.h"

#include "core/mac/controllers/Home Redesign/Search/NoSearchNullViewController.h"
#include "core/mac/controllers/Home Redesign/Search/NoSearchResultsNullViewController.h"
#include "core/mac/controllers/Home Redesign/Search/PartialSearchResultsNullViewController.h"
#include "core/mac/ui/PaletteColors.h"
#include "core/mac/ui/buttons/BigButton.h"
#include "core/mac/ui/images/BasicImageView.h"
#include "core/mac/ui/text/BasicTextField.h"
#include "core/mac/ui/views/BasicView.h"
#include "platform/appkit/accessibility/NSAccessibilityConstants.h"

#include <gtest/gtest.h>

#include <vector>

TEST(LibrarySearchIntro, ExplainsBothSearchesAndItsTextsNeverTakeFocus)
{
  const auto intro = librarySearchScreen<NoSearchNullViewController>();
  EXPECT_EQ(intro->headerTextField()->stringValue(),
            "Search across all titles available to you, or dive deeper inside books in your library");
  EXPECT_EQ(intro->description1TextField()->stringValue(), "Search title, author, or ISBN to jump directly to a book.");
  EXPECT_EQ(intro->description2TextField()->stringValue(),
            "Search a keyword or glossary term across all the books in your library.");
  EXPECT_EQ(fontAt(intro->headerTextField()->attributedStringValue(), 0)->pointSize(), 20);
  EXPECT_EQ(fontAt(intro->description1TextField()->attributedStringValue(), 0)->pointSize(), 14);
  for (const auto& field : {intro->headerTextField(), intro->description1TextField(), intro->description2TextField()})
    EXPECT_FALSE(field->acceptsFirstResponder());
  EXPECT_EQ(intro->nullImageView()->accessibilityRole(), "");
  EXPECT_TRUE(intro->nullImageView()->image());
  EXPECT_FALSE(intro->hideFromAccessibility);
}

TEST(LibrarySearchNoResults, NamesTheQueryEmphasisesItInTheStoreHintAndShowsTheStoreButtonAsTheEditionSays)
{
  const auto screen = librarySearchScreen<NoSearchResultsNullViewController>();
  EXPECT_EQ(screen->headerLabel()->stringValue(), "Nothing here!") << "until the first search";

  struct Case {
    bool shopNow, tovarin;
    bool shown;
    std::string title;
  };
  for (const Case& c : {Case{false, true, false, ""}, Case{true, true, true, "Explore the Tovarin Store"},
                        Case{true, false, true, "Visit our online store"}}) {
    screen->configure("anatomy", c.shopNow, c.tovarin);
    EXPECT_EQ(!screen->actionButton()->isHidden(), c.shown);
    if (c.shown) {
      EXPECT_EQ(screen->actionButton()->accessibilityLabel(), c.title);
    }
  }
  EXPECT_EQ(screen->headerLabel()->stringValue(), "We couldn’t find a match for “anatomy”");
  const auto hint = screen->descriptionLabel2()->attributedStringValue();
  const auto at = hint.string().find("anatomy");
  ASSERT_NE(at, std::string::npos);
  EXPECT_TRUE(isBold(fontAt(hint, at)));
  EXPECT_EQ(fontAt(hint, at)->pointSize(), 16);
  EXPECT_FALSE(isBold(fontAt(hint, 0)));

  screen->configure("", true, false);
  EXPECT_EQ(screen->headerLabel()->stringValue(), "We couldn’t find a match for “”");
  const auto plain = screen->descriptionLabel2()->attributedStringValue();
  const auto& text = plain.string();
  for (std::size_t i = 0; i < text.size(); ++i)
    if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) {
      EXPECT_FALSE(isBold(fontAt(plain, i))) << "an empty query emphasises nothing";
    }
}

TEST(LibrarySearchNoResults, APressAnywhereCountsOnceAndNothingBeforeTheFirstSearch)
{
  const auto screen = librarySearchScreen<NoSearchResultsNullViewController>();
  int presses = 0;
  auto subscription = screen->buttonPressed().sink([&] { ++presses; });
  screen->headerLabel()->takeAction();
  EXPECT_EQ(presses, 0) << "not configured yet";

  screen->configure("anatomy", false, false);
  screen->configure("anatomy", false, false);
  screen->headerLabel()->takeAction();
  EXPECT_EQ(presses, 1) << "two configurations, one subscription";
  screen->descriptionLabel()->takeAction();
  screen->innerView()->takeAction();
  EXPECT_EQ(presses, 3) << "the hidden store button's screen still invites to the store";
}

TEST(LibrarySearchEmptyTab, NamesTheQueryLinksTheOtherTabAndSendsItsOwnTab)
{
  const auto screen = librarySearchScreen<PartialSearchResultsNullViewController>();
  std::vector<ResultsTabs> sent;
  auto subscription = screen->buttonPressed().sink([&](ResultsTabs tab) { sent.push_back(tab); });

  screen->configure(ResultsTabs::Titles, "a \"quoted\" %@ term");
  EXPECT_EQ(screen->headerLabel()->stringValue(), "We couldn’t find a title match for “a \"quoted\" %@ term”");
  const auto description = screen->descriptionLabel()->attributedStringValue();
  EXPECT_EQ(description.string(), "Check results in the Book Content tab, or try using a different search term");
  const auto link = description.string().find("Book Content tab");
  EXPECT_TRUE(isBold(fontAt(description, link)));
  EXPECT_EQ(fontAt(description, link)->pointSize(), 20);
  EXPECT_TRUE(description.attribute(NSAttributedString::Key::underlineStyle, link).has_value());
  EXPECT_EQ(fontAt(description, 0)->pointSize(), 16);
  EXPECT_EQ(screen->descriptionLabel()->accessibilityRole(), NSAccessibilityButtonRole);
  screen->descriptionLabel()->takeAction();

  screen->configure(ResultsTabs::Content, "river");
  EXPECT_EQ(screen->headerLabel()->stringValue(), "We couldn’t find a content match for “river”");
  EXPECT_EQ(screen->descriptionLabel()->stringValue(),
            "Check results in the Titles tab, or try using a different search term");
  screen->theView()->takeAction();
  EXPECT_EQ(sent, (std::vector{ResultsTabs::Titles, ResultsTabs::Content}));
}
