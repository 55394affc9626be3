#pragma once

#include <memory>
#include <string>

class NSObject;

// A control that the accessibility rotors can list: by its label (which the rotor
// search filters on) and by the element a rotor result points at. A plain view offers
// no element; controls offer their cell.
class RotorItemProtocol {
public:
  virtual ~RotorItemProtocol() = default;
  virtual std::string rotorItemLabel() const = 0;
  virtual std::shared_ptr<NSObject> rotorItemElement() const = 0;
};
