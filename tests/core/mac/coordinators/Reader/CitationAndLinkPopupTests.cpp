// The citation popup's four styles and the copy-link popup, over a book whose
// citations and addresses are fixed texts.
#include "core/mac/controllers/Reader/Book/CitationViewController.h"
#include "core/mac/controllers/Reader/Book/CopyURLViewController.h"
#include "core/mac/controllers/Reader/Book/TOCScenes.h"
#include "core/mac/ui/UIKitScenes.h"
#include "core/mac/ui/buttons/BasicButton.h"
#include "core/shared/dependencies/mocks/MockBook.h"
#include "core/shared/viewmodels/BookViewModel.h"
#include "platform/appkit/app/NSStoryboard.h"
#include "platform/appkit/controls/NSBox.h"
#include "platform/appkit/controls/NSTextField.h"
#include "platform/appkit/testing/AnnouncementLog.h"
#include "platform/appkit/views/NSLayoutConstraint.h"
#include "platform/appkit/views/NSPasteboard.h"
#include "platform/appkit/views/NSWindow.h"
#include "platform/appkit/views/make.h"
#include "platform/lexivane/books/JQBookMetadata.h"

#include <gtest/gtest.h>

// This file's own names, apart from those of the sources a unity build merges with it.
namespace citation_and_link_popup_tests {

namespace {

class CitingBook : public MockBook {
public:
  CitingBook() : MockBook(true, bookMetadata()) {}
  std::string attribution(const std::optional<JQBookLocation>& location, JQAttributionFormatEnum format) const override
  {
    const std::string at = location ? std::to_string(location->offset()) : "none";
    switch (format) {
    case JQAttributionFormatEnum::apa:
      return "Reed (2020) [Tovarin Libravo version] at " + at + ". Retrieved from x [Tovarin Libravo version]";
    case JQAttributionFormatEnum::harvard:
      return "Reed 2020, " + at + ". Available from: x. Available from y";
    case JQAttributionFormatEnum::vancouver:
      return "Reed. " + at + ". Retrieved from x; retrieved from y";
    default:
      return "Reed, Robin. Tides, " + at + ". [Tovarin Libravo version] Retrieved from";
    }
  }
  std::string url(const std::optional<JQBookLocation>& location) const override
  {
    return location ? address : std::string();
  }
  std::string address = "https://example.org/tides#p12";

private:
  static std::shared_ptr<JQBookMetadata> bookMetadata()
  {
    JQBookMetadata::Fields fields;
    fields.bookIdentifier = "978-1";
    fields.title = "The Book of Tides";
    return std::make_shared<JQBookMetadata>(std::move(fields));
  }
};

class RecordingPresenter : public PopupsProtocol {
public:
  void dismissPopup() override { ++closes; }
  int closes = 0;
};

// A window in front, where the notifications are announced.
std::shared_ptr<NSWindow> frontWindow()
{
  auto window = make<NSWindow>(NSRect{0, 0, 400, 300});
  window->makeKeyAndOrderFront(std::any());
  return window;
}

template <class Controller>
std::shared_ptr<Controller> instantiate(const char* identifier)
{
  registerUIKitScenes();
  registerTOCScenes();
  auto made = std::dynamic_pointer_cast<Controller>(make<NSStoryboard>("TOC")->instantiateController(identifier));
  made->loadViewIfNeeded();
  return made;
}

JQBookLocation at(std::int64_t offset) { return JQBookLocation("978-1", 1, "ch1", offset); }

TEST(CitationPopup, FourStylesAdaptedTabsAtLeast85WideAndTheChosenTabKept)
{
  const auto book = std::make_shared<BookViewModel>(std::make_shared<CitingBook>());
  const auto citation = instantiate<CitationViewController>("CitationViewController");
  citation->bookViewModel = book;
  citation->appTitleAndVersion = "Libravo 11.0";
  citation->populate(at(12));
  EXPECT_EQ(citation->lastButton(), citation->mlaButton());
  EXPECT_EQ(citation->citationText()->stringValue(), "Reed, Robin. Tides, 12. [Tovarin Libravo version] Retrieved from")
      << "MLA unchanged";
  EXPECT_EQ(citation->attribution(JQAttributionFormatEnum::apa),
            "Reed (2020) Libravo 11.0 at 12. Retrieved from x Libravo 11.0");
  EXPECT_EQ(citation->attribution(JQAttributionFormatEnum::harvard), "Reed 2020, 12. Available from: x. Available from y");
  for (auto format : {JQAttributionFormatEnum::mla, JQAttributionFormatEnum::apa, JQAttributionFormatEnum::harvard,
                      JQAttributionFormatEnum::vancouver})
    EXPECT_GE(citation->widthConstraint(format)->constant(), 85);
  EXPECT_EQ(citation->tabContainerBox()->accessibilityLabel(), "Tab bar, 4 tabs");
  // Each tab, once chosen, shows its whole title with the bar under it across the tab.
  auto window = make<NSWindow>(NSRect{0, 0, 440, 300});
  window->setContentView(citation->view());
  for (const auto& tab : {citation->vancouverButton(), citation->harvardButton(), citation->apaButton(),
                          citation->mlaButton()}) {
    tab->firePressed();
    window->layoutIfNeeded();
    SCOPED_TRACE(tab->title());
    const NSRect bounds = tab->bounds();
    const NSRect title = tab->buttonCell()->titleRect(bounds);
    const NSRect bar = tab->buttonCell()->imageRect(bounds);
    EXPECT_GE(title.width(), tab->attributedTitle().size().width) << "not clipped";
    EXPECT_EQ(bar.width(), bounds.width()) << "the bar spans the tab";
    EXPECT_FALSE(bar.intersects(title)) << "under the title, not beside it";
    EXPECT_LE(tab->frame().maxX(), citation->tabContainerBox()->bounds().maxX()) << "inside the tab bar";
  }

  citation->harvardButton()->firePressed();
  EXPECT_EQ(citation->citationText()->stringValue(), "Reed 2020, 12. Available from: x. Available from y");
  EXPECT_EQ(citation->harvardButton()->toolTip(), "Tab 3 of 4, selected");
  EXPECT_EQ(citation->mlaButton()->toolTip(), "Tab 1 of 4, not selected");
  citation->harvardButton()->firePressed();
  EXPECT_EQ(citation->lastButton(), citation->harvardButton()) << "pressing the chosen tab keeps it";
  EXPECT_EQ(citation->harvardButton()->state(), NSControlStateValue::on);

  // Shown again at another place: Harvard still, with its new text and description.
  const std::string description = citation->citationFormatText()->stringValue();
  citation->populate(at(40));
  EXPECT_EQ(citation->lastButton(), citation->harvardButton());
  EXPECT_EQ(citation->citationText()->stringValue(), "Reed 2020, 40. Available from: x. Available from y");
  EXPECT_EQ(citation->citationFormatText()->stringValue(), description);
  EXPECT_NE(description.find("Available from"), std::string::npos) << "the Harvard description";
}

TEST(CitationPopup, CopyLeavesOnePlainItemAndTellsThePersonAndNoCitationOffersNoCopy)
{
  const auto window = frontWindow();
  const auto book = std::make_shared<BookViewModel>(std::make_shared<CitingBook>());
  const auto citation = instantiate<CitationViewController>("CitationViewController");
  citation->bookViewModel = book;
  const auto presenter = std::make_shared<RecordingPresenter>();
  citation->setPopupsDelegate(presenter);
  citation->populate(at(12));
  NSPasteboard::general()->clearContents();
  NSPasteboard::general()->setString("earlier", "public.png");
  AnnouncementLog::clear();
  EXPECT_FALSE(citation->copyButton()->isHidden());
  citation->copyButton()->firePressed();
  EXPECT_EQ(NSPasteboard::general()->string(NSPasteboardType::string),
            std::optional<std::string>("Reed, Robin. Tides, 12. [Tovarin Libravo version] Retrieved from"));
  EXPECT_EQ(NSPasteboard::general()->string("public.png"), std::nullopt) << "what was there is gone";
  EXPECT_EQ(presenter->closes, 1);
  EXPECT_EQ(AnnouncementLog::announcements(),
            std::vector<std::string>{"Copy Citation, Copied citation “Reed, Robin. Tides, 12. [Tovarin Libravo version] "
                                     "Retrieved from” to clipboard"});

  citation->populate(std::nullopt);
  EXPECT_EQ(citation->citationText()->stringValue(), "");
  EXPECT_TRUE(citation->copyButton()->isHidden()) << "nothing to copy";
}

TEST(CopyLinkPopup, TheAddressWithAndWithoutPageLabelAndNoneWithoutAPlace)
{
  const auto window = frontWindow();
  const auto book = std::make_shared<BookViewModel>(std::make_shared<CitingBook>());
  const auto link = instantiate<CopyURLViewController>("CopyURLViewController");
  link->bookViewModel = book;
  const auto presenter = std::make_shared<RecordingPresenter>();
  link->setPopupsDelegate(presenter);

  struct Case {
    std::optional<std::string> pageLabel;
    std::string details;
  };
  const Case cases[] = {{"xii", "URL Copied (for ‘The Book of Tides’, page xii)"},
                        {std::nullopt, "URL Copied (for ‘The Book of Tides’)"}};
  for (const auto& c : cases) {
    link->populate(at(12), c.pageLabel);
    EXPECT_EQ(link->urlText()->stringValue(), "https://example.org/tides#p12");
    EXPECT_FALSE(link->copyButton()->isHidden());
    AnnouncementLog::clear();
    link->copyButton()->firePressed();
    EXPECT_EQ(NSPasteboard::general()->string(NSPasteboardType::string),
              std::optional<std::string>("https://example.org/tides#p12"));
    EXPECT_EQ(AnnouncementLog::announcements(), std::vector<std::string>{"Copy URL, " + c.details});
  }
  EXPECT_EQ(presenter->closes, 2);

  link->populate(std::nullopt, std::nullopt);
  EXPECT_EQ(link->urlText()->stringValue(), "Can't get book URL!");
  EXPECT_TRUE(link->copyButton()->isHidden());
  link->cancelButton()->firePressed();
  EXPECT_EQ(presenter->closes, 3);
}

} // namespace

}  // namespace citation_and_link_popup_tests
