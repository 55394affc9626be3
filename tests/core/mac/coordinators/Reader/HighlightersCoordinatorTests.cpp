#include "core/mac/coordinators/Reader/HighlightersCoordinator.h"

#include "core/mac/ui/UIKitScenes.h"
#include "core/shared/dependencies/UserServiceClient.h"
#include "core/shared/viewmodels/BookViewModel.h"
#include "core/shared/viewmodels/HighlightEventsObserver.h"
#include "core/shared/viewmodels/HighlightItem.h"
#include "core/shared/viewmodels/ReaderFixtures.h"
#include "core/shared/viewmodels/ReaderViewModel.h"
#include "platform/appkit/graphics/NSColor.h"
#include "platform/appkit/testing/ModalScripts.h"
#include "platform/dependencies/WithDependencies.h"
#include "platform/lexivane/accounts/LexivaneUserService.h"
#include "platform/lexivane/books/JQBook.h"
#include "platform/lexivane/books/JQHighlightCollection.h"
#include "platform/lexivane/books/JQHighlighter.h"
#include "support/RecordingAnalyticsLogger.h"
#include "support/lexivane/ViewerDriver.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

const std::filesystem::path tidepools = LEXISHELF_RESOURCES_DIR "/demo-service/books/9780000000019.epub";

TEST(HighlighterColors, TheTableByValueAndTheWordOfALightHexText)
{
  struct Case {
    int value;
    const char* name;
    const char* word;
    const char* light;
    const char* dark;
  };
  const Case cases[] = {
      {0, "Peachy Pink", "Pink", "#ffa0ea", "#ce3eae"},
      {1, "Mellow Yellow", "Yellow", "#f4ed75", "#837900"},
      {2, "Groovy Green", "Green", "#a1ec80", "#338D0C"},
      {6, "Outrageous Orange", "Orange", "#ffc766", "#A96802"},
      {8, "Brave Blue", "Dark Blue", "#8ac6ff", "#2372bc"},
      {9, "Handsome Hazel", "Brown", "#e5be8b", "#9a713c"},
      {10, "Need Clarification", "Pink", "#ffa0ea", "#ce3eae"},
      {-1, "Need Clarification", "Pink", "#ffa0ea", "#ce3eae"},
  };
  for (const auto& c : cases) {
    const JQHighlighterColorEnum color{c.value};
    EXPECT_EQ(HighlightersCoordinator::defaultHighlighterName(color), c.name) << c.value;
    EXPECT_EQ(HighlightersCoordinator::colorWord(color), c.word) << c.value;
    EXPECT_EQ(HighlightersCoordinator::lightHex(color), c.light) << c.value;
    EXPECT_EQ(HighlightersCoordinator::darkHex(color), c.dark) << c.value;
  }
  const auto dark = HighlightersCoordinator::darkColor(JQHighlighterColorEnum{6})->cgColor();
  EXPECT_NEAR(dark.red, 0xA9 / 255.0, 1e-3);
  EXPECT_NEAR(dark.green, 0x68 / 255.0, 1e-3);
  EXPECT_NEAR(dark.blue, 0x02 / 255.0, 1e-3);

  const std::pair<const char*, const char*> words[] = {
      {"#ffa0ea", "Pink"}, {"#aca6ff", "Purple"}, {"#47e6b4", "Teal"}, {"#e5be8b", "Brown"},
      {"#FFA0EA", "Yellow"}, {"", "Yellow"}, {"#ce3eae", "Yellow"}, {"ffa0ea", "Yellow"},
  };
  for (const auto& [hex, word] : words)
    EXPECT_EQ(HighlightersCoordinator::colorWord(std::string(hex)), word) << hex;
}

// A highlighter that writes down what is sent to it.
class RecordingHighlighter : public JQHighlighter {
public:
  RecordingHighlighter(std::string label, bool shared)
      : JQHighlighter({.guid = "r", .label = std::move(label), .shared = shared}, {})
  {
  }
  void setLabel(const std::string& label) override { calls.push_back("label " + label); }
  void setColor(JQHighlighterColorEnum color) override { calls.push_back("color " + std::to_string(int(color))); }
  void setShared(bool shared) override { calls.push_back(std::string("shared ") + (shared ? "on" : "off")); }
  void mergeInto(const std::shared_ptr<JQHighlighter>& target) override { calls.push_back("merge " + target->getGUID()); }
  void deleteHighlighter() override { calls.push_back("delete"); }
  std::vector<std::string> calls;
};

