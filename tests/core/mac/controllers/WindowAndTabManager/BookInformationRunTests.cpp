// A book's information in a run of the application, as a person meets it: the panel
// slides in beside the shelf, takes the focus and is announced; Remove from Device
// closes it, gives the focus back, then asks.
#include "LibraryWithBooks.h"

#include "core/mac/controllers/Library/ViewPanel/BookDetailsViewController.h"
#include "core/mac/controllers/Library/ViewPanel/ViewPanelViewController.h"
#include "core/mac/controllers/MainViewController.h"
#include "core/mac/coordinators/ContainerCoordinator.h"
#include "core/mac/coordinators/Library/LibraryCoordinator.h"
#include "core/mac/ui/accessibility/Rotor.h"
#include "core/mac/ui/boxes/BasicBox.h"
#include "core/mac/ui/buttons/ButtonWithImageSpace.h"
#include "core/mac/ui/buttons/TintedImageButton.h"
#include "core/mac/ui/dialogs/AskQuestionViewController.h"
#include "core/mac/ui/dialogs/QuestionSheetTestSupport.h"
#include "core/mac/ui/images/DownloadProgressImageView.h"
#include "core/mac/ui/text/BasicTextField.h"
#include "core/shared/viewmodels/library_v2/LibraryViewModel_V2.h"
#include "platform/appkit/testing/AnnouncementLog.h"
#include "platform/appkit/testing/TestEvents.h"
#include "platform/lexivane/remote/NetworkMonitor.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::shared_ptr<BookViewModel> book(const std::string& id, const std::string& title, bool downloaded)
{
  JQBookMetadata::Fields fields;
  fields.bookIdentifier = id;
  fields.title = title;
  fields.titleNoEdition = title;
  return std::make_shared<BookViewModel>(
      std::make_shared<MockBook>(downloaded, std::make_shared<JQBookMetadata>(fields)));
}

struct Information {
  Information()
  {
    run.launch();
    library::start(run);
    cloud = book("978-2", "Harbour", false);
    cloud->onSuccessfulDownload = [](const auto&) {};
    cloud->onError = [](const auto&) {};
    cloud->onDownloadFailure = [] {};
    static_cast<MockBook*>(cloud->book().get())->asyncDownload = [this]() -> Task<> {
      ++downloads;
      auto wait = Task<>::sleep(1000);
      co_await wait;
    };
    onDevice->downloadState() = DownloadState::bookOnDevice();
    ApplicationRun::manager()->libraryViewModel.lock()->_booksInLicense.onNext(
        LibraryViewModel_V2::BookList{onDevice, cloud});
    // The library's own placing closes any panel and refocuses a second later.
    ApplicationRun::advance(1.5);
    opener = make<BasicButton>(NSRect{10, 10, 80, 30});
    ApplicationRun::mainWindow()->contentView()->addSubview(opener);
  }
  ~Information()
  {
    ApplicationRun::advance(1000); // the books' downloads end before the application
    run.harness.quit();
  }

  LibraryCoordinator& coordinator() { return *ApplicationRun::manager()->libraryCoordinator; }
  std::shared_ptr<ViewPanelViewController> panel()
  {
    return coordinator().containerCoordinator->viewPanelViewController;
  }
  // Asked for as a card's information button does; the panel is in half a second later.
  void showInformation(const std::shared_ptr<BookViewModel>& book)
  {
    coordinator().showBookDetails(book, opener);
    ApplicationRun::advance(0.5);
  }
  static std::shared_ptr<NSResponder> focus() { return ApplicationRun::mainWindow()->firstResponder(); }

  library::Run run;
  std::shared_ptr<BookViewModel> onDevice = book("978-1", "Tides", true);
  std::shared_ptr<BookViewModel> cloud;
  std::shared_ptr<BasicButton> opener;
  int downloads = 0;
};

TEST(BookInformation, TheInformationSlidesInTakesTheFocusAndIsAnnounced)
{
  Information i;
  AnnouncementLog::clear();
  i.showInformation(i.onDevice);
  const auto panel = i.panel();
  ASSERT_TRUE(panel);
  EXPECT_EQ(Information::focus(), panel->bookCoverButton()) << "the cover takes the focus";
  EXPECT_TRUE(AnnouncementLog::announcements().empty());
  ApplicationRun::advance(1.0);
  EXPECT_EQ(AnnouncementLog::announcements(), std::vector<std::string>{"Showing book information for Tides"});

  const auto& stack = ApplicationRun::manager()->libraryCoordinator->mainViewController.lock()->rotorHandler->rotorItemsStack();
  const auto group = stack.top().value();
  EXPECT_EQ(group->headingItems(), std::vector<std::shared_ptr<NSView>>{panel->outerBox()});
  EXPECT_EQ(group->textFieldItems(), std::vector<std::shared_ptr<NSTextField>>{panel->bookTitle()});
  EXPECT_EQ(group->buttonItems(), std::vector<std::shared_ptr<BasicButton>>{panel->closeViewButton()});

  TestEvents::pressKey(*ApplicationRun::mainWindow(), 53);
  EXPECT_FALSE(i.coordinator().infoPanelShowing.value()) << "Escape closes it";
  EXPECT_EQ(Information::focus(), i.opener) << "and gives the focus back";
}

TEST(BookInformation, RemoveFromDeviceClosesThePanelThenAsks)
{
  Information i;
  i.showInformation(i.onDevice);
  bool panelShownWhenAsked = true;
  std::shared_ptr<NSResponder> focusWhenAsked;
  inspectThen(
      [&](NSWindow&) {
        panelShownWhenAsked = i.coordinator().infoPanelShowing.value();
        focusWhenAsked = Information::focus();
      },
      [](NSWindow& window) { clickButton(*sheetController<AskQuestionViewController>(window)->okButton()); });
  TestEvents::click(*i.panel()->bookDetailsViewController()->removeButton(), {10, 10}, 2);
  ApplicationRun::advance(1.0);
  EXPECT_FALSE(panelShownWhenAsked) << "closed before the question";
  EXPECT_EQ(focusWhenAsked, i.opener);
  EXPECT_EQ(i.onDevice->downloadState().value(), DownloadState::bookInCloud());
}

TEST(BookInformation, CheckForBookUpdatesWhileOfflineSaysSo)
{
  Information i;
  i.showInformation(i.onDevice);
  NetworkMonitor::shared().setSimulatedOffline(true);
  std::string title, message;
  inspectThen(
      [&](NSWindow& window) {
        const auto sheet = sheetController<AskQuestionViewController>(window);
        title = sheet->headerLabel()->stringValue();
        message = sheet->questionLabel()->stringValue();
      },
      [](NSWindow& window) { clickButton(*sheetController<AskQuestionViewController>(window)->okButton()); });
  TestEvents::click(*i.panel()->bookDetailsViewController()->checkForUpdatesButton(), {10, 10}, 2);
  ApplicationRun::advance(1.0);
  NetworkMonitor::shared().setSimulatedOffline(false);
  EXPECT_EQ(title, "Check for Book Updates");
  EXPECT_EQ(message, "You need to be online to check for updates. Please connect to a network and try again");
  EXPECT_TRUE(i.coordinator().infoPanelShowing.value()) << "the panel stays";
}

} // namespace
