#pragma once

// What a session reports to its creator. The stand-in reports nothing this way (its
// events are notifications), and the system creates sessions without one.
class JQSessionDelegate {
public:
  virtual ~JQSessionDelegate() = default;
};
