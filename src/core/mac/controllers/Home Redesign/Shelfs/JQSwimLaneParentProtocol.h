#pragma once

// The screen that owns a lane of book cards (the library shelf, the title results):
// the data sources keep it and hand it to every card. The cards ask nothing of it yet.
class JQSwimLaneParentProtocol {
public:
  virtual ~JQSwimLaneParentProtocol() = default;
};
