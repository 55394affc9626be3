#include "KitTestSupport.h"

#include "platform/appkit/controls/NSButtonCell.h"
#include "platform/appkit/controls/NSSearchField.h"
#include "platform/appkit/graphics/NSColor.h"
#include "platform/appkit/graphics/NSPlatformSettings.h"
#include "platform/appkit/testing/FrameCapture.h"
#include "platform/appkit/testing/TestEvents.h"
#include "platform/appkit/views/NSMenuItem.h"
#include "platform/appkit/views/detail/ViewWidget.h"
#include "platform/foundation/MainScheduler.h"
#include "platform/foundation/UserDefaults.h"

#include <QAction>
#include <QMenu>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

using Calls = std::vector<std::string>;

class SearchRecorder : public NSSearchFieldDelegate, public NSObject {
public:
  void searchFieldDidStartSearching(NSSearchField& field) override { calls.push_back("start " + field.stringValue()); }
  void searchFieldDidEndSearching(NSSearchField& field) override { calls.push_back("end " + field.stringValue()); }
  bool control(NSControl&, NSText&, const std::string& command) override { return command == handled; }
  Calls calls;
  std::string handled;
};

struct SearchFieldFixture : ::testing::Test {
  void SetUp() override
  {
    NSPlatformSettings::shared().setSystemFontFamily("DejaVu Sans");
    window = makeTestWindow();
    window->makeKeyAndOrderFront({});
    field = make<NSSearchField>(NSRect{20, 200, 240, 24});
    window->contentView()->addSubview(field);
    recorder = make<SearchRecorder>();
    field->setDelegate(recorder);
    field->setTarget(recorder);
    field->setAction(std::string("search:"));
    recorder->addAction("search:", [this](const std::any&) { recorder->calls.push_back("search " + field->stringValue()); });
  }

  void type(const std::string& text)
  {
    for (char c : text)
      TestEvents::keyDown(*window, 0, {}, false, std::string(1, c));
  }

  // A click at the middle of one of the cell's rectangles.
  void clickAt(NSRect rect) { TestEvents::click(*field, {rect.midX(), rect.midY()}); }

  std::shared_ptr<NSWindow> window;
  std::shared_ptr<NSSearchField> field;
  std::shared_ptr<SearchRecorder> recorder;
};

TEST_F(SearchFieldFixture, SearchesGoOutImmediatelyAfterAPauseOrOnlyOnReturn)
{
  window->makeFirstResponder(field);
  field->setSendsSearchStringImmediately(true);
  type("ab");
  EXPECT_EQ(recorder->calls, (Calls{"start a", "search a", "search ab"}));

  recorder->calls.clear();
  field->setSendsSearchStringImmediately(false);
  type("c");
  VirtualScheduler::current().advance(0.3);
  type("d");
  VirtualScheduler::current().advance(0.49);
  EXPECT_TRUE(recorder->calls.empty()) << "each change restarts the pause";
  VirtualScheduler::current().advance(0.02);
  EXPECT_EQ(recorder->calls, (Calls{"search abcd"}));

  recorder->calls.clear();
  field->setSendsWholeSearchString(true);
  type("e");
  VirtualScheduler::current().advance(2);
  EXPECT_TRUE(recorder->calls.empty());
  TestEvents::pressKey(*window, NSKeyCode::returnKey);
  EXPECT_EQ(recorder->calls, (Calls{"search abcde"}));

  recorder->calls.clear();
  field->setStringValue("by code");
  VirtualScheduler::current().advance(2);
  EXPECT_TRUE(recorder->calls.empty()) << "text set by code sends nothing";
}

TEST_F(SearchFieldFixture, ReturnSendsOnceAndCancelsThePendingSearch)
{
  window->makeFirstResponder(field);
  type("x");
  TestEvents::pressKey(*window, NSKeyCode::returnKey);
  VirtualScheduler::current().advance(2);
  EXPECT_EQ(recorder->calls, (Calls{"start x", "search x"}));
  EXPECT_EQ(window->firstResponder(), field);
}

