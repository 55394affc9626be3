// The kit's controls as a screen reader reads them on a Linux desktop: the demo of
// screens/AccessibleDemo.cpp on a virtual display, read over AT-SPI through Qt's
// accessibility bridge. Skipped where Xvfb cannot start.
#include "support/atspi/ScreenReader.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

// This file's own names, apart from those of the sources a unity build merges with it.
namespace screen_reader_tests {

namespace {

QStringList actionsOf(const QJsonObject& node)
{
  QStringList actions;
  for (const auto& action : node["actions"].toArray())
    actions << action.toString();
  return actions;
}

TEST(ScreenReader, HearsTheKitsControlsTheirChangesAnnouncementsAndSheetsAndTheApplicationQuitsCleanly)
{
  VirtualDisplay display;
  if (!display.running())
    GTEST_SKIP() << "No virtual display: " << display.problem();
  const QStringList steps{
      "dump",                                 // 0
      "send key covers space",                // 1
      "send key size right",                  // 2
      "send key books down",                  // 3
      "send key contents down",               // 4
      "send key contents right",              // 5
      "send focus title",                     // 6
      "send focus books",                     // 7
      "send announce Download finished",      // 8
      "await object:children-changed:remove", // 9
      "send sheet",                           // 10
      "dump",                                 // 11
      "send quit",                            // 12: what the Quit item sends
      "wait-exit",                            // 13
  };
  const auto run = readAsScreenReader(display, LEXISHELF_SOURCE_DIR, steps, {LEXISHELF_ACCESSIBLE_DEMO}, "ready");
  ASSERT_TRUE(run.problem.empty()) << run.problem;
  ASSERT_TRUE(run.result["error"].isNull()) << run.result["error"].toString().toStdString();

  const QJsonObject tree = run.step(0)["tree"].toObject();
  struct Control {
    const char* role;
    const char* name;
    const char* description;
    std::set<std::string> states; // among others
    double value;                 // -1: no value interface
    QStringList actions;
    const char* text;             // nullptr: no text interface
    QJsonObject attributes;
  };
  const Control controls[] = {
      {"heading", "Library", "", {"showing"}, -1, {}, "Library", {{"level", "1"}}},
      {"push button", "Open", "Opens the selected book", {"focusable", "enabled"}, -1, {"Press", "SetFocus"}, nullptr, {}},
      {"check box", "Show covers", "", {"focusable"}, -1, {"Press", "SetFocus"}, nullptr, {}},
      {"radio button", "List", "", {"checked"}, -1, {"Press", "SetFocus"}, nullptr, {}},
      {"push button", "Details", "", {"expandable", "expanded"}, -1, {"Press", "SetFocus"}, nullptr, {}},
      {"combo box", "Font", "", {"focusable"}, -1, {"Press", "SetFocus"}, "Palatino", {}},
      {"text", "Title", "", {"editable", "focusable"}, -1, {"SetFocus"}, "Middlemarch",
       {{"placeholder-text", "Book title"}}},
      {"text", "Search", "", {"editable", "focusable"}, -1, {"SetFocus"}, "", {{"placeholder-text", "Title or author"}}},
      // Qt's bridge adds stepping to whatever has a value.
      {"slider", "Text size", "", {"focusable"}, 16, {"SetFocus", "Increase", "Decrease"}, nullptr, {}},
      {"progress bar", "Download", "", {"showing"}, 40, {"Increase", "Decrease"}, nullptr, {}},
      {"table", "Books", "", {"focusable"}, -1, {"SetFocus"}, nullptr, {}},
      {"table row", "Persuasion", "", {"selectable"}, -1, {}, nullptr, {{"posinset", "2"}, {"setsize", "3"}}},
      {"tree", "Contents", "", {"focusable"}, -1, {"SetFocus"}, nullptr, {}},
      {"tree item", "Book One", "", {"expandable", "selectable"}, -1, {"Toggle"}, nullptr,
       {{"level", "1"}, {"posinset", "1"}, {"setsize", "2"}}},
  };
  for (const auto& c : controls) {
    SCOPED_TRACE(std::string(c.role) + " " + c.name);
    const auto node = findNamed(tree, c.role, c.name);
    ASSERT_FALSE(node.isEmpty()) << QJsonDocument(tree).toJson().toStdString();
    EXPECT_EQ(node["description"].toString().toStdString(), c.description);
    const auto states = statesOf(node);
    for (const auto& state : c.states)
      EXPECT_TRUE(states.count(state)) << state;
    if (c.value >= 0) {
      EXPECT_EQ(node["value"].toObject()["current"].toDouble(), c.value);
    } else {
      EXPECT_FALSE(node.contains("value"));
    }
    EXPECT_EQ(actionsOf(node), c.actions);
    if (c.text) {
      EXPECT_EQ(node["text"].toString().toStdString(), c.text);
    }
    EXPECT_EQ(node["attributes"].toObject(), c.attributes);
  }
  const auto slider = findNamed(tree, "slider", "Text size")["value"].toObject();
  EXPECT_EQ(slider["minimum"].toDouble(), 10);
  EXPECT_EQ(slider["maximum"].toDouble(), 30);
  const auto books = findNamed(tree, "table", "Books");
  EXPECT_EQ(books["table"].toObject()["rows"].toInt(), 3);
  EXPECT_EQ(findNamed(tree, "table row", "Villette")["index"].toInt(), 2);

  // Each change made with a key is heard as the event readers speak.
  EXPECT_TRUE(hasLine(heardLines(run.events(1)), "object:state-changed:checked check box \"Show covers\" 1"))
      << ::testing::PrintToString(heardLines(run.events(1)));
  EXPECT_TRUE(hasLine(heardLines(run.events(2)), "object:property-change:accessible-value slider \"Text size\" 0"))
      << ::testing::PrintToString(heardLines(run.events(2)));
  const auto table = heardLines(run.events(3));
  EXPECT_TRUE(hasLine(table, "object:state-changed:selected table row \"Middlemarch\" 1"))
      << ::testing::PrintToString(table);
  EXPECT_TRUE(hasLine(table, "object:active-descendant-changed table \"Books\" 0")) << ::testing::PrintToString(table);
  EXPECT_TRUE(hasLine(table, "focus: table row \"Middlemarch\" 0")) << ::testing::PrintToString(table);
  EXPECT_TRUE(hasLine(heardLines(run.events(4)), "focus: tree item \"Book One\" 0"))
      << ::testing::PrintToString(heardLines(run.events(4)));
  EXPECT_TRUE(hasLine(heardLines(run.events(5)), "object:state-changed:expanded tree item \"Book One\" 1"))
      << ::testing::PrintToString(heardLines(run.events(5)));

  // A field is focused as itself, and its line edit's preparation goes unheard: a
  // reader that hears text change first takes it for the focus and never reads the
  // field's name.
  const auto field = heardLines(run.events(6));
  ASSERT_FALSE(field.empty());
  EXPECT_TRUE(hasLine(field, "focus: text \"Title\" 0")) << ::testing::PrintToString(field);
  for (const auto& line : field)
    EXPECT_TRUE(line.rfind("object:text", 0) != 0) << ::testing::PrintToString(field);

  // Back in the table, the focus is its selected row's, which holds the focused state.
  const auto back = heardLines(run.events(7));
  EXPECT_TRUE(hasLine(back, "focus: table row \"Middlemarch\" 0")) << ::testing::PrintToString(back);
  EXPECT_FALSE(hasLine(back, "focus: table \"Books\" 0")) << ::testing::PrintToString(back);

  // An announcement is a notification shown once, then gone.
  std::vector<std::string> shown;
  for (const auto& line : heardLines(run.events(8)))
    if (line.rfind("object:state-changed:showing notification", 0) == 0)
      shown.push_back(line);
  EXPECT_EQ(shown, std::vector<std::string>{"object:state-changed:showing notification \"Download finished\" 1"});
  const QJsonObject later = run.step(11)["tree"].toObject();
  for (const char* role : {"notification", "alert"})
    EXPECT_TRUE(findNode(later, [&](const QJsonObject& node) { return node["role"] == role; }).isEmpty())
        << "the announcement leaves nothing behind: " << role;

  // A sheet is a dialog named by its title, its message as its description.
  EXPECT_TRUE(hasLine(heardLines(run.events(10)), "window:activate dialog \"Remove this book?\" 0"))
      << ::testing::PrintToString(heardLines(run.events(10)));
  const auto sheet = findNamed(later, "dialog", "Remove this book?");
  ASSERT_FALSE(sheet.isEmpty());
  EXPECT_EQ(sheet["description"].toString(), "Its highlights and notes stay in your library.");

  // Quitting with the bridge on ends cleanly.
  EXPECT_EQ(run.result["exit"].toInt(-1), 0)
      << "its last error output: " << QJsonDocument(run.result["log"].toArray()).toJson().toStdString();
  const auto warnings = run.result["warnings"].toArray();
  EXPECT_TRUE(warnings.isEmpty()) << QJsonDocument(warnings).toJson().toStdString();
}

} // namespace

}  // namespace screen_reader_tests
