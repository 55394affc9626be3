#pragma once

#include "WindowAndTabManager/OpenReader.h"

#include "core/mac/controllers/Reader/Book/BasicSplitView.h"
#include "core/mac/controllers/Reader/Book/SplitviewViewController.h"
#include "core/mac/controllers/Reader/Book/TabbedViewController.h"
#include "core/mac/controllers/Reader/Book/TrailingPanelType.h"
#include "core/mac/controllers/Reader/Workbook/BookmarkItemCellView.h"
#include "core/mac/controllers/Reader/Workbook/BookmarksNullViewController.h"
#include "core/mac/controllers/Reader/HighlightsAndNotes/WorkbookAnnotationsViewController.h"
#include "core/mac/controllers/Reader/Workbook/WorkbookBookmarksViewController.h"
#include "core/mac/controllers/Reader/Workbook/WorkbookViewController.h"
#include "core/mac/coordinators/Reader/BookPanelsCoordinator.h"
#include "core/mac/coordinators/Reader/WorkbookCoordinator.h"
#include "core/mac/ui/boxes/BasicBox.h"
#include "core/mac/ui/buttons/BasicButton.h"
#include "core/mac/ui/buttons/ButtonWithImageSpace.h"
#include "core/mac/ui/scroll/BasicScrollView.h"
#include "core/mac/ui/tables/BasicTableView.h"
#include "core/mac/ui/views/BasicView.h"
#include "core/shared/viewmodels/BookmarkViewModel.h"
#include "core/shared/viewmodels/BookmarksViewModel.h"
#include "platform/appkit/testing/AnnouncementLog.h"
#include "platform/appkit/testing/ModalScripts.h"
#include "platform/appkit/views/NSWindow.h"
#include "platform/lexivane/books/Book.h"
#include "platform/lexivane/viewer/ViewerBookViewController.h"
#include "platform/foundation/Bundle.h"
#include "platform/lexivane/accounts/LexivaneSession.h"
#include "platform/lexivane/accounts/Session.h"
#include "platform/lexivane/books/BookSource.h"
#include "platform/lexivane/books/JQBook.h"
#include "platform/lexivane/content/PackageInfo.h"
#include "platform/lexivane/content/PackageReader.h"
#include "platform/lexivane/library/LibraryStore.h"
#include "platform/lexivane/remote/RemoteBook.h"
#include "platform/lexivane/store/LexivaneDatabase.h"
#include "platform/analytics/RecordingAnalyticsSDK.h"
#include "support/TemporaryDirectory.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <variant>

#include <string>
#include <utility>
#include <vector>

// The labelled demo book in the signed-in account's library, on the device, so that
// its bookmarks are the account's: a library book, not a side-loaded one.
// `epub` names the demo book whose file it is (the field guide unless told).
inline std::shared_ptr<BookViewModel> accountBook(const std::string& id, const std::string& epub = "9780000000019")
{
  static TemporaryDirectory folder{"workbook-books"};
  const auto file = folder.path() / (id + ".epub");
  std::filesystem::copy_file(std::filesystem::path(Bundle::defaultResourcePath()) / "demo-service" / "books" /
                                 (epub + ".epub"),
                             file, std::filesystem::copy_options::overwrite_existing);
  const auto store = LexivaneSession::shared()->library();
  store->settings().database.lock()->execute(
      "INSERT OR REPLACE INTO asset (book_id, path, version, size, installed_at, is_side_loaded) "
      "VALUES (?, ?, '1', ?, 0, 0)",
      {id, file.string(), static_cast<std::int64_t>(std::filesystem::file_size(file))});
  auto source = std::make_shared<BookSource>();
  source->id = id;
  RemoteBook remote;
  remote.id = id;
  remote.version = "1";
  remote.filePath = file.string();
  remote.title = "The Book of Tides";
  source->remote = remote;
  source->package = std::make_shared<const PackageInfo>(PackageReader::read(file.string()));
  source->packageFile = file.string();
  source->stamp = id + "@tides";
  return std::make_shared<BookViewModel>(std::make_shared<JQBook>(source, store));
}

