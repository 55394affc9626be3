// Books whose library records give them titles and authors holding '&', '<', '>',
// quotes and "[*]", in a run of the whole application: every place that shows them
// shows them as written, never escaped twice nor read as markup.
#include "LibrarySearchRun.h"

#include "core/mac/controllers/Home Redesign/Search/TitleResultsViewController.h"
#include "core/mac/controllers/Home Redesign/Search/ResultsContainerViewController.h"
#include "core/mac/controllers/Library/ViewPanel/ViewPanelViewController.h"
#include "core/mac/controllers/Reader/Book/BookViewController.h"
#include "core/mac/coordinators/Reader/ReaderCoordinator.h"
#include "core/mac/ui/buttons/BasicButton.h"
#include "core/mac/ui/views/BasicView.h"
#include "platform/appkit/app/NSApplication.h"
#include "platform/appkit/controls/NSButton.h"
#include "platform/appkit/controls/NSTextField.h"
#include "platform/appkit/testing/ShownTexts.h"
#include "platform/appkit/views/NSWindow.h"
#include "platform/appkit/views/make.h"
#include "platform/notifications/RecordingNotificationCenter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

// This file's own names, apart from those of the sources a unity build merges with it.
namespace book_titles_run_tests {

using namespace librarysearch;

namespace {

struct Record {
  const char* id;
  const char* title;
  const char* author;
  const char* titleInJson;
  const char* authorInJson;
  const char* searchTerm;
};

const Record records[] = {
    {"9780000000019", "Tides & Pools <Part \"One\">", "Ana & Bo <Lima>", R"(Tides & Pools <Part \"One\">)",
     "Ana & Bo <Lima>", "Pools"},
    {"9780000000033", "Notes in <b>bold</b> & 'quotes' [*]", "O'Brien & \"Sea\"",
     R"(Notes in <b>bold</b> & 'quotes' [*])", R"(O'Brien & \"Sea\")", "Notes"},
};

// The records' titles and authors written into the demo service's description.
void giveTitles(const std::filesystem::path& service)
{
  std::stringstream read;
  read << std::ifstream(service).rdbuf();
  std::string text = read.str();
  for (const auto& record : records) {
    const std::string key = std::string("\"id\": \"") + record.id + "\",";
    const auto at = text.find(key);
    ASSERT_NE(at, std::string::npos) << record.id;
    text.insert(at + key.size(), std::string(" \"title\": \"") + record.titleInJson + "\", \"titleNoEdition\": \"" +
                                     record.titleInJson + "\", \"author\": \"" + record.authorInJson + "\",");
  }
  std::ofstream(service, std::ios::trunc) << text;
}

// What a place shows: the texts of its fields, buttons and accessibility labels, and
// its tool tips as given and as drawn.
struct Shown {
  std::vector<std::string> texts;
  std::vector<std::pair<std::string, std::string>> toolTips;
};

void collect(const std::shared_ptr<NSView>& view, Shown& shown)
{
  if (!view || view->isHidden())
    return;
  if (const auto field = std::dynamic_pointer_cast<NSTextField>(view))
    shown.texts.push_back(field->stringValue());
  else if (const auto button = std::dynamic_pointer_cast<NSButton>(view))
    shown.texts.push_back(button->title());
  if (const auto label = view->accessibilityLabel())
    shown.texts.push_back(*label);
  if (const auto& tip = view->toolTip())
    shown.toolTips.emplace_back(*tip, ShownTexts::drawnToolTip(*view));
  for (const auto& subview : view->subviews())
    collect(subview, shown);
}

Shown shownIn(const std::shared_ptr<NSView>& root)
{
  Shown shown;
  collect(root, shown);
  return shown;
}

bool holds(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// The place shows the text as written somewhere, nothing of it escaped, and every tool
// tip that holds it is drawn as given.
void expectShownAsWritten(const std::string& place, const Shown& shown, const std::string& text)
{
  SCOPED_TRACE(place + ": " + text);
  EXPECT_TRUE(std::any_of(shown.texts.begin(), shown.texts.end(), [&](const auto& each) { return holds(each, text); }))
      << "shown as written";
  for (const auto& each : shown.texts)
    for (const char* escaped : {"&amp;", "&lt;", "&gt;", "&quot;", "&#"}) {
      EXPECT_FALSE(holds(each, escaped)) << "an escaped text: " << each;
    }
  for (const auto& [given, drawn] : shown.toolTips) {
    if (holds(given, text)) {
      EXPECT_EQ(drawn, given) << "a tool tip drawn otherwise than given";
    }
  }
}

} // namespace

TEST(BookTitlesRun, TitlesAndAuthorsAreShownAsWrittenWhereverTheBooksAppear)
{
  RecordingNotificationCenter::shared().reset();
  Robin robin({records[0].id, records[1].id}, giveTitles);
  auto& center = RecordingNotificationCenter::shared();
  advance(2.0);

  for (const auto& record : records) {
    SCOPED_TRACE(record.id);
    const auto book = Robin::book(record.id);
    ASSERT_EQ(book->getTitle(), record.title) << "the library's record";
    ASSERT_EQ(book->getAuthor(), record.author);

    // The download's notification names the book.
    const auto posted = center.postedNotifications();
    EXPECT_TRUE(std::any_of(posted.begin(), posted.end(), [&](const auto& each) {
      return each.body == std::string("\u201c") + record.title + "\u201d was successfully downloaded.";
    })) << "the download's notification";

    // The search's results on titles.
    Robin::submit(record.searchTerm);
    ASSERT_TRUE(waitFor([] {
      return Robin::page()->currentSubViewController().get() == &Robin::search()->resultsContainerViewController() &&
             Robin::page()->overlayView()->isHidden();
    }));
    advance(1.0);
    const auto results = shownIn(Robin::search()->titleResultsViewController().view());
    expectShownAsWritten("the search's results", results, record.title);
  }

  // The library's shelf of all books, its cards and their information panel.
  Robin::model()->selectedTab = Tab::myLibrary;
  advance(2.5);
  const auto window = NSApp->windows().front();
  const auto shelf = shownIn(window->contentView());
  auto opener = make<BasicButton>(NSRect{10, 10, 80, 30});
  window->contentView()->addSubview(opener);
  for (const auto& record : records) {
    SCOPED_TRACE(record.id);
    expectShownAsWritten("the library's cards", shelf, record.title);
    Robin::library()->showBookDetails(Robin::book(record.id), opener);
    advance(1.5);
    const auto panel = Robin::library()->containerCoordinator->viewPanelViewController;
    ASSERT_TRUE(panel);
    const auto information = shownIn(panel->view());
    expectShownAsWritten("the book's information", information, record.title);
    expectShownAsWritten("the book's information", information, record.author);
  }

  // Each book in a reader of its own tab: the window's title as the desktop is given it,
  // the contents' header and its tool tips.
  for (const auto& record : records) {
    SCOPED_TRACE(record.id);
    WindowController::shared()->internalOpenBook(Robin::book(record.id), nullptr, std::nullopt, std::nullopt,
                                                 std::nullopt, false);
    ASSERT_TRUE(waitFor([&] { return WindowController::shared()->bookViewControllerForBookID(record.id) != nullptr; }));
    advance(3.0);
    const auto reader = WindowController::shared()->bookViewControllerForBookID(record.id);
    const auto readerWindow = reader->view()->window();
    ASSERT_TRUE(readerWindow);
    EXPECT_EQ(readerWindow->title(), record.title);
    EXPECT_EQ(ShownTexts::desktopTitle(*readerWindow), record.title) << "the window's or its tab frame's title";
    const auto contents = shownIn(reader->view());
    expectShownAsWritten("the reader", contents, record.title);
    expectShownAsWritten("the reader", contents, record.author);
  }
  robin.harness.quit();
}

} // namespace book_titles_run_tests