TEST(HighlightersCoordinator, SavesNewEditedAndDeletedHighlightersWithTheirEvents)
{
  auto& analytics = RecordingAnalyticsLogger::installed();
  std::vector<std::string> created;
  auto coordinator = withDependencies(
      [&](DependencyValues& values) {
        UserServiceClient service;
        service.createHighlighter = [&](const std::string& name, JQHighlighterColorEnum color, bool shared) {
          created.push_back(name + " " + std::to_string(int(color)) + (shared ? " shared" : ""));
        };
        setUserService(values, service);
      },
      [] { return std::make_shared<HighlightersCoordinator>(nullptr, nullptr, nullptr, "978-1"); });
  coordinator->setHighlighterCount(3);
  coordinator->saveNewHighlighter(JQHighlighterColorEnum{3}, "Chapter words", true);
  EXPECT_EQ(created, std::vector<std::string>{"Chapter words 3 shared"});
  EXPECT_EQ(analytics.events,
            std::vector<std::string>{"highlighter_add color=Baby Blue number_of_highlighters=3 zpid=978-1"})
      << "the colour's default name, not the typed one";

  analytics.events.clear();
  auto highlighter = std::make_shared<RecordingHighlighter>("Old", false);
  coordinator->saveEditedHighlighter(highlighter, JQHighlighterColorEnum{1}, "Old", false);
  EXPECT_EQ(highlighter->calls, std::vector<std::string>{"color 1"}) << "the colour always, nothing unchanged";
  EXPECT_TRUE(analytics.events.empty());
  highlighter->calls.clear();
  coordinator->saveEditedHighlighter(highlighter, JQHighlighterColorEnum{4}, "New", true);
  EXPECT_EQ(highlighter->calls, (std::vector<std::string>{"color 4", "label New", "shared on"}));
  EXPECT_EQ(analytics.events, std::vector<std::string>{"highlighter_edit_name name=New zpid=978-1"});

  analytics.events.clear();
  highlighter->calls.clear();
  coordinator->deleteHighlighter(highlighter, nullptr);
  coordinator->deleteHighlighter(highlighter, std::make_shared<RecordingHighlighter>("Target", false));
  EXPECT_EQ(highlighter->calls, (std::vector<std::string>{"delete", "merge r"}));
  EXPECT_EQ(analytics.events, (std::vector<std::string>{"highlighter_manage_delete", "highlighter_manage_delete"}));
}

// A side-loaded book open in a real viewer, with the account's highlighters and a
// reader view model storing its settings.
struct OpenBook {
  OpenBook()
  {
    registerUIKitScenes();
    book = std::static_pointer_cast<JQBook>(framework.sideLoad(tidepools, "tidepools.epub"));
    driver.emplace(book);
    driver->show();
    reader = ReaderViewModel::make(std::make_shared<BookViewModel>(book), driver->viewerPointer(), nullptr);
    LexivaneUserService().observeHighlighters().subscribe([&](const auto& list) { highlighters = list; }).dispose();
    observer = HighlightEventsObserver::make(book, {});
    observer->highlights().subscribe([this](const auto& latest) { collection = latest; }).disposed(bag);
    driver->settle();
  }

  // A new highlight with a note; the item over the latest collection.
  std::shared_ptr<HighlightItem> highlight(std::int64_t start, const std::string& text, const std::string& note)
  {
    const auto here = driver->location().value_or(JQBookLocation());
    const auto location = [&](std::int64_t offset) {
      return JQBookLocation(book->id(), here.spineIndex(), here.idref(), offset);
    };
    const auto id = book->addHighlight(JQBookTextRange(location(start), location(start + 4), 0), text,
                                       highlighters.at(0));
    if (!id)
      throw std::runtime_error("no highlight made");
    driver->settle();
    if (!note.empty())
      collection->setNoteText(JQHighlightToken(*id), note);
    driver->settle();
    return std::make_shared<HighlightItem>(JQHighlightToken(*id), book, collection);
  }
  bool stillThere(std::int32_t id) const
  {
    const auto tokens = collection->tokens();
    return std::any_of(tokens.begin(), tokens.end(), [&](const auto& token) { return token.id() == id; });
  }

