#pragma once

// What the system's document windows adopt: it asks for nothing, so that code can tell
// a document window (library, reader, figure and review windows) from a popup, panel or
// sheet without naming the window's class.
class MyWindowProtocol {
public:
  virtual ~MyWindowProtocol() = default;
};
