// What Qt's accessibility tree says about each of the kit's controls, and the events
// it hears when keys or an assistive technology change them.
#include "KitTestSupport.h"

#include "platform/appkit/accessibility/detail/AccessibleBridge.h"
#include "platform/appkit/accessibility/detail/AccessibleEventFilter.h"
#include "platform/appkit/accessibility/detail/AtspiAdaptorExtension.h"
#include "platform/appkit/app/NSAlert.h"
#include "platform/appkit/controls/NSButton.h"
#include "platform/appkit/controls/NSOutlineView.h"
#include "platform/appkit/controls/NSPopUpButton.h"
#include "platform/appkit/controls/NSProgressIndicator.h"
#include "platform/appkit/controls/NSSlider.h"
#include "platform/appkit/controls/NSTableCellView.h"
#include "platform/appkit/controls/NSTableColumn.h"
#include "platform/appkit/controls/NSTableView.h"
#include "platform/appkit/controls/NSTextField.h"
#include "platform/appkit/testing/TestEvents.h"
#include "platform/appkit/views/NSViewController.h"
#include "platform/foundation/DispatchQueue.h"
#include "platform/foundation/MainScheduler.h"
#include "platform/appkit/controls/NSTableRowView.h"
#include "platform/appkit/views/NSPanel.h"
#include "platform/appkit/views/detail/ViewWidget.h"
#include "platform/appkit/views/detail/WindowHost.h"

#include <gtest/gtest.h>

#include <QAccessible>
#include <QLineEdit>

#include <string>
#include <vector>

