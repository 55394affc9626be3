#pragma once

// A view controller that owns book cards; the data sources pass it to each card.
class FocusableBookProtocol {
public:
  virtual ~FocusableBookProtocol() = default;
};
