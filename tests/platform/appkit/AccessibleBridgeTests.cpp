#include "KitTestSupport.h"

#include "platform/appkit/accessibility/NSAccessibility.h"
#include "platform/appkit/accessibility/detail/AccessibleBridge.h"
#include "platform/appkit/controls/NSButton.h"
#include "platform/appkit/controls/NSTextField.h"
#include "platform/appkit/graphics/NSPlatformSettings.h"
#include "platform/appkit/views/NSWindowTabGroup.h"
#include "platform/appkit/views/detail/ViewWidget.h"
#include "platform/appkit/views/detail/WindowHost.h"
#include "platform/foundation/MainScheduler.h"

#include <gtest/gtest.h>

#include <QAccessible>
#include <QWidget>

#include <functional>
#include <string>
#include <vector>

namespace {

QAccessibleInterface* of(NSView& view) { return QAccessible::queryAccessibleInterface(&view.widget()); }
QAccessibleInterface* of(NSWindow& window) { return QAccessible::queryAccessibleInterface(&window.host()); }

std::shared_ptr<NSView> element(NSRect frame, const NSAccessibilityRole& role)
{
  auto view = make<NSView>(frame);
  view->setAccessibilityElement(true);
  view->setAccessibilityRole(role);
  return view;
}

TEST(AccessibleBridge, MapsTheModelsRolesOntoQtsRoles)
{
  struct Case {
    NSAccessibilityRole role;
    QAccessible::Role expected;
  };
  const Case cases[] = {
      {NSAccessibilityButtonRole, QAccessible::Button},
      {NSAccessibilityRadioButtonRole, QAccessible::RadioButton},
      {NSAccessibilityCheckBoxRole, QAccessible::CheckBox},
      {NSAccessibilityDisclosureTriangleRole, QAccessible::Button},
      {NSAccessibilityMenuButtonRole, QAccessible::ButtonMenu},
      {NSAccessibilityPopUpButtonRole, QAccessible::ComboBox},
      {NSAccessibilityTextFieldRole, QAccessible::EditableText},
      {NSAccessibilityTextAreaRole, QAccessible::EditableText},
      {NSAccessibilityStaticTextRole, QAccessible::StaticText},
      {NSAccessibilityImageRole, QAccessible::Graphic},
      {NSAccessibilityLinkRole, QAccessible::Link},
      {NSAccessibilityGroupRole, QAccessible::Grouping},
      {NSAccessibilitySplitGroupRole, QAccessible::Grouping},
      {NSAccessibilityTabGroupRole, QAccessible::PageTabList},
      {NSAccessibilitySplitterRole, QAccessible::Splitter},
      {NSAccessibilityProgressIndicatorRole, QAccessible::ProgressBar},
      {NSAccessibilitySliderRole, QAccessible::Slider},
      {NSAccessibilityIncrementorRole, QAccessible::SpinBox},
      {NSAccessibilityComboBoxRole, QAccessible::ComboBox},
      {NSAccessibilityPopoverRole, QAccessible::Dialog},
      {NSAccessibilityListRole, QAccessible::List},
      {NSAccessibilityOutlineRole, QAccessible::Tree},
      {NSAccessibilityTableRole, QAccessible::Table},
      {NSAccessibilityRowRole, QAccessible::Row},
      {"heading level 1", QAccessible::Heading},
      {"heading level 2", QAccessible::Heading},
      {"heading level", QAccessible::Client},
      {"", QAccessible::Client},
  };
  for (const auto& c : cases) {
    auto view = element({0, 0, 10, 10}, c.role);
    EXPECT_EQ(of(*view)->role(), c.expected) << c.role;
  }

  auto heading = element({0, 0, 10, 10}, "heading level 2");
  heading->setAccessibilityHelp("Chapter one");
  EXPECT_EQ(detail::AccessibleBridge::extrasOf(of(*heading)).level, 2) << "Qt 6.4 has no level of its own";
  EXPECT_EQ(of(*heading)->text(QAccessible::Description), "Chapter one");
  EXPECT_EQ(of(*heading)->text(QAccessible::Help), "Chapter one");

  auto tab = element({0, 0, 10, 10}, NSAccessibilityButtonRole);
  tab->setAccessibilityRoleDescription("tab");
  EXPECT_EQ(of(*tab)->role(), QAccessible::PageTab);
  auto toggle = element({0, 0, 10, 10}, NSAccessibilityButtonRole);
  toggle->setAccessibilitySubrole(NSAccessibilitySwitchSubrole);
  EXPECT_EQ(of(*toggle)->role(), QAccessible::CheckBox);
  auto window = makeTestWindow();
  EXPECT_EQ(of(*window)->role(), QAccessible::Window);
}

// Another library's interface in Qt's tree, counting the calls made on it: the web
// engine's are built without type information, so that no call on one can be checked.
class ForeignInterface : public QAccessibleInterface {
public:
  mutable int calls = 0;
  bool isValid() const override { return ++calls > 0; }
  QObject* object() const override { return ++calls, nullptr; }
  QAccessibleInterface* childAt(int, int) const override { return ++calls, nullptr; }
  QAccessibleInterface* parent() const override { return ++calls, nullptr; }
  QAccessibleInterface* child(int) const override { return ++calls, nullptr; }
  int childCount() const override { return ++calls, 0; }
  int indexOfChild(const QAccessibleInterface*) const override { return ++calls, -1; }
  QString text(QAccessible::Text) const override { return ++calls, QString(); }
  void setText(QAccessible::Text, const QString&) override { ++calls; }
  QRect rect() const override { return ++calls, QRect(); }
  QAccessible::Role role() const override { return ++calls, QAccessible::TreeItem; }
  QAccessible::State state() const override { return ++calls, QAccessible::State(); }
};

TEST(AccessibleBridge, AsksNothingOfAnotherLibrarysInterfaces)
{
  auto* foreign = new ForeignInterface;
  const QAccessible::Id id = QAccessible::registerAccessibleInterface(foreign);
  foreign->calls = 0; // Qt's own look as it registers it
  EXPECT_FALSE(detail::AccessibleBridge::isOwn(foreign));
  EXPECT_EQ(detail::AccessibleBridge::extrasOf(foreign).level, 0);
  EXPECT_EQ(foreign->calls, 0) << "not even whether it is valid";
  QAccessible::deleteAccessibleInterface(id);

  auto heading = element({0, 0, 10, 10}, "heading level 2");
  auto window = makeTestWindow();
  EXPECT_TRUE(detail::AccessibleBridge::isOwn(of(*heading)));
  EXPECT_TRUE(detail::AccessibleBridge::isOwn(of(*window)));
  EXPECT_EQ(detail::AccessibleBridge::extrasOf(of(*heading)).level, 2);
}

struct BridgeFixture : ::testing::Test {
  void SetUp() override
  {
    window = makeTestWindow({400, 300}); // content at (100, 100) on the screen
    window->setTitle("Library");
    group = make<NSView>(NSRect{0, 0, 200, 200}); // no element: its children are lifted
    window->contentView()->addSubview(group);
    open = make<NSButton>(NSRect{70, 10, 80, 24});
    open->setTitle("Open");
    group->addSubview(open);
    more = make<NSButton>(NSRect{160, 10, 80, 24});
    more->setButtonType(NSButtonType::switch_);
    more->setTitle("More");
    more->setState(NSControlStateValue::on);
    group->addSubview(more);
    window->makeKeyAndOrderFront({});
  }

