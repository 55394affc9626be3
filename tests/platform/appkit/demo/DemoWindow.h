#pragma once

#include "platform/appkit/views/NSWindow.h"

#include <array>
#include <memory>
#include <string>

class NSButton;
class NSImageView;
class NSProgressIndicator;
class NSScrollView;
class NSTableView;
class NSTextField;
class NSObject;

// A small library window made only of the kit's views and controls, laid out top
// down in a flipped root view: a heading, a cover, a search field, a check box, a
// progress bar, a long table of books in a bordered scroll view and two buttons. Shown and key.
struct Demo {
  std::shared_ptr<NSWindow> window;
  std::shared_ptr<NSTextField> heading;
  std::shared_ptr<NSImageView> cover;
  std::shared_ptr<NSTextField> search;
  std::shared_ptr<NSButton> newWindow;
  std::shared_ptr<NSProgressIndicator> progress;
  std::shared_ptr<NSScrollView> scrollView;
  std::shared_ptr<NSTableView> table;
  std::shared_ptr<NSButton> cancel;
  std::shared_ptr<NSButton> open;
  std::shared_ptr<NSObject> books;
};

Demo makeDemo();

// The table's first titles, top to bottom; numbered volumes follow them, so that the
// list is longer than its scroll view.
extern const std::array<const char*, 10> demoTitles;
constexpr long demoBookCount = 200;
std::string demoBookTitle(long row);
