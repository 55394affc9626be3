#pragma once

#include "platform/reactive/Observable.h"
#include "platform/reactive/SubjectCore.h"

// Holds a value: stores each sent value, then delivers it (a handler reading value()
// sees the new one), and hands the current value to each new subscriber. Copies
// share the subject.
template <class T>
class CurrentValueSubject : public Observable<T> {
public:
  using Element = ElementOf<T>;

  explicit CurrentValueSubject(Element value)
      : CurrentValueSubject(std::make_shared<SubjectCore<Element>>(std::move(value)))
  {
  }

  void send(const Element& value) const { core_->storeThenSend(value); }
  void sendCompletion() const { core_->sendCompleted(); }
  const Element& value() const { return core_->value(); }

private:
  explicit CurrentValueSubject(std::shared_ptr<SubjectCore<Element>> core)
      : Observable<T>(core), core_(std::move(core))
  {
  }

  std::shared_ptr<SubjectCore<Element>> core_;
};
