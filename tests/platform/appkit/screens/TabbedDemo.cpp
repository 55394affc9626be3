// Shows the demo window with two more tabs, the main menu's bar and a popover open on
// the search field on the desktop it is given, and writes a picture of the whole
// screen to the path named by its one argument. Run by the tests under a virtual
// display; exits 0 once the picture is written, after printing where the frame, its
// bars and the popover are (Qt's screen coordinates), one "name x y width height"
// line each.
#include "demo/DemoWindow.h"

#include "platform/appkit/app/NSApplication.h"
#include "platform/appkit/controls/NSTextField.h"
#include "platform/appkit/graphics/NSFont.h"
#include "platform/appkit/views/NSMenu.h"
#include "platform/appkit/views/NSPopover.h"
#include "platform/appkit/views/NSView.h"
#include "platform/appkit/views/NSViewController.h"
#include "platform/appkit/views/NSWindowTabGroup.h"
#include "platform/appkit/views/detail/TabFrame.h"
#include "platform/appkit/views/make.h"
#include "platform/foundation/MainScheduler.h"

#include <QApplication>
#include <QPixmap>
#include <QScreen>
#include <QWindow>

#include <cstdio>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace {

std::shared_ptr<NSWindow> reader(const std::string& title)
{
  auto window = make<NSWindow>(NSRect{0, 0, 480, 524});
  window->setTitle(title);
  auto label = NSTextField::labelWithString(title);
  label->setFont(NSFont::boldSystemFont(17));
  label->sizeToFit();
  label->setFrameOrigin({20, 480});
  window->contentView()->addSubview(label);
  return window;
}

// The library's menus, as a document application has them.
std::shared_ptr<NSMenu> mainMenu()
{
  auto bar = std::make_shared<NSMenu>("Main");
  auto add = [&](const char* title, std::vector<std::pair<const char*, const char*>> items) {
    auto menu = std::make_shared<NSMenu>(title);
    for (const auto& [itemTitle, action] : items)
      menu->addItem(itemTitle, action, "");
    bar->addItem(title, "", "")->setSubmenu(menu);
  };
  add("Lexishelf", {{"Quit Lexishelf", "terminate:"}});
  add("File", {{"Open…", "openDocument:"}, {"Close", "performClose:"}});
  add("Edit", {{"Copy", "copy:"}});
  add("View", {{"Show Tab Bar", "toggleTabBar:"}});
  add("Window", {{"Merge All Windows", "mergeAllWindows:"}, {"Move Tab to New Window", "moveTabToNewWindow:"}});
  add("Help", {{"Lexishelf Help", "showHelp:"}});
  return bar;
}

class Note : public NSViewController {
public:
  void loadView() override
  {
    auto view = make<NSView>(NSRect{0, 0, 220, 70});
    auto label = NSTextField::labelWithString("Search by title or author");
    label->setFont(NSFont::boldSystemFont(13));
    label->sizeToFit();
    label->setFrameOrigin({14, 26});
    view->addSubview(label);
    setView(view);
  }
};

void printRect(const char* name, const QRect& rect)
{
  std::printf("%s %d %d %d %d\n", name, rect.x(), rect.y(), rect.width(), rect.height());
}

} // namespace

int main(int argc, char** argv)
{
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s <picture.png>\n", argv[0]);
    return 2;
  }
  const std::string picture = argv[1];
  NSApplication::startLive(argc, argv);

  NSApp->setMainMenu(mainMenu());
  Demo demo = makeDemo();
  auto first = reader("Middlemarch");
  auto second = reader("Persuasion");
  demo.window->addTabbedWindow(first, NSWindowOrderingMode::above);
  first->addTabbedWindow(second, NSWindowOrderingMode::above);
  // The tab bar took its room from the content: the content gets its size back, low
  // enough on the screen for both bars above it.
  demo.window->setContentSize({480, 524});
  demo.window->setFrameOrigin({200, 150});
  demo.window->makeKeyAndOrderFront({});
  NSApp->activate(true);

  auto* frame = demo.window->tabGroup()->frame();
  if (!frame || !frame->menuBar()) {
    std::fprintf(stderr, "the tabs have no frame or no menu bar\n");
    return 1;
  }
  auto popover = make<NSPopover>();
  popover->setAnimates(false);
  popover->setContentViewController(make<Note>());
  // A text field is flipped: its maxY edge is the bottom one on screen.
  popover->show(NSZeroRect, demo.search, NSRectEdge::maxY);
  // Once the frame has been on the display for a few turns (painted), the screen is
  // taken; a frame that never shows is a failure.
  int polls = 0;
  int exposedPolls = 0;
  std::function<void()> poll = [&] {
    ++polls;
    QWindow* handle = frame->windowHandle();
    if (handle && handle->isExposed() && ++exposedPolls >= 5) {
      const QPixmap screen = QGuiApplication::primaryScreen()->grabWindow(0);
      printRect("frame", frame->geometry());
      printRect("menubar", QRect(frame->menuBar()->mapToGlobal(QPoint()), frame->menuBar()->size()));
      printRect("tabbar", QRect(frame->bar().mapToGlobal(QPoint()), frame->bar().size()));
      const auto bubble = popover->contentViewController()->view()->window();
      printRect("popover", bubble ? bubble->host().geometry() : QRect());
      std::fflush(stdout);
      QApplication::exit(screen.save(QString::fromStdString(picture)) ? 0 : 1);
      return;
    }
    if (polls > 200) {
      std::fprintf(stderr, "the frame never came on screen\n");
      QApplication::exit(1);
      return;
    }
    MainScheduler::main().schedule(0.05, poll);
  };
  MainScheduler::main().schedule(0.05, poll);
  return NSApp->run();
}
