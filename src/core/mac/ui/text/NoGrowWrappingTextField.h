#pragma once

#include "core/mac/ui/text/BasicTextField.h"
#include "platform/appkit/text/NSAttributedString.h"

// Shows only an attributed string of its own, wrapped in its bounds with the last
// visible line truncated; its owner sets its height from heightForWidth.
class NoGrowWrappingTextField : public BasicTextField {
public:
  using BasicTextField::BasicTextField;

  const NSAttributedString& realAttributedString() const { return realAttributedString_; }
  virtual void setRealAttributedString(NSAttributedString string);
  // The string's height at the width, capped at two lines.
  virtual CGFloat heightForWidth(CGFloat width) const;

  void draw(NSRect dirtyRect) override;

private:
  NSAttributedString realAttributedString_;
};