namespace {

QAccessibleInterface* accessibleOf(NSView& view) { return QAccessible::queryAccessibleInterface(&view.widget()); }
QAccessibleInterface* accessibleOf(NSWindow& window) { return QAccessible::queryAccessibleInterface(&window.host()); }

std::shared_ptr<NSTableCellView> textCell(const std::string& text)
{
  auto cell = make<NSTableCellView>();
  auto label = NSTextField::labelWithString(text);
  cell->addSubview(label);
  cell->setTextField(label);
  return cell;
}

class Titles : public NSTableViewDataSource, public NSTableViewDelegate, public NSObject {
public:
  long numberOfRows(NSTableView&) override { return 3; }
  std::shared_ptr<NSView> tableView(NSTableView&, NSTableColumn*, long row) override
  {
    return textCell(std::vector<std::string>{"Middlemarch", "Persuasion", "Villette"}[std::size_t(row)]);
  }
};

class Entry : public NSObject {
public:
  Entry(std::string title, std::vector<std::shared_ptr<Entry>> children = {})
      : title(std::move(title)), children(std::move(children))
  {
  }
  std::string title;
  std::vector<std::shared_ptr<Entry>> children;
};

class Contents : public NSOutlineViewDataSource, public NSOutlineViewDelegate, public NSObject {
public:
  long outlineViewNumberOfChildrenOfItem(NSOutlineView&, const NSOutlineItem& item) override
  {
    return long(accessibleOf(item).size());
  }
  NSOutlineItem outlineViewChild(NSOutlineView&, long index, const NSOutlineItem& item) override
  {
    return accessibleOf(item)[std::size_t(index)];
  }
  bool outlineViewIsItemExpandable(NSOutlineView&, const NSOutlineItem& item) override
  {
    return !accessibleOf(item).empty();
  }
  std::shared_ptr<NSView> outlineView(NSOutlineView&, NSTableColumn*, const NSOutlineItem& item) override
  {
    return textCell(std::dynamic_pointer_cast<Entry>(item)->title);
  }
  const std::vector<std::shared_ptr<Entry>>& accessibleOf(const NSOutlineItem& item) const
  {
    auto entry = std::dynamic_pointer_cast<Entry>(item);
    return entry ? entry->children : roots;
  }
  std::vector<std::shared_ptr<Entry>> roots{
      std::make_shared<Entry>("Book One", std::vector<std::shared_ptr<Entry>>{std::make_shared<Entry>("Chapter 1")}),
      std::make_shared<Entry>("Book Two")};
};

struct Heard {
  Heard()
  {
    detail::AccessibleBridge::setEventObserver([this](QAccessibleEvent& event) {
      auto* target = event.accessibleInterface();
      events.push_back({event.type(), target ? target->text(QAccessible::Name).toStdString() : std::string()});
    });
  }
  ~Heard() { detail::AccessibleBridge::setEventObserver(nullptr); }
  struct Event {
    QAccessible::Event type;
    std::string name;
    bool operator==(const Event&) const = default;
  };
  std::vector<Event> events;
};

std::string stateText(const QAccessible::State& state)
{
  std::string text;
  auto add = [&](bool on, const char* name) {
    if (on)
      text += std::string(text.empty() ? "" : " ") + name;
  };
  add(state.checkable, "checkable");
  add(state.checked, "checked");
  add(state.editable, "editable");
  add(state.readOnly, "read-only");
  add(state.expandable, "expandable");
  add(state.expanded, "expanded");
  add(state.selectable, "selectable");
  add(state.selected, "selected");
  add(state.focused, "focused");
  return text;
}

struct Controls : ::testing::Test {
  void SetUp() override
  {
    window = makeTestWindow({600, 400});
    auto add = [&](std::shared_ptr<NSView> view, NSRect frame) {
      view->setFrame(frame);
      window->contentView()->addSubview(view);
    };
    heading = NSTextField::labelWithString("Library");
    heading->setAccessibilityRole("heading level 1");
    add(heading, {10, 370, 200, 20});
    open = make<NSButton>();
    open->setTitle("Open");
    open->setAccessibilityHelp("Opens the selected book");
    add(open, {10, 340, 80, 24});
    covers = make<NSButton>();
    covers->setButtonType(NSButtonType::switch_);
    covers->setTitle("Show covers");
    add(covers, {100, 340, 120, 24});
    grid = make<NSButton>();
    grid->setButtonType(NSButtonType::radio);
    grid->setTitle("Grid");
    add(grid, {230, 340, 80, 24});
    details = make<NSButton>();
    details->setTitle("Details");
    details->setAccessibilityRole(NSAccessibilityDisclosureTriangleRole);
    details->setState(NSControlStateValue::on);
    add(details, {320, 340, 80, 24});
    font = make<NSPopUpButton>();
    font->addItems({"Georgia", "Palatino"});
    font->selectItem(1);
    font->setAccessibilityLabel("Font");
    add(font, {10, 300, 150, 24});
    title = make<NSTextField>();
    title->setStringValue("Middlemarch");
    title->setPlaceholderString("Book title");
    title->setAccessibilityLabel("Title");
    add(title, {170, 300, 200, 22});
    size = make<NSSlider>();
    size->setMinValue(10);
    size->setMaxValue(30);
    size->setDoubleValue(16);
    size->setAccessibilityLabel("Text size");
    add(size, {10, 260, 200, 24});
    download = make<NSProgressIndicator>();
    download->setIndeterminate(false);
    download->setMaxValue(100);
    download->setDoubleValue(40);
    download->setAccessibilityLabel("Download");
    add(download, {220, 264, 200, 16});
    table = make<NSTableView>();
    table->addTableColumn(std::make_shared<NSTableColumn>("title"));
    table->setAccessibilityLabel("Books");
    table->setDataSource(titles);
    table->setDelegate(titles);
    add(table, {10, 120, 250, 120});
    table->reloadData();
    outline = make<NSOutlineView>();
    outline->addTableColumn(std::make_shared<NSTableColumn>("title"));
    outline->setAccessibilityLabel("Contents");
    outline->setDataSource(contents);
    outline->setDelegate(contents);
    add(outline, {280, 120, 250, 120});
    outline->reloadData();
    window->makeKeyAndOrderFront({});
  }

  QAccessibleInterface* row(NSTableView& in, long index) { return accessibleOf(*in.rowView(index, true)); }

