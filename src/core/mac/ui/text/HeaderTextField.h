#pragma once

#include "core/mac/ui/accessibility/RotorHeaderProtocol.h"
#include "core/mac/ui/text/BasicTextField.h"

// A heading for the accessibility rotor; every heading of the system has level 1.
class HeaderTextField : public BasicTextField, public RotorHeaderProtocol {
public:
  using BasicTextField::BasicTextField;

  long headingLevel() const { return headingLevel_; }
  void setHeadingLevel(long level) { headingLevel_ = level; }
  long rotorHeadingLevel() const override { return headingLevel_; }

private:
  long headingLevel_ = 1;
};
