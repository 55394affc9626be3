// Shows the demo window with two more tabs on the desktop it is given and writes a
// picture of the whole screen to the path named by its one argument. Run by the tests
// under a virtual display; exits 0 once the picture is written.
#include "demo/DemoWindow.h"

#include "platform/appkit/app/NSApplication.h"
#include "platform/appkit/controls/NSTextField.h"
#include "platform/appkit/graphics/NSFont.h"
#include "platform/appkit/graphics/NSPlatformSettings.h"
#include "platform/appkit/views/NSView.h"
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

} // namespace

int main(int argc, char** argv)
{
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s <picture.png>\n", argv[0]);
    return 2;
  }
  const std::string picture = argv[1];
  NSApplication::startLive(argc, argv);
  NSPlatformSettings::shared().setSystemFontFamily("DejaVu Sans");

  Demo demo = makeDemo();
  auto first = reader("Middlemarch");
  auto second = reader("Persuasion");
  demo.window->addTabbedWindow(first, NSWindowOrderingMode::above);
  first->addTabbedWindow(second, NSWindowOrderingMode::above);
  demo.window->makeKeyAndOrderFront({});
  NSApp->activate(true);

  auto* frame = demo.window->tabGroup()->frame();
  if (!frame) {
    std::fprintf(stderr, "the tabs have no frame\n");
    return 1;
  }
  // Once the frame has been on the display for a few turns (painted), the screen is
  // taken; a frame that never shows is a failure.
  int polls = 0;
  int exposedPolls = 0;
  std::function<void()> poll = [&] {
    ++polls;
    QWindow* handle = frame->windowHandle();
    if (handle && handle->isExposed() && ++exposedPolls >= 5) {
      const QPixmap screen = QGuiApplication::primaryScreen()->grabWindow(0);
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
