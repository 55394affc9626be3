// The details tab of the book information panel: its rows and their offsets, the
// buttons that follow the download state, what the buttons ask of the library, and the
// end of its keyboard chain.
#include "core/mac/coordinators/LibraryWindow.h"

#include "core/mac/controllers/Library/ViewPanel/BookDetailsViewController.h"
#include "core/mac/app/InstantiateControllerOrFail.h"
#include "core/mac/ui/boxes/BasicBox.h"
#include "core/mac/ui/buttons/ButtonWithImageSpace.h"
#include "core/mac/ui/dialogs/AskQuestionViewController.h"
#include "core/mac/ui/dialogs/QuestionSheetTestSupport.h"
#include "core/mac/ui/popups/Popovers.h"
#include "core/mac/ui/text/BasicTextField.h"
#include "core/mac/ui/text/NSAttributedStringMeasuring.h"
#include "core/shared/dependencies/NotificationCenterClient.h"
#include "core/shared/dependencies/mocks/MockBook.h"
#include "core/shared/viewmodels/BookViewModel.h"
#include "platform/appkit/app/NSStoryboard.h"
#include "platform/appkit/graphics/NSFont.h"
#include "platform/appkit/testing/AnnouncementLog.h"
#include "platform/appkit/testing/TestEvents.h"
#include "platform/appkit/views/NSEvent.h"
#include "platform/appkit/text/NSAttributedString.h"
#include "platform/appkit/views/NSLayoutConstraint.h"
#include "platform/appkit/views/NSPasteboard.h"
#include "platform/appkit/views/make.h"
#include "platform/dependencies/DependencyScope.h"
#include "platform/foundation/MainScheduler.h"
#include "platform/lexivane/books/JQBookMetadata.h"
#include "platform/notifications/RecordingNotificationCenter.h"
#include "support/BookViewModelOf.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

constexpr std::uint16_t tabKey = 48;

struct Metadata {
  std::string author = "Ada Byron";
  std::string publisher = "Harbour Press";
  std::string publicationDate = "2021";
  std::string url = "https://books.example/978-1";
};

std::shared_ptr<BookViewModel> detailsBook(const std::string& id, const Metadata& metadata, bool onDevice,
                                    bool sideLoaded = false)
{
  JQBookMetadata::Fields fields;
  fields.bookIdentifier = id;
  fields.title = "Title of " + id;
  fields.author = metadata.author;
  fields.publisher = metadata.publisher;
  fields.publicationDate = metadata.publicationDate;
  fields.url = metadata.url;
  auto mock = std::make_shared<MockBook>(onDevice, std::make_shared<JQBookMetadata>(std::move(fields)));
  mock->_isSideLoaded = sideLoaded;
  auto model = std::make_shared<BookViewModel>(mock);
  model->downloadState() = onDevice ? DownloadState::bookOnDevice() : DownloadState::bookInCloud();
  return model;
}

CGFloat top(const std::shared_ptr<NSLayoutConstraint>& constraint) { return constraint->constant(); }

// A single click counts once the double-click interval has passed.
void press(BasicButton& button)
{
  button.window()->layoutIfNeeded();
  clickButton(button);
  VirtualScheduler::current().advance(NSEvent::doubleClickInterval());
}

class BookDetails : public testing::Test {
protected:
  BookDetails()
  {
    const auto storyboard = make<NSStoryboard>("ViewPanel");
    details = instantiateControllerOrFail<BookDetailsViewController>(*storyboard);
    details->loadViewIfNeeded();
    shown.main->view()->addSubview(details->view());
    opener = make<BasicButton>(NSRect{10, 10, 80, 30});
    shown.main->view()->addSubview(opener);
  }

  // The height of one value text at its field's width.
  CGFloat valueHeight(const std::string& text) const
  {
    const NSAttributedString value(text, {{NSAttributedString::Key::font, NSFont::systemFont(14)}});
    return height(value, details->authorLabel()->frame().width(), 0);
  }

  LibraryWindow shown;
  std::shared_ptr<BookDetailsViewController> details;
  std::shared_ptr<BasicButton> opener;
};