TEST_F(SearchFieldFixture, ReturnKeepsRecentSearchesNewestFirstWithoutDuplicatesUpToTheMaximum)
{
  field->setMaximumRecents(3);
  window->makeFirstResponder(field);
  for (const std::string search : {"alpha", "beta", "alpha", "gamma", "delta"}) {
    field->setStringValue(search);
    TestEvents::pressKey(*window, NSKeyCode::returnKey);
  }
  EXPECT_EQ(field->recentSearches(), (Calls{"delta", "gamma", "alpha"}));
  field->setStringValue("");
  TestEvents::pressKey(*window, NSKeyCode::returnKey);
  EXPECT_EQ(field->recentSearches(), (Calls{"delta", "gamma", "alpha"})) << "an empty search is not kept";
  field->setMaximumRecents(1);
  EXPECT_EQ(field->recentSearches(), (Calls{"delta"}));
}

TEST_F(SearchFieldFixture, FieldsWithOneAutosaveNameShareTheirRecentsThroughTheDefaults)
{
  auto other = make<NSSearchField>(NSRect{20, 100, 240, 24});
  window->contentView()->addSubview(other);
  field->setRecentsAutosaveName(std::string("LibraryToolbarSearch"));
  other->setRecentsAutosaveName(std::string("LibraryToolbarSearch"));
  window->makeFirstResponder(field);
  field->setStringValue("tolkien");
  TestEvents::pressKey(*window, NSKeyCode::returnKey);
  EXPECT_EQ(other->recentSearches(), (Calls{"tolkien"}));
  const auto stored = UserDefaults::standard().object("NSSearchFieldRecents LibraryToolbarSearch");
  ASSERT_TRUE(stored);
  EXPECT_EQ(*stored, DefaultsValue(DefaultsValue::Array{DefaultsValue("tolkien")}));

  auto unnamed = make<NSSearchField>();
  EXPECT_TRUE(unnamed->recentSearches().empty());
}

TEST_F(SearchFieldFixture, TheCancelButtonClearsAndSendsAndItsCellMayBePointedElsewhere)
{
  window->makeFirstResponder(field);
  type("q");
  VirtualScheduler::current().advance(1);
  recorder->calls.clear();
  auto cell = field->searchFieldCell();
  clickAt(cell->cancelButtonRect(field->bounds()));
  EXPECT_EQ(field->stringValue(), "");
  EXPECT_EQ(recorder->calls, (Calls{"end ", "search "}));

  // With no text the cancel button is not there: a click there is a click in the text.
  recorder->calls.clear();
  clickAt(cell->cancelButtonRect(field->bounds()));
  EXPECT_TRUE(recorder->calls.empty());

  // Pointed elsewhere, the buttons send their own actions.
  auto box = make<SearchRecorder>();
  box->addAction("clickCancelButton", [&](const std::any&) { box->calls.push_back("cancel"); });
  box->addAction("clickSearchButton", [&](const std::any&) { box->calls.push_back("magnifier"); });
  cell->cancelButtonCell()->setTarget(box);
  cell->cancelButtonCell()->setAction(std::string("clickCancelButton"));
  cell->searchButtonCell()->setTarget(box);
  cell->searchButtonCell()->setAction(std::string("clickSearchButton"));
  field->setStringValue("kept");
  clickAt(cell->cancelButtonRect(field->bounds()));
  clickAt(cell->searchButtonRect(field->bounds()));
  EXPECT_EQ(box->calls, (Calls{"cancel", "magnifier"}));
  EXPECT_EQ(field->stringValue(), "kept");
}

TEST_F(SearchFieldFixture, TheTextAndTheEditorStayBetweenTheButtons)
{
  auto cell = field->searchFieldCell();
  const NSRect bounds = field->bounds();
  const NSRect text = cell->searchTextRect(bounds);
  EXPECT_GE(text.minX(), cell->searchButtonRect(bounds).maxX());
  EXPECT_LE(text.maxX(), cell->cancelButtonRect(bounds).minX());
  window->makeFirstResponder(field);
  ASSERT_TRUE(field->currentEditor());
  const NSRect editor = field->currentEditor()->frame();
  EXPECT_GE(editor.minX(), cell->searchButtonRect(bounds).maxX() - 2);
  EXPECT_LE(editor.maxX(), cell->cancelButtonRect(bounds).minX() + 2);
}

