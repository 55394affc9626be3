// The application's own screens as a screen reader reads them on a Linux desktop: the
// real binary on a virtual display, read over AT-SPI while keys are pressed as a
// person presses them. Skipped where Xvfb cannot start.
#include "support/atspi/ApplicationReading.h"

#include <gtest/gtest.h>

namespace {

void expectReadToTheEnd(const ScreenReaderRun& reading)
{
  ASSERT_TRUE(reading.problem.empty()) << reading.problem;
  ASSERT_TRUE(reading.result["error"].isNull())
      << reading.result["error"].toString().toStdString() << "\n"
      << QJsonDocument(reading.result["log"].toArray()).toJson().toStdString();
  EXPECT_EQ(reading.result["exit"].toInt(-1), 0)
      << "its last error output: " << QJsonDocument(reading.result["log"].toArray()).toJson().toStdString();
}

std::string lines(const std::vector<std::string>& heard) { return ::testing::PrintToString(heard); }

TEST(ScreenReaderOnTheApplication, HearsTheLibraryGridItsSearchFieldAndTheQuitQuestion)
{
  VirtualDisplay display;
  if (!display.running())
    GTEST_SKIP() << "No virtual display: " << display.problem();
  const QString field = "Search by ISBN, title, author or publisher...";
  auto steps = signInSteps();                          // 0-2
  steps << "dump"                                      // 3
        << "press Search"                              // 4
        << "focus " + field                            // 5
        // Typed: the field's change and the search's announcement, however late.
        << "type Chemistry until object:text-changed:insert text and "
           "object:state-changed:showing notification \"Showing " // 6
        << "dump"                                      // 7
        << "close-windows"                             // 8
        << "await window:activate"                     // 9
        << "dump"                                      // 10
        << "wait-gone Quit Lexishelf window opened"    // 11
        << "dump"                                      // 12
        << "press Yes" << "wait-exit";
  const auto reading = readApplication(display, LEXISHELF_SOURCE_DIR, steps);
  expectReadToTheEnd(reading);

  // The grid: each book's card and options, and no stop of the keyboard without a name.
  const auto library = findNamed(reading.step(3)["tree"].toObject(), "frame", "My Library");
  ASSERT_FALSE(library.isEmpty());
  const auto grid = findNamed(library, "list", "My Books (7)");
  ASSERT_FALSE(grid.isEmpty());
  EXPECT_FALSE(findNamed(grid, "push button", "Book options for: A Field Guide to Tidepools").isEmpty());
  EXPECT_FALSE(findNamed(grid, "panel", "Book card for A Field Guide to Tidepools").isEmpty());
  std::vector<std::string> nameless;
  collectNamelessStops(library, nameless);
  EXPECT_TRUE(nameless.empty()) << lines(nameless);

  // The field is focused as itself, named, with its text changes its own; the line
  // edit's preparation is not heard before the focus.
  const auto focusing = heardLines(reading.events(5));
  EXPECT_TRUE(hasLine(focusing, "focus: text \"" + field.toStdString() + "\" 0")) << lines(focusing);
  EXPECT_FALSE(hasLineStartingWith(focusing, "object:text-changed")) << lines(focusing);
  const auto typing = heardLines(reading.events(6));
  EXPECT_TRUE(hasLine(typing, "object:text-changed:insert text \"" + field.toStdString() + "\" 0")) << lines(typing);
  EXPECT_TRUE(hasLineStartingWith(typing, "object:state-changed:showing notification \"Showing "))
      << "the search's announcement: " << lines(typing);
  const auto node = findNamed(reading.step(7)["tree"].toObject(), "text", field);
  ASSERT_FALSE(node.isEmpty());
  EXPECT_EQ(node["text"].toString(), "Chemistry");
  EXPECT_EQ(node["attributes"].toObject()["placeholder-text"].toString(), field);

  // The question is a dialog named by its title, its question read as it opens; its
  // announcement is heard once and leaves nothing, so no dialog is counted twice.
  auto opening = heardLines(reading.events(8));
  const auto rest = heardLines(reading.events(9));
  opening.insert(opening.end(), rest.begin(), rest.end());
  EXPECT_TRUE(hasLine(opening, "window:activate dialog \"Quit Lexishelf\" 0")) << lines(opening);
  EXPECT_EQ(std::count(opening.begin(), opening.end(),
                       "object:state-changed:showing notification \"Quit Lexishelf window opened\" 1"),
            1)
      << lines(opening);
  const auto asking = reading.step(10)["tree"].toObject();
  const auto question = findNamed(asking, "dialog", "Quit Lexishelf");
  ASSERT_FALSE(question.isEmpty());
  EXPECT_EQ(question["description"].toString(), "Are you sure you want to quit?");
  EXPECT_TRUE(findNode(asking, [](const QJsonObject& each) { return each["role"] == "alert"; }).isEmpty());
  const auto after = reading.step(12)["tree"].toObject();
  EXPECT_TRUE(findNamed(after, "notification", "Quit Lexishelf window opened").isEmpty());
  EXPECT_FALSE(findNamed(after, "dialog", "Quit Lexishelf").isEmpty());
}

// The outline row whose entry is titled so.
QJsonObject rowTitled(const QJsonObject& tree, const QString& title)
{
  return findNode(tree, [&](const QJsonObject& node) {
    return node["role"] == "tree item" && !findNamed(node, "push button", title).isEmpty();
  });
}

TEST(ScreenReaderOnTheApplication, HearsTheTableOfContentsAsATreeWhoseEntriesTellTheirChanges)
{
  VirtualDisplay display;
  if (!display.running())
    GTEST_SKIP() << "No virtual display: " << display.problem();
  auto steps = signInSteps();                      // 0-2
  steps << openBookSteps()                         // 3-8
        // The panel hands the keyboard to its cover a moment after it opens.
        << "wait-focused Book cover for A Field Guide to Tidepools" // 9
        << "dump"                                  // 10
        << "focus Part One: Reading the Shore"     // 11
        << "key Up until focus:"                   // 12
        << "key space until object:state-changed:expanded" // 13
        << "key Down until focus:"                 // 14
        << "dump"                                  // 15
        << quitSteps();
  const auto reading = readApplication(display, LEXISHELF_SOURCE_DIR, steps);
  expectReadToTheEnd(reading);

  const auto contents = findNamed(reading.step(10)["tree"].toObject(), "tree", "Table of Contents");
  ASSERT_FALSE(contents.isEmpty());
  struct Entry {
    const char* title;
    const char* position;
  };
  for (const auto& entry : {Entry{"Part One: Reading the Shore", "1"}, Entry{"Part Two: The Residents", "2"},
                            Entry{"Glossary", "4"}}) {
    SCOPED_TRACE(entry.title);
    const auto row = rowTitled(contents, entry.title);
    ASSERT_FALSE(row.isEmpty()) << QJsonDocument(contents).toJson().toStdString();
    EXPECT_EQ(row["name"].toString(), entry.title) << "the row is named by its entry";
    const auto attributes = row["attributes"].toObject();
    EXPECT_EQ(attributes["level"].toString(), "1");
    EXPECT_EQ(attributes["posinset"].toString(), entry.position) << "its place: row 2 of 4";
    EXPECT_EQ(attributes["setsize"].toString(), "4");
  }

  // Up selects the first entry and focuses its disclosure, and the move is heard.
  const auto up = heardLines(reading.events(12));
  EXPECT_TRUE(hasLine(up, "focus: push button \"Chapter contents - Part One: Reading the Shore, collapsed\" 0"))
      << lines(up);
  // Space on it: its new name and its row's state are heard.
  const auto toggling = heardLines(reading.events(13));
  EXPECT_TRUE(hasLine(toggling, "object:property-change:accessible-name push button "
                                "\"Chapter contents - Part One: Reading the Shore, expanded\" 0"))
      << lines(toggling);
  EXPECT_TRUE(hasLine(toggling, "object:state-changed:expanded tree item \"Part One: Reading the Shore\" 1"))
      << lines(toggling);
  // Down moves the focus on, and the move is heard.
  const auto down = heardLines(reading.events(14));
  EXPECT_TRUE(hasLineStartingWith(down, "focus: push button")) << lines(down);

  const auto expanded = findNamed(reading.step(15)["tree"].toObject(), "tree", "Table of Contents");
  const auto chapter = findNode(expanded, [](const QJsonObject& node) {
    return node["role"] == "tree item" && node["attributes"].toObject()["level"] == "2";
  });
  EXPECT_FALSE(chapter.isEmpty()) << "the entry's chapters, a level down";
}

} // namespace
