#pragma once

// A heading that the rotors list under headings, compared with a level typed into the
// rotor's search.
class RotorHeaderProtocol {
public:
  virtual ~RotorHeaderProtocol() = default;
  virtual long rotorHeadingLevel() const = 0;
};