  AccountStorage storage;
  ViewerBookFixture framework;
  std::shared_ptr<JQBook> book;
  std::optional<ViewerDriver> driver;
  std::shared_ptr<ReaderViewModel> reader;
  std::vector<std::shared_ptr<JQHighlighter>> highlighters;
  std::shared_ptr<HighlightEventsObserver> observer;
  std::shared_ptr<JQHighlightCollection> collection;
  DisposeBag bag;
};

TEST(HighlightersCoordinator, FastHighlightingFollowsTheStoredSettingAndTheToggleSkipsSideLoadedBooks)
{
  OpenBook open;
  {
    const auto coordinator =
        std::make_shared<HighlightersCoordinator>(open.driver->viewerPointer(), open.reader, nullptr, open.book->id());
    EXPECT_FALSE(coordinator->highlightsAllowed()) << "a side-loaded book";
    coordinator->start();
    EXPECT_FALSE(coordinator->isFastHighlightingOn()) << "nothing stored";
    coordinator->toggleFastHighlighting();
    EXPECT_FALSE(open.driver->viewer().fastHighlightMode());
    coordinator->setFastHighlighting(true); // as the manage tab's switch does
    EXPECT_TRUE(open.driver->viewer().fastHighlightMode());
    EXPECT_TRUE(coordinator->isFastHighlightingOn());
  }
  open.driver->viewer().setFastHighlightMode(false);
  // The next reader of the book starts from the stored setting.
  const auto again =
      std::make_shared<HighlightersCoordinator>(open.driver->viewerPointer(), open.reader, nullptr, open.book->id());
  again->start();
  EXPECT_TRUE(open.driver->viewer().fastHighlightMode());

  const auto withoutReader = std::make_shared<HighlightersCoordinator>(nullptr, nullptr, nullptr, "x");
  withoutReader->start();
  EXPECT_FALSE(withoutReader->highlightsAllowed());
  EXPECT_FALSE(withoutReader->isFastHighlightingOn());
}

TEST(HighlightersCoordinator, DeletingAHighlightAsksOnALaterTurnWhenItsNoteWouldBeLost)
{
  OpenBook open;
  auto& analytics = RecordingAnalyticsLogger::installed();
  const auto coordinator =
      std::make_shared<HighlightersCoordinator>(open.driver->viewerPointer(), open.reader, nullptr, "978-x");
  ModalScripts::setFailureReporter([](const std::string& message) { ADD_FAILURE() << message; });

  struct Case {
    const char* note;
    bool confirmIfNote;
    const char* answer; // none: no question may come
    bool deleted;
  };
  const Case cases[] = {
      {"", true, nullptr, true},
      {"kept", false, nullptr, true},
      {"  ", true, "Cancel", false},
      {"a note", true, "Cancel", false},
      {"a note", true, "Delete", true},
  };
  std::int64_t start = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string("note '") + c.note + "' " + (c.answer ? c.answer : "no question"));
    analytics.events.clear();
    const auto item = open.highlight(start += 10, "tide", c.note);
    const auto questionsBefore = ModalScripts::records().size();
    if (c.answer)
      ModalScripts::pressButton(c.answer);
    coordinator->deleteHighlight(item, c.confirmIfNote);
    EXPECT_TRUE(open.stillThere(item->id)) << "nothing before the next turn";
    open.driver->settle();
    EXPECT_EQ(ModalScripts::records().size() - questionsBefore, c.answer ? 1u : 0u);
    EXPECT_EQ(open.stillThere(item->id), !c.deleted);
    if (c.deleted)
      EXPECT_EQ(analytics.events,
                std::vector<std::string>{"highlight_delete length=4 sync_id=" + std::to_string(item->id) +
                                         " zpid=978-x"});
    else
      EXPECT_TRUE(analytics.events.empty());
  }
}

} // namespace
