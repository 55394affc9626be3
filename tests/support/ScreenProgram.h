#pragma once

// Helpers of the programs that draw screens on a virtual display for the picture tests.

#include "platform/appkit/app/NSApplication.h"
#include "platform/appkit/views/NSView.h"
#include "platform/appkit/views/NSWindow.h"
#include "platform/foundation/MainScheduler.h"

#include <QApplication>
#include <QWindow>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <vector>

// Prints where a rectangle of the view lies in its window's picture (top-left origin):
// "name x y width height".
inline void printRect(const char* name, const NSView& view, NSRect rect)
{
  const NSRect inWindow = view.convertTo(rect, nullptr);
  const CGFloat height = view.window()->contentView()->bounds().height();
  std::printf("%s %d %d %d %d\n", name, int(inWindow.minX()), int(height - inWindow.maxY()), int(inWindow.width()),
              int(inWindow.height()));
}

// Runs the steps 0.2 s apart once a window has been on screen for three looks (before
// every step when `everyStepOnScreen`, else before the first), then ends the process
// without taking its windows apart: 0 when `saved` still holds, 1 otherwise or when no
// window comes on screen.
[[noreturn]] inline void runScreenSteps(const std::vector<std::function<void()>>& steps, const bool& saved,
                                        bool everyStepOnScreen)
{
  std::size_t next = 0;
  int polls = 0;
  int exposedPolls = 0;
  std::function<void()> poll = [&] {
    ++polls;
    bool exposed = false;
    for (QWindow* handle : QGuiApplication::topLevelWindows())
      exposed = exposed || (handle->isVisible() && handle->isExposed());
    if ((exposed || (!everyStepOnScreen && next > 0)) && ++exposedPolls >= 3) {
      if (next == steps.size()) {
        QApplication::exit(saved ? 0 : 1);
        return;
      }
      steps[next++]();
      MainScheduler::main().schedule(0.2, poll);
      return;
    }
    if (polls > 400) {
      std::fprintf(stderr, "the window never came on screen\n");
      QApplication::exit(1);
      return;
    }
    MainScheduler::main().schedule(0.05, poll);
  };
  MainScheduler::main().schedule(0.05, poll);
  const int code = NSApp->run();
  std::fflush(stdout);
  std::_Exit(code);
}
