#pragma once

#include "platform/appkit/views/NSView.h"
#include "platform/appkit/views/NSWindow.h"
#include "platform/appkit/views/make.h"

#include <memory>

// A window of the given content size with views placed by frame.
inline std::shared_ptr<NSWindow> makeTestWindow(NSSize size = {400, 300})
{
  return make<NSWindow>(NSRect{{100, 100}, size});
}

class FlippedView : public NSView {
public:
  using NSView::NSView;
  bool isFlipped() const override { return true; }
};

// A view that takes first responder and remembers its focus changes.
class FocusView : public NSView {
public:
  using NSView::NSView;
  bool acceptsFirstResponder() const override { return accepts; }
  bool becomeFirstResponder() override
  {
    ++became;
    return true;
  }
  bool resignFirstResponder() override
  {
    ++resigned;
    return allowResign;
  }
  bool accepts = true;
  bool allowResign = true;
  int became = 0;
  int resigned = 0;
};
