#pragma once

#include "platform/appkit/views/NSView.h"

#include <string>

// The header of a chapter's section in the figure chooser, made under the identifier
// "FigureChooserHeaderView" for the section-header kind.
class FigureChooserHeaderView : public NSView {
public:
  static constexpr const char* identifier = "FigureChooserHeaderView";

  using NSView::NSView;

  // Shows the chapter's title.
  virtual void setTitle(const std::string& title) = 0;
};