  std::vector<QAccessibleInterface*> children(QAccessibleInterface* parent)
  {
    std::vector<QAccessibleInterface*> result;
    for (int i = 0; i < parent->childCount(); ++i)
      result.push_back(parent->child(i));
    return result;
  }

  std::shared_ptr<NSWindow> window;
  std::shared_ptr<NSView> group;
  std::shared_ptr<NSButton> open;
  std::shared_ptr<NSButton> more;
};

TEST_F(BridgeFixture, TheTreeFollowsTheModel)
{
  auto* frame = of(*window);
  EXPECT_EQ(frame->text(QAccessible::Name), "Library");
  EXPECT_EQ(children(frame), (std::vector<QAccessibleInterface*>{of(*open), of(*more)})) << "the plain view is lifted";
  EXPECT_EQ(of(*open)->parent(), frame);
  EXPECT_EQ(frame->indexOfChild(of(*more)), 1);
  EXPECT_EQ(of(*open)->text(QAccessible::Name), "Open");
  EXPECT_TRUE(of(*more)->state().checkable);
  EXPECT_TRUE(of(*more)->state().checked);
  more->setState(NSControlStateValue::off);
  EXPECT_FALSE(of(*more)->state().checked);
  // A plain button drawn as a tab is chosen while its state is on.
  open->setAccessibilityRoleDescription("tab");
  EXPECT_TRUE(of(*open)->state().selectable);
  EXPECT_FALSE(of(*open)->state().selected);
  open->setState(NSControlStateValue::on);
  EXPECT_TRUE(of(*open)->state().selected);
  open->setAccessibilityRoleDescription({});
  open->setState(NSControlStateValue::off);

  group->setAccessibilityElement(true);
  group->setAccessibilityRole(NSAccessibilityGroupRole);
  group->setAccessibilityLabel("Actions");
  EXPECT_EQ(children(frame), std::vector<QAccessibleInterface*>{of(*group)});
  EXPECT_EQ(children(of(*group)).size(), 2u);
  EXPECT_EQ(of(*open)->parent(), of(*group));

  open->setHidden(true);
  EXPECT_EQ(children(of(*group)), std::vector<QAccessibleInterface*>{of(*more)}) << "hidden views leave the tree";
  EXPECT_TRUE(of(*open)->state().invisible);
  open->setHidden(false);
  open->setAccessibilityElement(false);
  EXPECT_EQ(children(of(*group)), std::vector<QAccessibleInterface*>{of(*more)});
}

TEST_F(BridgeFixture, FramesStatesAndFocusComeFromTheModel)
{
  // Qt's screen rectangles grow downwards from the top of the primary screen.
  const QRect expected(open->widget().mapToGlobal(QPoint(0, 0)), open->widget().size());
  EXPECT_EQ(of(*open)->rect(), expected);
  open->setAccessibilityFrame(NSMakeRect(110, 110, 50, 80));
  const CGFloat top = NSPlatformSettings::shared().primaryScreenHeight() - 190;
  EXPECT_EQ(of(*open)->rect(), QRect(110, int(top), 50, 80)) << "a frame set on the element wins";

  EXPECT_TRUE(of(*window)->state().active);
  EXPECT_FALSE(of(*open)->state().disabled);
  open->setEnabled(false);
  EXPECT_TRUE(of(*open)->state().disabled);

  auto field = make<NSTextField>(NSRect{10, 200, 120, 22});
  field->setPlaceholderString("Title or author");
  window->contentView()->addSubview(field);
  EXPECT_EQ(of(*field)->role(), QAccessible::EditableText);
  EXPECT_TRUE(of(*field)->state().editable);
  EXPECT_EQ(of(*field)->text(QAccessible::Name), "Title or author") << "what it shows is its name while it has none";
  EXPECT_EQ(of(*field)->text(QAccessible::Description), "") << "and is not said twice";
  EXPECT_EQ(detail::AccessibleBridge::extrasOf(of(*field)).placeholder, "Title or author")
      << "Qt 6.4 has no placeholder of its own";
  field->setToolTip("Find a book");
  EXPECT_EQ(of(*field)->text(QAccessible::Name), "Find a book") << "a tool tip comes before the placeholder";
  field->setAccessibilityLabel("Search");
  EXPECT_EQ(of(*field)->text(QAccessible::Name), "Search");
  EXPECT_EQ(of(*field)->text(QAccessible::Description), "Find a book");
  window->makeFirstResponder(field);
  EXPECT_TRUE(of(*field)->state().focused);
  EXPECT_FALSE(of(*open)->state().focused);

  window->orderOut({});
  EXPECT_TRUE(of(*open)->state().invisible);
  EXPECT_TRUE(of(*window)->state().invisible);
}

// Tabs share one frame, where only the chosen tab shows: the others' windows and views
// are not on the screen, though each of them is visible as a window of the group.
TEST_F(BridgeFixture, OnlyTheChosenTabIsShowing)
{
  auto reader = makeTestWindow();
  reader->setTitle("Reader");
  auto options = make<NSButton>(open->frame()); // where the library's button is
  options->setTitle("More options");
  reader->contentView()->addSubview(options);
  window->addTabbedWindow(reader, NSWindowOrderingMode::above);
  auto tabs = window->tabGroup();
  ASSERT_NE(tabs, nullptr);

  for (auto chosen : {reader, window, reader}) {
    SCOPED_TRACE(chosen->title());
    tabs->setSelectedWindow(chosen);
    const bool readerChosen = chosen == reader;
    ASSERT_TRUE(window->isVisible() && reader->isVisible()) << "both stay in the group as visible windows";
    EXPECT_EQ(of(*reader)->state().invisible, !readerChosen);
    EXPECT_EQ(of(*options)->state().invisible, !readerChosen);
    EXPECT_EQ(of(*window)->state().invisible, readerChosen);
    EXPECT_EQ(of(*open)->state().invisible, readerChosen);
    EXPECT_EQ(of(*more)->state().invisible, readerChosen);
  }
}

// Records what assistive technologies would hear.
struct HeardEvents {
  HeardEvents()
  {
    detail::AccessibleBridge::setEventObserver([this](QAccessibleEvent& event) {
      heard.push_back({event.type(), event.accessibleInterface(),
                       event.accessibleInterface() ? event.accessibleInterface()->text(QAccessible::Name) : QString()});
    });
  }
  ~HeardEvents() { detail::AccessibleBridge::setEventObserver(nullptr); }
  struct Event {
    QAccessible::Event type;
    QAccessibleInterface* target;
    QString name;
  };
  std::vector<Event> of(QAccessible::Event type) const
  {
    std::vector<Event> result;
    for (const auto& event : heard)
      if (event.type == type)
        result.push_back(event);
    return result;
  }
  std::vector<Event> heard;
};

void announce(const std::shared_ptr<NSObject>& element, const std::string& text)
{
  NSAccessibilityPostNotificationWithUserInfo(element, NSAccessibilityAnnouncementRequestedNotification,
                                              {{NSAccessibilityAnnouncementKey, text},
                                               {NSAccessibilityPriorityKey, long(NSAccessibilityPriorityLevel::high)}});
}

TEST_F(BridgeFixture, EachAnnouncementIsANotificationShownOnceThenRemoved)
{
  HeardEvents events;
  announce(open, "Download finished");
  auto* frame = of(*window);
  auto shown = detail::AccessibleBridge::announcements(frame);
  ASSERT_EQ(shown.size(), 1u);
  auto* notification = shown[0];
  EXPECT_EQ(notification->role(), QAccessible::Notification) << "an alert would count as an open dialog";
  EXPECT_EQ(notification->text(QAccessible::Name), "Download finished");
  EXPECT_EQ(notification->parent(), frame);
  EXPECT_EQ(frame->child(frame->childCount() - 1), notification) << "the notification is the window's last child";
  EXPECT_TRUE(notification->rect().isEmpty()) << "it takes no room";
  const auto showing = events.of(QAccessible::ObjectShow);
  ASSERT_EQ(showing.size(), 1u) << "readers speak a notification as it shows";
  EXPECT_EQ(showing[0].target, notification);
  EXPECT_EQ(showing[0].name, "Download finished");
  const QAccessible::Id first = QAccessible::uniqueId(notification);

  announce(window, "Page 12");
  shown = detail::AccessibleBridge::announcements(frame);
  ASSERT_EQ(shown.size(), 2u) << "a new notification, not the last one renamed";
  EXPECT_EQ(shown[1]->text(QAccessible::Name), "Page 12");
  EXPECT_EQ(events.of(QAccessible::ObjectShow).size(), 2u);
  EXPECT_EQ(events.of(QAccessible::NameChanged).size(), 0u);

  // Its time runs from the turn after it was posted.
  VirtualScheduler::current().advance(detail::AccessibleBridge::announcementLifetime - 0.5);
  EXPECT_EQ(detail::AccessibleBridge::announcements(frame).size(), 2u);
  VirtualScheduler::current().advance(0.5);
  EXPECT_TRUE(detail::AccessibleBridge::announcements(frame).empty()) << "nothing is left behind";
  EXPECT_EQ(children(frame), (std::vector<QAccessibleInterface*>{of(*open), of(*more)}));
  EXPECT_EQ(events.of(QAccessible::ObjectDestroyed).size(), 2u);
  EXPECT_EQ(events.of(QAccessible::ObjectShow).size(), 2u) << "each was shown once";
  ASSERT_NE(QAccessible::accessibleInterface(first), nullptr) << "a reader late to ask still gets the text";
  EXPECT_EQ(QAccessible::accessibleInterface(first)->text(QAccessible::Name), "Download finished");
  VirtualScheduler::current().advance(detail::AccessibleBridge::announcementAnswerTime);
  EXPECT_EQ(QAccessible::accessibleInterface(first), nullptr);
}

TEST_F(BridgeFixture, OtherNotificationsBecomeQtsEvents)
{
  HeardEvents events;
  NSAccessibilityPostNotification(open, NSAccessibilityFocusedUIElementChangedNotification);
  NSAccessibilityPostNotification(group, NSAccessibilityLayoutChangedNotification);
  NSAccessibilityPostNotification(more, NSAccessibilityValueChangedNotification);
  ASSERT_EQ(events.of(QAccessible::Focus).size(), 1u);
  EXPECT_EQ(events.of(QAccessible::Focus)[0].target, of(*open));
  ASSERT_EQ(events.of(QAccessible::ObjectReorder).size(), 1u);
  EXPECT_EQ(events.of(QAccessible::ValueChanged).size(), 1u);
}

// A view the keyboard stops on that says nothing of itself.
class TabStop : public NSView {
public:
  using NSView::NSView;
  bool acceptsFirstResponder() const override { return true; }
};

TEST_F(BridgeFixture, NoElementTheKeyboardStopsOnGoesNameless)
{
  struct Case {
    const char* what;
    std::function<void(NSView&)> setUp;
    const char* name;
    const char* description;
  };
  const Case cases[] = {
      {"its own label", [](NSView& v) { v.setAccessibilityLabel("Close card"); }, "Close card", ""},
      {"an empty label names nothing", [](NSView& v) {
         v.setAccessibilityLabel("");
         v.setAccessibilityValue(std::string("Chapter 3"));
       }, "Chapter 3", ""},
      {"its text when it has no role", [](NSView& v) { v.setAccessibilityValue(std::string("Tidepools")); },
       "Tidepools", ""},
      {"its help", [](NSView& v) { v.setAccessibilityHelp("Close the practice questions"); },
       "Close the practice questions", ""},
      {"its tool tip", [](NSView& v) { v.setToolTip("Book Title: Tidepools"); }, "Book Title: Tidepools", ""},
      {"a label first, the tool tip as description", [](NSView& v) {
         v.setAccessibilityLabel("Close");
         v.setToolTip("Close the card");
       }, "Close", "Close the card"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    auto stop = make<TabStop>(NSRect{10, 10, 40, 20});
    stop->setAccessibilityElement(true);
    c.setUp(*stop);
    window->contentView()->addSubview(stop);
    EXPECT_EQ(of(*stop)->text(QAccessible::Name).toStdString(), c.name);
    EXPECT_EQ(of(*stop)->text(QAccessible::Description).toStdString(), c.description);
    stop->removeFromSuperview();
  }

  // What the keyboard never reaches keeps its silence: a plain group has no name of
  // its text or tool tip.
  auto group = make<NSView>(NSRect{10, 10, 40, 20});
  group->setAccessibilityElement(true);
  group->setToolTip("Margin");
  window->contentView()->addSubview(group);
  EXPECT_EQ(of(*group)->text(QAccessible::Name), "");
  EXPECT_EQ(of(*group)->text(QAccessible::Description), "Margin");
}

TEST_F(BridgeFixture, AWindowThatHoldsTheApplicationIsADialogNamedByItsAccessibilityTitle)
{
  auto popup = makeTestWindow({300, 120});
  popup->setTitle("");
  popup->setAccessibilityTitle("Remove from Device");
  auto message = NSTextField::labelWithString("The book leaves this computer.");
  popup->contentView()->addSubview(message);
  popup->makeKeyAndOrderFront({});
  EXPECT_EQ(of(*popup)->role(), QAccessible::Window);
  EXPECT_EQ(of(*popup)->text(QAccessible::Name), "Remove from Device") << "its title bar shows none";

  popup->setLevel(NSWindowLevel::modalPanel);
  EXPECT_EQ(of(*popup)->role(), QAccessible::Dialog);
  EXPECT_TRUE(of(*popup)->state().modal);
  EXPECT_EQ(of(*popup)->text(QAccessible::Name), "Remove from Device");
  EXPECT_EQ(of(*popup)->text(QAccessible::Description), "The book leaves this computer.")
      << "readers read the message as it opens";
  EXPECT_EQ(of(*window)->role(), QAccessible::Window);
}

TEST_F(BridgeFixture, NothingIsSentWhileNoAssistiveTechnologyListens)
{
  ASSERT_FALSE(QAccessible::isActive());
  announce(window, "Quiet");
  EXPECT_TRUE(detail::AccessibleBridge::announcements(of(*window)).empty());
}

} // namespace
