#pragma once

// A row that can move keyboard focus onto its button.
class TakeFocusProtocol {
public:
  virtual ~TakeFocusProtocol() = default;
  virtual void focusButton() = 0;
};
