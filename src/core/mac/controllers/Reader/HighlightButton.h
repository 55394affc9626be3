#pragma once

#include "core/mac/ui/buttons/BasicButton.h"

#include <memory>

class JQHighlighter;

// The button of one highlighter swatch in the selection menu, which reads the
// highlighter back when the swatch is pressed; a button without one does nothing.
class HighlightButton : public BasicButton {
public:
  using BasicButton::BasicButton;

  std::shared_ptr<JQHighlighter> highlighter;
};
