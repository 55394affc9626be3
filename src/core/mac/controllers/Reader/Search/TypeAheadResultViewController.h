#pragma once

#include "platform/appkit/views/NSViewController.h"
#include "platform/reactive/PassthroughSubject.h"

class BasicView;
class NSLayoutConstraint;
struct TypeAheadResults;

// Base of the search box's type-ahead rows. A row puts its view into the row container
// it is attached to, shows one result at a time and reports `pressed` when it is chosen.
class TypeAheadResultViewController : public NSViewController {
public:
  TypeAheadResultViewController();
  explicit TypeAheadResultViewController(const NSCoder& coder);

  const PassthroughSubject<void>& pressed() const { return pressed_; }

  virtual void attach(const std::shared_ptr<BasicView>& parent, const std::shared_ptr<NSLayoutConstraint>& heightConstraint);
  virtual void setResult(const TypeAheadResults& result);
  // Sizes the row to its result and answers its height; 0 without a result.
  virtual CGFloat fitHeight();

private:
  PassthroughSubject<void> pressed_;
};
