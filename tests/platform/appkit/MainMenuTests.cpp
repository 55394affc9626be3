#include "KitTestSupport.h"

#include "platform/appkit/app/NSApplication.h"
#include "platform/appkit/testing/MenuScripts.h"
#include "platform/appkit/testing/ModalScripts.h"
#include "platform/appkit/testing/TestEvents.h"
#include "platform/appkit/views/NSEvent.h"
#include "platform/appkit/views/NSMenu.h"
#include "platform/appkit/views/NSMenuItem.h"
#include "platform/appkit/views/NSPanel.h"
#include "platform/appkit/views/NSWindowTabGroup.h"
#include "platform/appkit/views/detail/MenuBar.h"
#include "platform/appkit/views/detail/ViewWidget.h"
#include "platform/appkit/views/detail/TabFrame.h"
#include "platform/foundation/MainScheduler.h"

#include <gtest/gtest.h>

#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QKeyEvent>
#include <QPointer>
#include <QTimer>
#include <QEventLoop>

#include <string>
#include <vector>

namespace {

constexpr std::uint16_t keyW = 13;
constexpr std::uint16_t keyQ = 12;
constexpr std::uint16_t keySlash = 44;
const NSEventModifierFlags command = NSEventModifierFlags::command;
const NSEventModifierFlags commandShift = NSEventModifierFlags::command | NSEventModifierFlags::shift;

// A first responder that answers "closeBook:" as its validation says and notes the
// keys that reach it.
class BookView : public NSView {
public:
  using NSView::NSView;
  void didMake() override
  {
    addAction("closeBook:", [this](const std::any&) {
      ++closed;
      if (stopsModal)
        NSApp->stopModal(7);
    });
  }
  bool acceptsFirstResponder() const override { return true; }
  std::optional<bool> validateMenuItem(NSMenuItem& item) override
  {
    if (item.action() != "closeBook:")
      return std::nullopt;
    item.setTitle(bookOpen ? "Close Book" : "Close");
    return bookOpen;
  }
  void keyDown(const NSEvent& event) override { keys.push_back(event.keyCode()); }

