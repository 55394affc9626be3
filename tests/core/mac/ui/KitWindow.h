#pragma once

#include "platform/appkit/views/NSEvent.h"
#include "platform/appkit/views/NSView.h"
#include "platform/appkit/views/NSWindow.h"
#include "platform/appkit/views/make.h"
#include "platform/foundation/MainScheduler.h"

#include <memory>
#include <string>
#include <vector>

// A key window whose content view writes down the key events that the views inside
// pass on up the responder chain (and passes none further).
class KeyRecorder : public NSView {
public:
  using NSView::NSView;
  void keyDown(const NSEvent& event) override { passed.push_back("down " + std::to_string(event.keyCode())); }
  void keyUp(const NSEvent& event) override { passed.push_back("up " + std::to_string(event.keyCode())); }
  std::vector<std::string> passed;
};

struct KitWindow {
  explicit KitWindow(NSSize size = {400, 300})
  {
    window = make<NSWindow>(NSRect{{100, 100}, size});
    content = make<KeyRecorder>(NSRect{{0, 0}, size});
    window->setContentView(content);
    window->makeKeyAndOrderFront({});
  }

  template <class View>
  std::shared_ptr<View> add(std::shared_ptr<View> view)
  {
    content->addSubview(view);
    return view;
  }

  std::shared_ptr<NSWindow> window;
  std::shared_ptr<KeyRecorder> content;
};

inline void advanceClock(double seconds) { VirtualScheduler::current().advance(seconds); }
