#pragma once

#include "core/mac/ui/buttons/BasicButton.h"

#include <memory>

class JQHighlighter;

// A button standing for one of the user's highlighters; its owner reads the
// highlighter back in its handlers and does nothing for a button without one.
class HighlighterButton : public BasicButton {
public:
  using BasicButton::BasicButton;

  std::shared_ptr<JQHighlighter> highlighter() const { return highlighter_; }
  void setHighlighter(std::shared_ptr<JQHighlighter> highlighter) { highlighter_ = std::move(highlighter); }

private:
  std::shared_ptr<JQHighlighter> highlighter_;
};
