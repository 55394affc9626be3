#pragma once

#include "platform/reactive/Observable.h"
#include "platform/reactive/SubjectCore.h"

// Delivers each value to the current subscribers; can fail or complete, after which
// a new subscriber gets the terminal event at once. Copies share the subject.
template <class T>
class PublishSubject : public Observable<T> {
public:
  using Element = ElementOf<T>;

  PublishSubject() : PublishSubject(std::make_shared<SubjectCore<Element>>()) {}

  void onNext(const Element& value) const { core_->sendOnly(value); }
  void onNext() const
    requires std::is_void_v<T>
  {
    core_->sendOnly(Unit{});
  }
  void onError(std::exception_ptr error) const { core_->sendError(error); }
  void onCompleted() const { core_->sendCompleted(); }

private:
  explicit PublishSubject(std::shared_ptr<SubjectCore<Element>> core) : Observable<T>(core), core_(std::move(core)) {}

  std::shared_ptr<SubjectCore<Element>> core_;
};