  bool bookOpen = true;
  bool stopsModal = false;
  int closed = 0;
  std::vector<std::uint16_t> keys;
};

// A borderless window that still takes the keyboard, as the system's popups do.
class FramelessWindow : public NSWindow {
public:
  FramelessWindow() : NSWindow(NSRect{200, 200, 300, 200}, NSWindowStyleMask::borderless) {}
  bool canBecomeKeyWindow() const override { return true; }
};

std::shared_ptr<NSMenu> submenu(NSMenu& bar, const std::string& title)
{
  auto item = bar.addItem(title, "", "");
  auto menu = std::make_shared<NSMenu>(title);
  item->setSubmenu(menu);
  return menu;
}

// File (Close Book ⌘W), Edit (Copy ⌘C), Application (Quit ⌘Q).
struct MainMenu {
  std::shared_ptr<NSMenu> bar = std::make_shared<NSMenu>("Main");
  std::shared_ptr<NSMenu> file = submenu(*bar, "File");
  std::shared_ptr<NSMenuItem> close = file->addItem("Close Book", "closeBook:", "w");
  std::shared_ptr<NSMenu> edit = submenu(*bar, "Edit");
  std::shared_ptr<NSMenuItem> copy = edit->addItem("Copy", "copy:", "c");
  MainMenu() { NSApp->setMainMenu(bar); }
};

template <typename W>
std::shared_ptr<BookView> showWithBook(const std::shared_ptr<W>& window)
{
  auto view = make<BookView>(NSRect{0, 0, 100, 100});
  window->contentView()->addSubview(view);
  window->makeKeyAndOrderFront({});
  window->makeFirstResponder(view);
  return view;
}

std::vector<std::string> barTitles(QMenuBar* bar)
{
  std::vector<std::string> titles;
  if (bar)
    for (QAction* action : bar->actions())
      titles.push_back(action->text().toStdString());
  return titles;
}

QMenu* opened(QMenuBar& bar, const std::string& title)
{
  for (QAction* action : bar.actions())
    if (action->text().toStdString() == title && action->menu()) {
      Q_EMIT action->menu()->aboutToShow();
      return action->menu();
    }
  return nullptr;
}

TEST(MainMenuKeyEquivalents, FireInAFramelessWindowBeforeTheFirstResponderAndNotWhenDisabled)
{
  MainMenu menu;
  auto window = make<FramelessWindow>();
  auto book = showWithBook(window);
  ASSERT_TRUE(window->isKeyWindow());

  TestEvents::keyDown(*window, keyW, command, false, "w");
  EXPECT_EQ(book->closed, 1);
  EXPECT_TRUE(book->keys.empty()) << "the menu took the key before the first responder";
  EXPECT_EQ(menu.close->title(), "Close Book") << "validated before it fired";

  book->bookOpen = false;
  TestEvents::keyDown(*window, keyW, command, false, "w");
  EXPECT_EQ(book->closed, 1) << "validation disabled the item";
  EXPECT_EQ(book->keys, (std::vector<std::uint16_t>{keyW})) << "so the key goes on to the first responder";
  EXPECT_EQ(menu.close->title(), "Close");

  book->bookOpen = true;
  menu.close->setHidden(true);
  TestEvents::keyDown(*window, keyW, command, false, "w");
  EXPECT_EQ(book->closed, 1) << "a hidden item does not match";
  menu.close->setHidden(false);
  menu.bar->item("File")->setHidden(true);
  TestEvents::keyDown(*window, keyW, command, false, "w");
  EXPECT_EQ(book->closed, 1) << "nor one in a hidden submenu";
  menu.bar->item("File")->setHidden(false);

  // Another item with the same equivalent takes over while the first is disabled.
  book->bookOpen = false;
  int windowsClosed = 0;
  auto target = std::make_shared<NSObject>();
  target->addAction("closeWindow:", [&windowsClosed](const std::any&) { ++windowsClosed; });
  auto closeWindow = menu.edit->addItem("Close Window", "closeWindow:", "w");
  closeWindow->setTarget(target);
  TestEvents::keyDown(*window, keyW, command, false, "w");
  EXPECT_EQ(windowsClosed, 1);
  EXPECT_EQ(book->closed, 1);
}

TEST(MainMenuKeyEquivalents, MatchKeysAndModifiersAsTheDesktopTypesThem)
{
  struct Case {
    const char* key;
    NSEventModifierFlags mask;
    std::uint16_t keyCode;
    NSEventModifierFlags pressed;
    const char* characters;
    bool fires;
  };
  const NSEventModifierFlags none{};
  const Case cases[] = {
      {"w", command, keyW, command, "w", true},
      {"w", command, keyW, command, "\x17", true}, // the desktop's text for Ctrl+W
      {"w", command, keyW, none, "w", false},
      {"w", command, keyW, commandShift, "W", false},
      {"W", command, keyW, commandShift, "W", true}, // upper case implies Shift
      {"W", command, keyW, command, "w", false},
      {"w", command | NSEventModifierFlags::option, keyW, command, "w", false},
      {"q", command, keyW, command, "w", false},
      {"?", command, keySlash, commandShift, "?", true}, // Shift makes the character
      {"\x1b", none, NSKeyCode::escape, none, "\x1b", true},
      {"\r", command, NSKeyCode::returnKey, command, "\r", true},
      {"\r", command, NSKeyCode::keypadEnter, command, "\r", true},
  };
  for (const Case& c : cases) {
    auto bar = std::make_shared<NSMenu>();
    auto file = submenu(*bar, "File");
    auto item = file->addItem("Do", "doIt:", c.key);
    item->setKeyEquivalentModifierMask(c.mask);
    int done = 0;
    auto target = std::make_shared<NSObject>();
    target->addAction("doIt:", [&done](const std::any&) { ++done; });
    item->setTarget(target);
    auto window = makeTestWindow();
    const NSEvent event =
        NSEvent::keyEvent(NSEventType::keyDown, c.pressed, 0, window, c.characters, c.characters, false, c.keyCode);
    EXPECT_EQ(bar->performKeyEquivalent(event), c.fires) << c.key << " against " << c.characters;
    EXPECT_EQ(done, c.fires ? 1 : 0) << c.key << " against " << c.characters;
  }
}

TEST(MainMenuKeyEquivalents, ReachTheModalWindowsChain)
{
  MainMenu menu;
  auto document = makeTestWindow();
  auto documentBook = showWithBook(document);
  auto modal = make<FramelessWindow>();
  auto book = make<BookView>(NSRect{0, 0, 100, 100});
  book->stopsModal = true;
  modal->contentView()->addSubview(book);
  ModalScripts::push([&](NSWindow& window) {
    window.makeFirstResponder(book);
    // A key that reaches the document window while the session runs (the desktop had
    // not moved the keyboard yet) goes to the session's window, the key window.
    TestEvents::keyDown(*document, keyW, command, false, "w");
  });
  EXPECT_EQ(NSApp->runModal(modal), 7) << "the item sent its action to the modal window's responder";
  EXPECT_EQ(book->closed, 1);
  EXPECT_EQ(documentBook->closed, 0);
}

// While a session runs, an item that only the window behind it answers is disabled: it
// neither fires from the session's window nor shows enabled; once the session is over it
// does both again. The session's own window still answers its items.
TEST(MainMenuKeyEquivalents, AnItemOnlyAWindowBehindTheSessionAnswersIsDisabledMeanwhile)
{
  MainMenu menu;
  auto document = makeTestWindow();
  auto documentBook = showWithBook(document);
  ASSERT_TRUE(document->isMainWindow());
  auto modal = make<FramelessWindow>();
  auto copied = 0;
  modal->contentView()->addAction("copy:", [&copied](const std::any&) { ++copied; });
  constexpr std::uint16_t keyC = 8;
  bool closeEnabled = true;
  ModalScripts::push([&](NSWindow& window) {
    menu.file->update();
    closeEnabled = menu.close->isEnabled();
    TestEvents::keyDown(window, keyW, command, false, "w");
    TestEvents::keyDown(window, keyC, command, false, "c");
    NSApp->stopModal();
  });
  NSApp->runModal(modal);
  EXPECT_FALSE(closeEnabled) << "shown disabled while the session runs";
  EXPECT_EQ(documentBook->closed, 0) << "the window behind the session was not acted on";
  EXPECT_EQ(copied, 1) << "the session's window answers its own items";

  menu.file->update();
  EXPECT_TRUE(menu.close->isEnabled());
  TestEvents::keyDown(*document, keyW, command, false, "w");
  EXPECT_EQ(documentBook->closed, 1) << "after the session the item works again";
}

TEST(MainMenuBar, EveryTitledFrameMirrorsTheMainMenuAndFollowsItsChanges)
{
  auto window = makeTestWindow();
  window->makeKeyAndOrderFront({});
  const NSRect content = window->contentRect(window->frame());
  EXPECT_EQ(window->host().menuBar(), nullptr) << "no main menu, no bar";

  MainMenu menu;
  QMenuBar* bar = window->host().menuBar();
  ASSERT_NE(bar, nullptr);
  EXPECT_EQ(barTitles(bar), (std::vector<std::string>{"File", "Edit"}));
  const int height = window->host().menuBarHeight();
  EXPECT_GT(height, 10);
  EXPECT_EQ(window->contentRect(window->frame()), content) << "the content stays where it was";
  EXPECT_EQ(window->frame().size.height, content.size.height + height) << "the bar is part of the frame";
  EXPECT_EQ(window->host().contentArea().geometry(), QRect(0, height, 400, 300));

  // Screen readers find the bar first in the window.
  QAccessibleInterface* frame = QAccessible::queryAccessibleInterface(&window->host());
  ASSERT_NE(frame, nullptr);
  ASSERT_GT(frame->childCount(), 0);
  EXPECT_EQ(frame->child(0)->role(), QAccessible::MenuBar);

  // Changes show at the end of the turn.
  submenu(*menu.bar, "View");
  menu.bar->item("Edit")->setHidden(true);
  menu.bar->item("File")->setTitle("Book");
  MainScheduler::main().endTurn();
  EXPECT_EQ(barTitles(bar), (std::vector<std::string>{"Book", "View"}));

  auto other = std::make_shared<NSMenu>();
  submenu(*other, "Library");
  NSApp->setMainMenu(other);
  EXPECT_EQ(barTitles(window->host().menuBar()), (std::vector<std::string>{"Library"})) << "a new main menu at once";

  // Panels, frameless windows and child windows show none.
  auto panel = make<NSPanel>(NSRect{0, 0, 200, 100});
  panel->orderFront({});
  auto frameless = make<FramelessWindow>();
  frameless->orderFront({});
  auto child = makeTestWindow();
  window->addChildWindow(child, NSWindowOrderingMode::above);
  child->orderFront({});
  EXPECT_EQ(panel->host().menuBar(), nullptr);
  EXPECT_EQ(frameless->host().menuBar(), nullptr);
  EXPECT_EQ(child->host().menuBar(), nullptr);

  NSApp->setMainMenu(nullptr);
  EXPECT_EQ(window->host().menuBar(), nullptr);
  EXPECT_EQ(window->frame().size.height, content.size.height);
  EXPECT_EQ(window->contentRect(window->frame()), content);
}

TEST(MainMenuBar, AMenuValidatesAsItOpensAndSendsTheChosenAction)
{
  MainMenu menu;
  auto window = makeTestWindow();
  auto book = showWithBook(window);
  QMenuBar* bar = window->host().menuBar();
  ASSERT_NE(bar, nullptr);

  QMenu* file = opened(*bar, "File");
  ASSERT_NE(file, nullptr);
  ASSERT_EQ(file->actions().size(), 1);
  EXPECT_EQ(file->actions()[0]->text().toStdString(), "Close Book\tCtrl+W");
  EXPECT_TRUE(file->actions()[0]->isEnabled());
  file->actions()[0]->trigger();
  EXPECT_EQ(book->closed, 1);

  book->bookOpen = false;
  file = opened(*bar, "File");
  EXPECT_EQ(file->actions()[0]->text().toStdString(), "Close\tCtrl+W") << "the validator's title";
  EXPECT_FALSE(file->actions()[0]->isEnabled());
  QMenu* edit = opened(*bar, "Edit");
  ASSERT_NE(edit, nullptr);
  EXPECT_FALSE(edit->actions()[0]->isEnabled()) << "nothing in the chain answers copy:";
  VirtualScheduler::current().runUntilIdle();
}

TEST(MainMenuBar, AMenuLeftByEscapeLeavesTheKeysWithTheWindow)
{
  MainMenu menu;
  auto window = makeTestWindow();
  auto book = showWithBook(window);
  QMenuBar* bar = window->host().menuBar();
  ASSERT_NE(bar, nullptr);
  // Qt sends focus events only to the widgets of an active, shown window.
  window->host().show();
  QApplication::setActiveWindow(&window->host());
  book->widget().setFocus(Qt::OtherFocusReason);
  QAction* file = bar->actions().front();
  bar->setActiveAction(file); // the menu opens, as a click on its title opens it
  ASSERT_TRUE(file->menu()->isVisible());
  QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
  QApplication::sendEvent(file->menu(), &escape);
  EXPECT_FALSE(file->menu()->isVisible());
  EXPECT_NE(QApplication::focusWidget(), bar) << "the bar took the keys for itself";
  EXPECT_TRUE(book->widget().hasFocus());
  EXPECT_EQ(window->firstResponder(), book);
  window->host().hide();
}

TEST(MainMenuBar, ATabGroupHasOneBarAboveItsTabs)
{
  MainMenu menu;
  auto a = makeTestWindow();
  auto b = makeTestWindow();
  a->setTitle("A");
  b->setTitle("B");
  a->makeKeyAndOrderFront({});
  a->addTabbedWindow(b, NSWindowOrderingMode::above);
  auto* frame = a->tabGroup()->frame();
  ASSERT_NE(frame, nullptr);
  ASSERT_NE(frame->menuBar(), nullptr);
  EXPECT_EQ(a->host().menuBar(), nullptr) << "the tabs' own hosts show none";
  EXPECT_EQ(b->host().menuBar(), nullptr);
  const int height = frame->menuBarHeight();
  EXPECT_EQ(frame->geometry().size(), QSize(400, 300 + height)) << "the window's frame as it was";
  EXPECT_EQ(frame->bar().geometry().top(), height) << "the tab bar under the menu bar";
  EXPECT_EQ(a->frame().size.height, 300 + height);
  EXPECT_EQ(a->contentView()->frame().size.height, 300 - detail::TabBar::height) << "the tab bar takes the content's room";

  b->moveTabToNewWindow({});
  ASSERT_NE(b->host().menuBar(), nullptr) << "a window of its own again, with its bar";
  EXPECT_EQ(b->frame().size.height, 300 + height) << "the size of the group's frame";
  EXPECT_EQ(b->contentView()->frame().size.height, 300) << "and the tab bar's room back";
}

// A first responder whose "closeBook:" closes its window.
class ClosingView : public NSView {
public:
  using NSView::NSView;
  void didMake() override
  {
    addAction("closeBook:", [this](const std::any&) {
      if (auto own = window())
        own->close();
    });
  }
  bool acceptsFirstResponder() const override { return true; }
};

TEST(MainMenuBar, AnItemThatClosesTheSecondToLastTabLeavesItsMenuAliveUntilTheClickIsOver)
{
  MainMenu menu;
  auto a = makeTestWindow();
  auto b = makeTestWindow();
  a->makeKeyAndOrderFront({});
  a->addTabbedWindow(b, NSWindowOrderingMode::above);
  auto closing = make<ClosingView>(NSRect{0, 0, 100, 100});
  b->contentView()->addSubview(closing);
  b->makeKeyAndOrderFront({});
  b->makeFirstResponder(closing);
  auto* frame = b->tabGroup()->frame();
  ASSERT_NE(frame, nullptr);
  QMenu* file = opened(*frame->menuBar(), "File");
  ASSERT_NE(file, nullptr);

  // The click is delivered as the application delivers it, from its running loop:
  // the item's action takes the tab bar, and with it the frame, away.
  QPointer<QMenu> alive(file);
  bool aliveAfterTheClick = false;
  QEventLoop loop;
  QTimer::singleShot(0, [&] {
    file->popup(QPoint(200, 200));
    const QPoint at = file->actionGeometry(file->actions()[0]).center();
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(at), file->mapToGlobal(QPointF(at)), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(at), file->mapToGlobal(QPointF(at)), Qt::LeftButton,
                        Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(file, &press);
    QApplication::sendEvent(file, &release);
    aliveAfterTheClick = !alive.isNull();
    loop.quit();
  });
  loop.exec();
  EXPECT_FALSE(b->isVisible()) << "the item closed its tab";
  EXPECT_EQ(a->tabGroup()->frame(), nullptr) << "one window left: an ordinary frame again";
  EXPECT_TRUE(aliveAfterTheClick) << "the menu handling the click is not freed under it";
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(alive.isNull()) << "and goes with its frame once the click is over";
  VirtualScheduler::current().runUntilIdle();
}

QMouseEvent rightPress(QPoint at)
{
  return QMouseEvent(QEvent::MouseButtonPress, QPointF(at), QPointF(at), Qt::RightButton, Qt::RightButton,
                     Qt::NoModifier);
}

TEST(TabBarMenu, ActsOnTheTabItWasOpenedOnThroughTheResponderChain)
{
  auto a = makeTestWindow();
  auto b = makeTestWindow();
  auto c = makeTestWindow();
  for (auto [window, title] : {std::pair{a, "A"}, std::pair{b, "B"}, std::pair{c, "C"}}) {
    window->setTitle(title);
    window->setTabbingIdentifier("Doc");
  }
  a->makeKeyAndOrderFront({});
  a->addTabbedWindow(b, NSWindowOrderingMode::above);
  c->makeKeyAndOrderFront({});
  auto& bar = a->tabGroup()->frame()->bar();

  MenuScripts::choose("Move Tab to New Window");
  auto press = rightPress(bar.tabRect(1).center());
  QApplication::sendEvent(&bar, &press);
  ASSERT_EQ(MenuScripts::records().size(), 1u);
  const auto& offered = MenuScripts::records()[0].items;
  ASSERT_EQ(offered.size(), 2u);
  EXPECT_EQ(offered[0].title, "Move Tab to New Window");
  EXPECT_TRUE(offered[0].enabled);
  EXPECT_EQ(offered[1].title, "Merge All Windows");
  EXPECT_TRUE(offered[1].enabled) << "C is outside the group";
  EXPECT_TRUE(b->isKeyWindow()) << "the tab it was opened on";
  EXPECT_FALSE(a->tabbedWindows()) << "B left the group";
  EXPECT_EQ(b->tabGroup()->windows().size(), 1u);
  QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

} // namespace