TEST_F(BookDetails, RowsStackByTheirTextHeightsAndMissingOnesAreLeftOut)
{
  const CGFloat line = valueHeight("Ada Byron");
  Metadata all;
  all.url = "https://books.example/" + std::string(60, 'u'); // two lines
  const CGFloat url = valueHeight(all.url);
  ASSERT_GT(url, line * 1.5) << "the address wraps";
  const CGFloat pitch = line + BookDetailsViewController::rowGap;

  details->configure(detailsBook("978-1", all, true), shown.library);
  EXPECT_EQ(top(details->publisherLabelTopConstraint()), pitch);
  EXPECT_EQ(top(details->copyrightLabelTopConstraint()), 2 * pitch);
  EXPECT_EQ(top(details->formatLabelTopConstraint()), 3 * pitch);
  EXPECT_EQ(top(details->zpidLabelTopConstraint()), 4 * pitch);
  EXPECT_EQ(top(details->urlLabelTopConstraint()), 5 * pitch);
  const CGFloat rows = 5 * pitch + url + BookDetailsViewController::rowGap;
  EXPECT_EQ(details->detailsViewHeightConstraint()->constant(), rows + 9);
  EXPECT_EQ(details->contentHeight(), rows + 9 + 113);
  if (line == 17) { // the system font's usual line
    EXPECT_EQ(details->contentHeight(), 349);
  }

  Metadata noAuthor = all;
  noAuthor.author = "";
  details->configure(detailsBook("978-2", noAuthor, true), shown.library);
  EXPECT_TRUE(details->authorHeader()->isHidden());
  EXPECT_TRUE(details->authorLabel()->isHidden());
  EXPECT_EQ(top(details->publisherLabelTopConstraint()), 0);
  EXPECT_EQ(top(details->copyrightLabelTopConstraint()), pitch);
  EXPECT_EQ(top(details->formatLabelTopConstraint()), 2 * pitch);
  EXPECT_EQ(top(details->zpidLabelTopConstraint()), 3 * pitch);
  EXPECT_EQ(top(details->urlLabelTopConstraint()), 4 * pitch);

  // No metadata at all: only the format row, empty, then the identifier and address.
  details->configure(bookViewModelOf("978-3"), shown.library);
  for (const auto& field : {details->authorLabel(), details->publisherLabel(), details->copyrightLabel()})
    EXPECT_TRUE(field->isHidden());
  EXPECT_FALSE(details->formatLabel()->isHidden()) << "the format row always shows";
  EXPECT_EQ(top(details->formatLabelTopConstraint()), 0);
  EXPECT_EQ(details->zpidLabel()->stringValue(), "978-3");
}

TEST_F(BookDetails, TheHeaderColumnIsAsWideAsTheWidestHeaderShownOrNot)
{
  EXPECT_EQ(details->urlHeader()->stringValue(), "URL") << "the headers are set when the tab loads";
  const auto measured = details->authorHeaderWidthConstraint()->constant();
  details->configure(detailsBook("978-1", {}, true, true), shown.library);
  EXPECT_EQ(details->authorHeaderWidthConstraint()->constant(), measured);
  CGFloat widest = 0;
  for (const auto& header : {details->authorHeader(), details->publisherHeader(), details->copyrightHeader(),
                             details->formatHeader(), details->zpidHeader(), details->urlHeader()})
    widest = std::max(widest, header->attributedStringValue().size().width);
  EXPECT_GT(widest, 0);
  EXPECT_TRUE(details->urlHeader()->isHidden()) << "a side-loaded book hides the address row";
  EXPECT_EQ(details->authorHeaderWidthConstraint()->constant(), widest + 5);
}

TEST_F(BookDetails, TheActionButtonsAndTheSpaceBelowFollowTheBook)
{
  struct Case {
    const char* name;
    bool onDevice;
    bool sideLoaded;
    bool check, remove, badge, address;
    CGFloat below;
  };
  const Case cases[] = {
      {"on the device", true, false, true, true, false, true, 113},
      {"side-loaded", true, true, false, true, true, false, 65},
      {"in the cloud", false, false, false, false, false, true, 12},
  };
  for (const auto& c : cases) {
    details->configure(detailsBook("978-1", {}, c.onDevice, c.sideLoaded), shown.library);
    EXPECT_EQ(!details->checkForUpdatesButton()->isHidden(), c.check) << c.name;
    EXPECT_EQ(!details->removeButton()->isHidden(), c.remove) << c.name;
    EXPECT_EQ(!details->bottomDividerLine()->isHidden(), c.remove) << c.name;
    EXPECT_EQ(!details->sideloadedLabel()->isHidden(), c.badge) << c.name;
    EXPECT_EQ(!details->sideLoadedButton()->isHidden(), c.badge) << c.name;
    for (const auto& view : std::initializer_list<std::shared_ptr<NSView>>{
             details->zpidLabel(), details->urlLabel(), details->copyButton()})
      EXPECT_EQ(!view->isHidden(), c.address) << c.name;
    EXPECT_EQ(details->detailsViewBottomConstraint()->constant(), c.below) << c.name;
  }
  EXPECT_EQ(details->removeButton()->title(), "Remove from Device");
  EXPECT_EQ(details->copyButton()->toolTip(), "Copy URL");

  const auto stateless = bookViewModelOf("978-9");
  details->configure(stateless, shown.library);
  EXPECT_TRUE(details->removeButton()->isHidden()) << "no state reads as in the cloud";
  EXPECT_EQ(details->detailsViewBottomConstraint()->constant(), 12);
}

