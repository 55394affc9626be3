#include "platform/appkit/views/detail/MenuBar.h"

#include "platform/appkit/views/NSMenu.h"
#include "platform/appkit/views/detail/MenuPresentation.h"
#include "platform/foundation/Cancellable.h"
#include "platform/foundation/MainScheduler.h"
#include "platform/foundation/MainThread.h"
#include "platform/foundation/TestHooks.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QProxyStyle>
#include <QStyleFactory>

#include <algorithm>
#include <string>

namespace detail {

namespace {

std::shared_ptr<NSMenu>& mainMenuSlot()
{
  static auto& menu = TestHooks::clearedBeforeEachTest(*new std::shared_ptr<NSMenu>);
  return menu;
}

std::vector<MenuBarFrame*>& frames()
{
  static auto* list = new std::vector<MenuBarFrame*>;
  return *list;
}

// The bar never takes the keyboard for itself: a menu left by Escape (or Alt alone)
// leaves the keys with the window's first responder, whose key equivalents work at once.
class NoKeyboardModeStyle final : public QProxyStyle {
public:
  // The application's own style underneath, so that the bar looks as before.
  NoKeyboardModeStyle() : QProxyStyle(QStyleFactory::create(QApplication::style()->name())) {}
  int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                QStyleHintReturn* returned) const override
  {
    if (hint == SH_MenuBar_AltKeyNavigation)
      return 0;
    return QProxyStyle::styleHint(hint, option, widget, returned);
  }
};

// Qt menus made for the kit's menus may go while Qt is inside one of their signals (an
// item whose action changes the main menu): they hide and are deleted later, or with
// the bar.
void retireMenu(QMenu* menu)
{
  menu->hide();
  menu->deleteLater();
}

void perform(const std::weak_ptr<NSMenuItem>& weakItem)
{
  auto item = weakItem.lock();
  if (!item)
    return;
  NSMenu::performAction(item);
  // A choice is input: what it changed is laid out and shown on the next turn.
  MainScheduler::main().post([] {});
}

} // namespace

// The main menu

namespace MainMenu {

std::shared_ptr<NSMenu> menu() { return mainMenuSlot(); }

void set(std::shared_ptr<NSMenu> menu)
{
  assertMainThread("NSApplication.mainMenu");
  if (menu == mainMenuSlot())
    return;
  mainMenuSlot() = std::move(menu);
  MenuBarFrame::refreshAll();
  for (MenuBarFrame* frame : frames())
    if (MenuBar* bar = frame->menuBar())
      bar->sync();
}

bool performKeyEquivalent(const NSEvent& event)
{
  auto menu = mainMenuSlot();
  return menu && menu->performKeyEquivalent(event);
}

} // namespace MainMenu

// Frames

MenuBarFrame::MenuBarFrame() { frames().push_back(this); }

MenuBarFrame::~MenuBarFrame() { std::erase(frames(), this); }

int MenuBarFrame::menuBarHeight() const { return bar_ ? bar_->height() : 0; }

void MenuBarFrame::refreshAll()
{
  const auto all = frames();
  for (MenuBarFrame* frame : all)
    if (std::find(frames().begin(), frames().end(), frame) != frames().end())
      frame->refreshMenuBar();
}

bool MenuBarFrame::setMenuBarShown(QWidget& frame, bool shown)
{
  if (shown == (bar_ != nullptr))
    return false;
  if (shown) {
    bar_ = new MenuBar(&frame);
    bar_->show();
    return true;
  }
  // A bar may go from inside one of its own menus' signals (an item whose action
  // changes the main menu): it hides at once and is deleted with the frame, or by
  // the event loop.
  bar_->retire();
  bar_ = nullptr;
  return true;
}

// The bar

struct MenuBar::Shown {
  const NSMenuItem* item;
  std::string title;
  bool hidden;
  const NSMenu* submenu;
  bool operator==(const Shown&) const = default;
};

struct MenuBar::Observer {
  Cancellable turnEnd;
};

MenuBar::MenuBar(QWidget* frame) : QMenuBar(frame), observer_(std::make_unique<Observer>())
{
  setNativeMenuBar(false);
  // One for every bar, kept for the application's life: the bar's menus ask it while
  // they go.
  static auto* style = new NoKeyboardModeStyle;
  setStyle(style);
  sync();
  // One height for the bar's life, whether it has entries or not.
  setFixedHeight(std::max(sizeHint().height(), fontMetrics().height() + 8));
  observer_->turnEnd = MainScheduler::main().addTurnEndObserver([this] { sync(); });
}

MenuBar::~MenuBar() { observer_->turnEnd.cancel(); }

void MenuBar::retire()
{
  retired_ = true;
  observer_->turnEnd.cancel();
  hide();
  deleteLater();
}

void MenuBar::sync()
{
  if (retired_)
    return;
  auto menu = MainMenu::menu();
  std::vector<Shown> now;
  if (menu)
    for (const auto& item : menu->items())
      now.push_back({item.get(), item->title(), item->isHidden() || item->isSeparatorItem(), item->submenu().get()});
  if (menu == mirrored_.lock() && now == shown_)
    return;
  mirrored_ = menu;
  shown_ = now;
  for (QAction* action : actions())
    if (QMenu* sub = action->menu())
      retireMenu(sub);
  clear();
  if (!menu)
    return;
  for (const auto& item : menu->items()) {
    if (item->isSeparatorItem() || item->isHidden())
      continue;
    QString title = QString::fromStdString(item->title());
    title.replace('&', "&&");
    if (auto submenu = item->submenu()) {
      auto* qmenu = new QMenu(title, this);
      attach(*qmenu, submenu);
      addMenu(qmenu);
    } else {
      std::weak_ptr<NSMenuItem> weakItem = item;
      QObject::connect(addAction(title), &QAction::triggered, this, [weakItem] { perform(weakItem); });
    }
  }
}

void MenuBar::attach(QMenu& qmenu, const std::shared_ptr<NSMenu>& menu)
{
  qmenu.setToolTipsVisible(true);
  std::weak_ptr<NSMenu> weakMenu = menu;
  QObject::connect(&qmenu, &QMenu::aboutToShow, &qmenu, [this, &qmenu, weakMenu] {
    if (auto model = weakMenu.lock())
      fill(qmenu, *model);
  });
}

void MenuBar::fill(QMenu& qmenu, NSMenu& menu)
{
  for (QAction* action : qmenu.actions())
    if (QMenu* sub = action->menu())
      retireMenu(sub);
  qmenu.clear();
  // Validation runs as the menu opens, against the chain of this moment.
  menu.update();
  for (const auto& item : menu.items()) {
    if (item->isSeparatorItem()) {
      qmenu.addSeparator()->setVisible(!item->isHidden());
      continue;
    }
    QAction* action;
    if (auto submenu = item->submenu()) {
      auto* sub = new QMenu(MenuPresentation::itemText(*item), &qmenu);
      attach(*sub, submenu);
      action = qmenu.addMenu(sub);
    } else {
      action = qmenu.addAction(MenuPresentation::itemText(*item));
      std::weak_ptr<NSMenuItem> weakItem = item;
      QObject::connect(action, &QAction::triggered, this, [weakItem] { perform(weakItem); });
    }
    MenuPresentation::present(*action, *item);
  }
}

} // namespace detail