  std::shared_ptr<NSWindow> window;
  std::shared_ptr<NSTextField> heading;
  std::shared_ptr<NSButton> open, covers, grid, details;
  std::shared_ptr<NSPopUpButton> font;
  std::shared_ptr<NSTextField> title;
  std::shared_ptr<NSSlider> size;
  std::shared_ptr<NSProgressIndicator> download;
  std::shared_ptr<Titles> titles = make<Titles>();
  std::shared_ptr<Contents> contents = make<Contents>();
  std::shared_ptr<NSTableView> table;
  std::shared_ptr<NSOutlineView> outline;
};

TEST_F(Controls, EachSaysItsRoleNameDescriptionStatesValueAndActions)
{
  const QString press = QAccessibleActionInterface::pressAction();
  const QString focus = QAccessibleActionInterface::setFocusAction();
  const QString toggle = QAccessibleActionInterface::toggleAction();
  struct Case {
    const char* what;
    QAccessibleInterface* element;
    QAccessible::Role role;
    const char* name;
    const char* description;
    const char* states;
    QVariant value;
    QStringList actions;
  };
  const Case cases[] = {
      {"heading", accessibleOf(*heading), QAccessible::Heading, "Library", "", "", {}, {}},
      {"button", accessibleOf(*open), QAccessible::Button, "Open", "Opens the selected book", "", {}, {press, focus}},
      {"check box", accessibleOf(*covers), QAccessible::CheckBox, "Show covers", "", "checkable", {}, {press, focus}},
      {"radio", accessibleOf(*grid), QAccessible::RadioButton, "Grid", "", "checkable", {}, {press, focus}},
      {"disclosure",
       accessibleOf(*details),
       QAccessible::Button,
       "Details",
       "",
       "expandable expanded",
       {},
       {press, focus}},
      {"pop-up", accessibleOf(*font), QAccessible::ComboBox, "Font", "", "", {}, {press, focus}},
      {"field", accessibleOf(*title), QAccessible::EditableText, "Title", "", "editable", {}, {focus}},
      {"slider", accessibleOf(*size), QAccessible::Slider, "Text size", "", "", 16.0, {focus}},
      {"progress", accessibleOf(*download), QAccessible::ProgressBar, "Download", "", "", 40.0, {}},
      {"table", accessibleOf(*table), QAccessible::Table, "Books", "", "", {}, {focus}},
      {"row", row(*table, 1), QAccessible::Row, "Persuasion", "", "selectable", {}, {}},
      {"outline", accessibleOf(*outline), QAccessible::Tree, "Contents", "", "", {}, {focus}},
      {"outline row",
       row(*outline, 0),
       QAccessible::TreeItem,
       "Book One",
       "",
       "expandable selectable",
       {},
       {toggle}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_NE(c.element, nullptr);
    EXPECT_EQ(c.element->role(), c.role);
    EXPECT_EQ(c.element->text(QAccessible::Name).toStdString(), c.name);
    EXPECT_EQ(c.element->text(QAccessible::Description).toStdString(), c.description);
    EXPECT_EQ(stateText(c.element->state()), c.states);
    auto* value = c.element->valueInterface();
    EXPECT_EQ(value ? value->currentValue() : QVariant(), c.value);
    auto* actions = c.element->actionInterface();
    EXPECT_EQ(actions ? actions->actionNames() : QStringList(), c.actions);
  }
  ASSERT_NE(accessibleOf(*size)->valueInterface(), nullptr);
  ASSERT_NE(accessibleOf(*download)->valueInterface(), nullptr);
  for (auto* text : {accessibleOf(*font), accessibleOf(*title), accessibleOf(*heading)})
    ASSERT_NE(text->textInterface(), nullptr) << text->text(QAccessible::Name).toStdString();
  EXPECT_EQ(accessibleOf(*size)->valueInterface()->minimumValue(), 10.0);
  EXPECT_EQ(accessibleOf(*size)->valueInterface()->maximumValue(), 30.0);
  EXPECT_EQ(accessibleOf(*download)->valueInterface()->maximumValue(), 100.0);
  EXPECT_EQ(accessibleOf(*font)->textInterface()->text(0, -1), "Palatino") << "the current choice";
  EXPECT_EQ(accessibleOf(*title)->textInterface()->text(0, -1), "Middlemarch");
  EXPECT_EQ(accessibleOf(*heading)->textInterface()->text(0, -1), "Library");

  auto* rows = accessibleOf(*table)->tableInterface();
  ASSERT_NE(rows, nullptr);
  EXPECT_EQ(rows->rowCount(), 3);
  EXPECT_EQ(rows->cellAt(2, 0), row(*table, 2));
  ASSERT_NE(row(*table, 2)->tableCellInterface(), nullptr);
  EXPECT_EQ(row(*table, 2)->tableCellInterface()->rowIndex(), 2);
  EXPECT_EQ(row(*table, 2)->tableCellInterface()->table(), accessibleOf(*table));
}

TEST_F(Controls, ChangesMadeWithKeysAreHeard)
{
  Heard heard;
  using E = Heard::Event;
  window->makeFirstResponder(covers);
  heard.events.clear();
  TestEvents::keyDown(*window, NSKeyCode::space, {}, false, " ");
  TestEvents::keyUp(*window, NSKeyCode::space);
  EXPECT_EQ(covers->state(), NSControlStateValue::on);
  EXPECT_EQ(heard.events, (std::vector<E>{{QAccessible::StateChanged, "Show covers"}}));
  EXPECT_TRUE(accessibleOf(*covers)->state().checked);

  window->makeFirstResponder(size);
  heard.events.clear();
  TestEvents::pressKey(*window, NSKeyCode::rightArrow);
  EXPECT_EQ(heard.events, (std::vector<E>{{QAccessible::ValueChanged, "Text size"}}));
  EXPECT_EQ(accessibleOf(*size)->valueInterface()->currentValue(), 17.0);

  window->makeFirstResponder(table);
  heard.events.clear();
  TestEvents::pressKey(*window, NSKeyCode::downArrow);
  ASSERT_EQ(table->selectedRow(), 0);
  EXPECT_EQ(heard.events, (std::vector<E>{{QAccessible::SelectionAdd, "Middlemarch"},
                                          {QAccessible::ActiveDescendantChanged, "Middlemarch"},
                                          {QAccessible::Focus, "Middlemarch"}}));
  heard.events.clear();
  TestEvents::pressKey(*window, NSKeyCode::downArrow);
  EXPECT_EQ(heard.events, (std::vector<E>{{QAccessible::SelectionRemove, "Middlemarch"},
                                          {QAccessible::SelectionAdd, "Persuasion"},
                                          {QAccessible::ActiveDescendantChanged, "Persuasion"},
                                          {QAccessible::Focus, "Persuasion"}}));
  EXPECT_EQ(stateText(row(*table, 1)->state()), "selectable selected focused");

  window->makeFirstResponder(outline);
  TestEvents::pressKey(*window, NSKeyCode::downArrow);
  heard.events.clear();
  TestEvents::pressKey(*window, NSKeyCode::rightArrow);
  ASSERT_TRUE(outline->isItemExpanded(contents->roots[0]));
  EXPECT_EQ(heard.events,
            (std::vector<E>{{QAccessible::StateChanged, "Book One"}, {QAccessible::ObjectReorder, "Contents"}}));
  EXPECT_TRUE(row(*outline, 0)->state().expanded);
  EXPECT_EQ(detail::AccessibleBridge::extrasOf(row(*outline, 1)).level, 2);
}

TEST_F(Controls, OutlineRowsAreTreeItemsWithTheirLevelAndPlaceAndTableRowsHaveTheirPlace)
{
  using detail::AtspiAdaptorExtension::attributesOf;
  using detail::AtspiAdaptorExtension::roleOf;
  using Attributes = QMap<QString, QString>;
  EXPECT_EQ(attributesOf(accessibleOf(*heading)), (Attributes{{"level", "1"}}));
  EXPECT_EQ(attributesOf(accessibleOf(*title)), (Attributes{{"placeholder-text", "Book title"}}));
  EXPECT_EQ(attributesOf(row(*table, 1)), (Attributes{{"posinset", "2"}, {"setsize", "3"}})) << "row 2 of 3";
  EXPECT_EQ(roleOf(row(*table, 1)), std::nullopt) << "a table row stays Qt's";
  EXPECT_EQ(attributesOf(accessibleOf(*open)), Attributes{});

  outline->expandItem(contents->roots[0]);
  struct Case {
    long row;
    Attributes attributes;
    QAccessibleInterface* parent;
  };
  const Case cases[] = {
      {0, {{"level", "1"}, {"posinset", "1"}, {"setsize", "2"}}, accessibleOf(*outline)},
      {1, {{"level", "2"}, {"posinset", "1"}, {"setsize", "1"}}, row(*outline, 0)},
      {2, {{"level", "1"}, {"posinset", "2"}, {"setsize", "2"}}, accessibleOf(*outline)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.row);
    EXPECT_EQ(roleOf(row(*outline, c.row)), 91u) << "AT-SPI's tree item, which Qt 6.4 calls a table cell";
    EXPECT_EQ(attributesOf(row(*outline, c.row)), c.attributes);
    EXPECT_EQ(detail::AccessibleBridge::extrasOf(row(*outline, c.row)).nodeParent, c.parent)
        << "readers count the level along the parents";
  }
}

TEST_F(Controls, ATableThatTakesTheFocusHandsItToTheRowThatHoldsIt)
{
  using detail::AccessibleEventFilter::focusTarget;
  window->makeFirstResponder(table);
  EXPECT_EQ(focusTarget(accessibleOf(*table)), accessibleOf(*table)) << "no row is selected";
  table->selectRowIndexes(IndexSet(1), false);
  ASSERT_TRUE(row(*table, 1)->state().focused);
  EXPECT_EQ(focusTarget(accessibleOf(*table)), row(*table, 1));
  EXPECT_EQ(focusTarget(accessibleOf(*open)), accessibleOf(*open));
}

// Another library's interface, which tells when it is called into.
class ForeignTable : public QAccessibleInterface {
public:
  mutable int calls = 0;
  bool isValid() const override { return ++calls, true; }
  QObject* object() const override { return ++calls, nullptr; }
  QWindow* window() const override { return ++calls, nullptr; }
  QAccessibleInterface* childAt(int, int) const override { return ++calls, nullptr; }
  QAccessibleInterface* parent() const override { return ++calls, nullptr; }
  QAccessibleInterface* child(int) const override { return ++calls, nullptr; }
  int childCount() const override { return ++calls, 0; }
  int indexOfChild(const QAccessibleInterface*) const override { return ++calls, -1; }
  QString text(QAccessible::Text) const override { return ++calls, QString(); }
  void setText(QAccessible::Text, const QString&) override { ++calls; }
  QRect rect() const override { return ++calls, QRect(); }
  QAccessible::Role role() const override { return ++calls, QAccessible::Table; }
  QAccessible::State state() const override { return ++calls, QAccessible::State(); }
};

TEST_F(Controls, AFocusEventOfAnotherLibrarysInterfaceIsPassedOnWithoutCallingIt)
{
  // The web engine's interfaces come from code built without type information:
  // calling into them from here is undefined.
  ForeignTable foreign;
  EXPECT_EQ(detail::AccessibleEventFilter::focusTarget(&foreign), &foreign);
  EXPECT_EQ(foreign.calls, 0);
}

TEST_F(Controls, AFieldsLineEditIsSilentUntilItHasTheFocus)
{
  window->makeFirstResponder(title);
  auto* editing = detail::AccessibleBridge::interfaceFor(title.get());
  auto* editor = qobject_cast<QLineEdit*>(editing->object());
  ASSERT_NE(editor, nullptr);
  QAccessibleTextInsertEvent filled(editor, 0, "Middlemarch");
  QAccessibleTextSelectionEvent selected(editor, 0, 11);
  EXPECT_EQ(editor->hasFocus(), detail::AccessibleEventFilter::admits(filled))
      << "what the line edit does before it has the focus is its preparation";
  EXPECT_EQ(editor->hasFocus(), detail::AccessibleEventFilter::admits(selected));
  QAccessibleEvent focus(editor, QAccessible::Focus);
  EXPECT_TRUE(detail::AccessibleEventFilter::admits(focus));
  QAccessibleTextInsertEvent elsewhere(&open->widget(), 0, "Open");
  EXPECT_TRUE(detail::AccessibleEventFilter::admits(elsewhere)) << "only a field's line edit prepares";
}

TEST_F(Controls, AChangeMadeAfterTheKeyIsHeardWhenItsTurnEnds)
{
  // A disclosure that toggles on the main queue, as an outline's rows do.
  auto target = make<NSObject>();
  target->addAction("toggle:", [this](const std::any&) {
    DispatchQueue::main().async([this] {
      details->setState(details->state() == NSControlStateValue::on ? NSControlStateValue::off : NSControlStateValue::on);
      details->setAccessibilityLabel(details->state() == NSControlStateValue::on ? "Details, expanded"
                                                                                 : "Details, collapsed");
    });
  });
  details->setTarget(target);
  details->setAction("toggle:");
  window->makeFirstResponder(details);
  Heard heard;
  TestEvents::keyDown(*window, NSKeyCode::space, {}, false, " ");
  TestEvents::keyUp(*window, NSKeyCode::space);
  EXPECT_TRUE(heard.events.empty()) << "nothing has changed yet";
  VirtualScheduler::current().runUntilIdle();
  EXPECT_EQ(heard.events, (std::vector<Heard::Event>{{QAccessible::NameChanged, "Details, collapsed"},
                                                     {QAccessible::StateChanged, "Details, collapsed"}}));
  heard.events.clear();
  VirtualScheduler::current().runUntilIdle();
  EXPECT_TRUE(heard.events.empty()) << "told once";
}

TEST_F(Controls, AssistiveTechnologiesPressToggleFocusAndSetValues)
{
  int pressed = 0;
  auto target = make<NSObject>();
  target->addAction("open:", [&](const std::any&) { ++pressed; });
  open->setTarget(target);
  open->setAction("open:");
  accessibleOf(*open)->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
  EXPECT_EQ(pressed, 1);

  Heard heard;
  accessibleOf(*covers)->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
  EXPECT_EQ(covers->state(), NSControlStateValue::on);
  EXPECT_EQ(heard.events, (std::vector<Heard::Event>{{QAccessible::StateChanged, "Show covers"}}));

  accessibleOf(*size)->actionInterface()->doAction(QAccessibleActionInterface::setFocusAction());
  EXPECT_EQ(window->firstResponder(), size) << "the keyboard goes there too";
  accessibleOf(*size)->valueInterface()->setCurrentValue(24.0);
  EXPECT_EQ(size->doubleValue(), 24);

  row(*outline, 0)->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
  EXPECT_TRUE(outline->isItemExpanded(contents->roots[0]));

  open->setEnabled(false);
  EXPECT_TRUE(accessibleOf(*open)->actionInterface()->actionNames().isEmpty()) << "a disabled control offers nothing";
}

TEST_F(Controls, AnEditingFieldIsTheFocusedObjectWithTheFieldsNameAndText)
{
  window->makeFirstResponder(title);
  auto* editing = accessibleOf(*window)->child(
      accessibleOf(*window)->indexOfChild(detail::AccessibleBridge::interfaceFor(title.get())));
  ASSERT_NE(editing, nullptr);
  EXPECT_NE(editing, accessibleOf(*title)) << "the editor stands in the field's place";
  EXPECT_TRUE(qobject_cast<QLineEdit*>(editing->object()));
  EXPECT_TRUE(editing->state().focused);
  EXPECT_EQ(editing->role(), QAccessible::EditableText);
  EXPECT_EQ(editing->text(QAccessible::Name), "Title");
  EXPECT_EQ(editing->parent(), accessibleOf(*window));
  ASSERT_NE(editing->textInterface(), nullptr);
  EXPECT_EQ(editing->textInterface()->text(0, -1), "Middlemarch");

  // The editor's interface goes with it: a later editor at the same address must not
  // be answered with it.
  const QAccessible::Id id = QAccessible::uniqueId(editing);
  window->makeFirstResponder(size);
  EXPECT_EQ(QAccessible::accessibleInterface(id), nullptr);
}

class Question : public NSViewController {
public:
  void loadView() override
  {
    setTitle("Remove this book?");
    auto view = make<NSView>(NSRect{0, 0, 300, 100});
    auto heading = NSTextField::labelWithString("Remove this book?");
    heading->setFrameOrigin({20, 70});
    view->addSubview(heading);
    auto message = NSTextField::labelWithString("Its notes stay in your library.");
    message->setFrameOrigin({20, 40});
    view->addSubview(message);
    setView(view);
  }
};

TEST_F(Controls, SheetsAndAlertsAreDialogsNamedByTheirTitleWithTheMessageAsDescription)
{
  auto root = make<NSViewController>();
  root->setView(window->contentView());
  window->setContentViewController(root);
  auto question = make<Question>();
  root->presentAsSheet(question);
  auto* sheet = accessibleOf(*question->view()->window());
  EXPECT_EQ(sheet->role(), QAccessible::Dialog);
  EXPECT_EQ(sheet->text(QAccessible::Name), "Remove this book?");
  EXPECT_EQ(sheet->text(QAccessible::Description), "Its notes stay in your library.");
  EXPECT_TRUE(sheet->state().modal);

  auto alert = make<NSAlert>();
  alert->setMessageText("The book could not be opened");
  alert->setInformativeText("The file is damaged.");
  auto* panel = accessibleOf(*alert->window());
  EXPECT_EQ(panel->role(), QAccessible::Dialog);
  EXPECT_EQ(panel->text(QAccessible::Name), "The book could not be opened");
  EXPECT_EQ(panel->text(QAccessible::Description), "The file is damaged.");
}

} // namespace