TEST_F(BookDetails, AFinishedDownloadAddsTheButtonsOnlyForTheBookShown)
{
  const auto first = detailsBook("978-1", {}, false);
  details->configure(first, shown.library);
  first->downloadState() = DownloadState::downloading(0.5f);
  EXPECT_TRUE(details->removeButton()->isHidden()) << "progress changes nothing";
  first->downloadState() = DownloadState::bookOnDevice();
  EXPECT_FALSE(details->checkForUpdatesButton()->isHidden());
  EXPECT_FALSE(details->removeButton()->isHidden());
  EXPECT_EQ(details->detailsViewBottomConstraint()->constant(), 113);
  first->downloadState() = DownloadState::bookInCloud();
  EXPECT_TRUE(details->removeButton()->isHidden()) << "a removal takes them away";

  details->configure(detailsBook("978-2", {}, false), shown.library);
  first->downloadState() = DownloadState::bookOnDevice();
  EXPECT_TRUE(details->removeButton()->isHidden()) << "the first book no longer reaches the tab";
}

TEST_F(BookDetails, CopyUrlPutsTheAddressOnThePasteboard)
{
  RecordingNotificationCenter::shared().reset();
  NSPasteboard::general()->clearContents();
  const auto shownBook = detailsBook("978-1", {}, false);
  details->configure(shownBook, shown.library);
  press(*details->copyButton());
  EXPECT_EQ(NSPasteboard::general()->string(NSPasteboardType::string), "https://books.example/978-1");
  VirtualScheduler::current().advance(1.5);
  ASSERT_EQ(RecordingNotificationCenter::shared().addedRequests().size(), 1u);
  EXPECT_EQ(RecordingNotificationCenter::shared().addedRequests().front().content.title, "Copy URL");

  NSPasteboard::general()->clearContents();
  details->configure(shownBook, nullptr);
  press(*details->copyButton());
  EXPECT_FALSE(NSPasteboard::general()->string(NSPasteboardType::string)) << "no coordinator, nothing copied";
}

TEST_F(BookDetails, RemoveClosesThePanelGivesTheFocusBackThenAsks)
{
  std::vector<std::string> posts;
  auto values = DependencyValues::current();
  values.set(NotificationCenterClient{
      .post = [&posts](const std::string& name, const NotificationObject&) { posts.push_back(name); }});
  DependencyScope scope(values);
  const auto onDevice = detailsBook("978-1", {}, true);
  shown.library->toggleBookDetails(onDevice, opener, false);
  details->configure(onDevice, shown.library);
  bool panelShowingWhenAsked = true;
  std::shared_ptr<NSResponder> focusWhenAsked;
  inspectThen(
      [&](NSWindow& window) {
        panelShowingWhenAsked = shown.library->infoPanelShowing.value();
        focusWhenAsked = shown.window->firstResponder();
        if (const auto sheet = sheetController<AskQuestionViewController>(window)) {
          EXPECT_EQ(sheet->headerLabel()->stringValue(), "Remove book from device");
        }
      },
      [](NSWindow& window) { press(*sheetController<AskQuestionViewController>(window)->okButton()); });
  press(*details->removeButton());
  EXPECT_FALSE(panelShowingWhenAsked);
  EXPECT_EQ(focusWhenAsked, opener);
  EXPECT_EQ(onDevice->downloadState().value(), DownloadState::bookInCloud());
  EXPECT_EQ(posts, std::vector<std::string>{BookViewModel::bookRemovedFromDeviceNotification});
  EXPECT_TRUE(details->removeButton()->isHidden());
}

TEST_F(BookDetails, TheLastButtonKeepsTabAndShiftTabGoesBack)
{
  struct Case {
    bool onDevice;
    std::shared_ptr<ButtonWithImageSpace> (BookDetailsViewController::*last)() const;
  } cases[] = {{true, &BookDetailsViewController::removeButton}, {false, &BookDetailsViewController::copyButton}};
  for (const auto& c : cases) {
    details->configure(detailsBook("978-1", {}, c.onDevice), shown.library);
    shown.window->layoutIfNeeded();
    const auto last = ((*details).*c.last)();
    shown.window->makeFirstResponder(last);
    TestEvents::pressKey(*shown.window, tabKey);
    EXPECT_EQ(shown.window->firstResponder(), last) << "Tab stays";
    TestEvents::pressKey(*shown.window, tabKey, NSEventModifierFlags::shift);
    EXPECT_NE(shown.window->firstResponder(), last) << "Shift-Tab leaves";
  }
}

TEST_F(BookDetails, TheSideLoadedNoteOpensOnePopoverAtATime)
{
  details->configure(detailsBook("978-1", {}, true, true), shown.library);
  shown.window->layoutIfNeeded();
  press(*details->sideLoadedButton());
  const auto first = details->tooltipPopup();
  ASSERT_TRUE(first);
  ASSERT_TRUE(first->popover());
  EXPECT_TRUE(first->popover()->isShown());
  press(*details->sideLoadedButton());
  ASSERT_NE(details->tooltipPopup(), first);
  EXPECT_FALSE(first->popover()->isShown()) << "the first is closed before the second shows";
  EXPECT_TRUE(details->tooltipPopup()->popover()->isShown());
  const auto said = AnnouncementLog::announcements();
  EXPECT_EQ(std::count(said.begin(), said.end(), std::string("View Options popup opened")), 2);
}

} // namespace
