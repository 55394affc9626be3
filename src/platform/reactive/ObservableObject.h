#pragma once

#include "platform/reactive/PassthroughSubject.h"

// Base of objects whose Published members announce each change: objectWillChange
// fires before the member's own subscribers hear of it.
class ObservableObject {
public:
  const PassthroughSubject<void>& objectWillChange() const { return objectWillChange_; }

protected:
  ObservableObject() = default;
  ~ObservableObject() = default;
  ObservableObject(const ObservableObject&) = delete;
  ObservableObject& operator=(const ObservableObject&) = delete;

private:
  PassthroughSubject<void> objectWillChange_;
};