// An open reader of that book with its workbook panel at hand.
struct WorkbookReader : SignedIn {
  static constexpr const char* bookId = "978-7";

  WorkbookReader()
  {
    ModalScripts::setFailureReporter([](const std::string& message) { ADD_FAILURE() << message; });
    library::open(accountBook(bookId));
    ApplicationRun::advance(0);
    coordinator = library::reader(bookId)->readerCoordinator;
    viewer = coordinator->lexivaneBookVC.lock();
    panels = coordinator->bookPanelsCoordinator;
  }
  void close() const { ApplicationRun::manager()->close(library::reader(bookId)->bookViewModel); }

  void openPanel()
  {
    panels->setTrailingVC(TrailingPanelType::workbook, false, false, false);
    ApplicationRun::advance(0);
    // The bookmarks tab, so that its rows are in the window.
    workbook().tabbedViewController()->selectTab(2);
    ApplicationRun::advance(0);
  }
  WorkbookCoordinator& workbook() const { return *panels->workbookCoordinator; }
  WorkbookBookmarksViewController& tab() const { return *workbook().workbookBookmarksVC(); }
  BasicTableView& table() const { return *tab().table(); }
  std::shared_ptr<NSWindow> window() const { return viewer->view()->window(); }

  // The pages of the book's page list that have a place, one per label, in order.
  std::vector<std::pair<std::string, JQBookLocation>> pages() const
  {
    std::vector<std::pair<std::string, JQBookLocation>> result;
    for (const auto& [label, location] : panels->pageLabels.value())
      if (location && std::none_of(result.begin(), result.end(), [&](const auto& page) { return page.first == label; }))
        result.emplace_back(label, *location);
    return result;
  }
  // The bookmark selections sent, as "name key=value ...".
  static std::vector<std::string> selections()
  {
    std::vector<std::string> lines;
    for (const auto& event : RecordingAnalyticsSDK::shared().events()) {
      if (event.name != "bookmark_select")
        continue;
      std::string line = event.name;
      for (const auto& [key, value] : event.parameters)
        std::visit([&](const auto& each) { line += ' ' + key + '=' + (std::ostringstream() << each).str(); }, value);
      lines.push_back(line);
    }
    return lines;
  }
  void goTo(const JQBookLocation& location) const
  {
    viewer->navigate(location);
    ApplicationRun::advance(0.1);
  }
  // Bookmarks the pages of these indices of the page list, each from its page.
  void bookmarkPages(std::initializer_list<std::size_t> indices) const
  {
    const auto list = pages();
    for (const auto index : indices) {
      goTo(list.at(index).second);
      EXPECT_TRUE(viewer->makeUserBookmark()) << "page " << list.at(index).first;
      ApplicationRun::advance(0.1);
    }
  }
  // The page labels of the listed bookmarks, in their rows' order.
  std::vector<std::string> listed() const
  {
    std::vector<std::string> labels;
    for (const auto& bookmark : tab().contentData())
      labels.push_back(bookmark->pageLabel);
    return labels;
  }
  std::shared_ptr<BookmarkItemCellView> row(long index) const
  {
    return std::dynamic_pointer_cast<BookmarkItemCellView>(table().view(0, index, true));
  }
  // The row that holds the keyboard focus, or -1.
  long focusedRow() const
  {
    auto view = std::dynamic_pointer_cast<NSView>(window()->firstResponder());
    for (; view; view = view->superview())
      if (const auto cell = std::dynamic_pointer_cast<BookmarkItemCellView>(view))
        return table().row(cell.get());
    return -1;
  }
  // Which rows show the current-page mark.
  std::vector<long> markedRows() const
  {
    std::vector<long> marked;
    for (long index = 0; index < table().numberOfRows(); ++index)
      if (!row(index)->currentPageLine()->isHidden())
        marked.push_back(index);
    return marked;
  }

  std::shared_ptr<ReaderCoordinator> coordinator;
  std::shared_ptr<ViewerBookViewController> viewer;
  std::shared_ptr<BookPanelsCoordinator> panels;
};
