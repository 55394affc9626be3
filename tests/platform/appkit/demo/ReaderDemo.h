#pragma once

#include "platform/appkit/views/NSWindow.h"

#include <memory>
#include <string>

class NSSlider;
class NSSplitView;
class NSTextField;
class NSView;
class NSObject;

// A book's reader window beside the library in the demo's tabs: a split view with the
// table of contents on the left and the page on the right, and under the page a page
// slider with the page number it shows. Moving the slider turns the page.
struct ReaderDemo {
  std::shared_ptr<NSWindow> window;
  std::shared_ptr<NSSplitView> split;
  std::shared_ptr<NSView> contents;
  std::shared_ptr<NSView> page;
  std::shared_ptr<NSSlider> slider;
  std::shared_ptr<NSTextField> pageLabel;
  std::shared_ptr<NSObject> pager;
};

ReaderDemo makeReaderDemo(const std::string& title);
