#pragma once

#include "platform/reactive/Observable.h"
#include "platform/reactive/SubjectCore.h"

// Holds a value: stores each value, then delivers it, and hands the current value to
// each new subscriber. Can fail or complete. Copies share the subject.
template <class T>
class BehaviorSubject : public Observable<T> {
public:
  using Element = ElementOf<T>;

  explicit BehaviorSubject(Element value = Element())
      : BehaviorSubject(std::make_shared<SubjectCore<Element>>(std::move(value)))
  {
  }

  void onNext(const Element& value) const { core_->storeThenSend(value); }
  void onError(std::exception_ptr error) const { core_->sendError(error); }
  void onCompleted() const { core_->sendCompleted(); }
  const Element& value() const { return core_->value(); }

private:
  explicit BehaviorSubject(std::shared_ptr<SubjectCore<Element>> core) : Observable<T>(core), core_(std::move(core)) {}

  std::shared_ptr<SubjectCore<Element>> core_;
};