std::vector<std::shared_ptr<NSMenuItem>> standardTemplate()
{
  auto item = [](std::string title, long tag) {
    auto made = std::make_shared<NSMenuItem>(std::move(title), std::string());
    made->setTag(tag);
    return made;
  };
  return {item("Recent Searches", NSSearchFieldRecentsTitleMenuItemTag), item("", NSSearchFieldRecentsMenuItemTag),
          item("Clear Recents", NSSearchFieldClearRecentsMenuItemTag),
          item("No Recent Searches", NSSearchFieldNoRecentsMenuItemTag)};
}

Calls titles(const std::vector<std::shared_ptr<NSMenuItem>>& items)
{
  Calls result;
  for (const auto& item : items)
    result.push_back(item->title());
  return result;
}

TEST_F(SearchFieldFixture, TheSearchMenuFillsTheTemplateWithTheRecents)
{
  field->setSearchMenuTemplate(standardTemplate());
  EXPECT_EQ(titles(field->searchMenuItems()), (Calls{"No Recent Searches"}));
  field->setRecentSearches({"dune", "emma"});
  const auto items = field->searchMenuItems();
  EXPECT_EQ(titles(items), (Calls{"Recent Searches", "dune", "emma", "Clear Recents"}));

  field->chooseSearchMenuItem(*items[2]);
  EXPECT_EQ(field->stringValue(), "emma");
  EXPECT_EQ(recorder->calls, (Calls{"start emma", "search emma"}));
  EXPECT_EQ(field->recentSearches(), (Calls{"emma", "dune"}));
  field->chooseSearchMenuItem(*items[3]);
  EXPECT_TRUE(field->recentSearches().empty());
}

TEST_F(SearchFieldFixture, TheMagnifierOpensTheMenuAndItsItemsAct)
{
  field->setSearchMenuTemplate(standardTemplate());
  field->setRecentSearches({"dune"});
  clickAt(field->searchFieldCell()->searchButtonRect(field->bounds()));
  auto* menu = field->widget().findChild<QMenu*>();
  ASSERT_TRUE(menu);
  const auto actions = menu->actions();
  ASSERT_EQ(actions.size(), 3);
  EXPECT_EQ(actions[0]->text(), "Recent Searches");
  EXPECT_FALSE(actions[0]->isEnabled()) << "the title is not a choice";
  actions[1]->trigger();
  EXPECT_EQ(field->stringValue(), "dune");
  EXPECT_EQ(recorder->calls, (Calls{"start dune", "search dune"}));
  menu->close();
}

TEST_F(SearchFieldFixture, DrawsTheMagnifierAlwaysAndTheCancelButtonWithText)
{
  field->setPlaceholderString(std::string("Search"));
  const auto dir = std::filesystem::path(LEXISHELF_TEST_OUTPUT_DIR);
  std::filesystem::create_directories(dir);
  auto inked = [&](NSRect rect) {
    const auto frame = FrameCapture::of(*field);
    int count = 0;
    // Unflipped: the widget's rows run from the top.
    for (int y = int(field->bounds().height() - rect.maxY()); y < int(field->bounds().height() - rect.minY()); ++y)
      for (int x = int(rect.minX()); x < int(rect.maxX()); ++x)
        if (frame.pixel(x, y).red < 0.7)
          ++count;
    return count;
  };
  auto cell = field->searchFieldCell();
  EXPECT_GT(inked(cell->searchButtonRect(field->bounds())), 5);
  EXPECT_EQ(inked(cell->cancelButtonRect(field->bounds())), 0);
  field->setStringValue("found");
  EXPECT_TRUE(FrameCapture::of(*field).savePNG((dir / "search-field.png").c_str()));
  EXPECT_GT(inked(cell->cancelButtonRect(field->bounds())), 5);
}

} // namespace
