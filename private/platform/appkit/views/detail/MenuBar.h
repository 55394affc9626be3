#pragma once

#include <QMenuBar>

#include <memory>
#include <vector>

class NSEvent;
class NSMenu;
class NSMenuItem;
class QMenu;

namespace detail {
class MenuBar;
}

namespace detail {

// The application's main menu as the floors below the application keep it: setting
// it gives every eligible frame a menu bar, clearing it takes the bars away.
namespace MainMenu {
std::shared_ptr<NSMenu> menu();
void set(std::shared_ptr<NSMenu> menu);
// A key-down matched against the main menu's key equivalents (see
// NSMenu::performKeyEquivalent); true when an item's action was sent.
bool performKeyEquivalent(const NSEvent& event);
} // namespace MainMenu

// A top-level frame that can show the menu bar: a window's own host, or a tab group's
// frame. Each registers itself while it lives.
class MenuBarFrame {
public:
  MenuBarFrame();
  virtual ~MenuBarFrame();
  MenuBarFrame(const MenuBarFrame&) = delete;
  MenuBarFrame& operator=(const MenuBarFrame&) = delete;

  // Shows the bar or takes it away, as the main menu and the frame's window say; the
  // content keeps its place on the screen and the frame grows or shrinks above it.
  virtual void refreshMenuBar() = 0;
  // The bar's height while one shows; 0 otherwise.
  int menuBarHeight() const;
  MenuBar* menuBar() const { return bar_; }

  static void refreshAll();

protected:
  // Makes or retires the frame's bar (a child of `frame`); answers whether it changed.
  bool setMenuBarShown(QWidget& frame, bool shown);

private:
  MenuBar* bar_ = nullptr;
};

// The menu bar of one frame, mirroring the main menu: one entry per top-level item
// (hidden ones left out), each opening its submenu. A submenu validates its items
// each time it opens and is filled from them afresh; choosing an item sends its
// action through the same chain that validated it. The top level follows the main
// menu's changes at the end of every turn. The kit's items keep the state: the bar's
// actions are only pictures of them, one set per frame.
class MenuBar : public QMenuBar {
public:
  explicit MenuBar(QWidget* frame);
  ~MenuBar() override;

  // Rebuilds the top level when the main menu's top-level items changed since the
  // last look.
  void sync();
  // The frame no longer shows it: it stops following the main menu and goes.
  void retire();

private:
  struct Shown;
  void fill(QMenu& qmenu, NSMenu& menu);
  void attach(QMenu& qmenu, const std::shared_ptr<NSMenu>& menu);

  std::vector<Shown> shown_;
  std::weak_ptr<NSMenu> mirrored_;
  struct Observer;
  std::unique_ptr<Observer> observer_;
  bool retired_ = false;
};

} // namespace detail
