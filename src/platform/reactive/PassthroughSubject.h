#pragma once

#include "platform/reactive/Observable.h"
#include "platform/reactive/SubjectCore.h"

// Delivers each sent value to the current subscribers and holds none (also `<void>`:
// `send()`). Copies share the subject.
template <class T>
class PassthroughSubject : public Observable<T> {
public:
  using Element = ElementOf<T>;

  PassthroughSubject() : PassthroughSubject(std::make_shared<SubjectCore<Element>>()) {}

  void send(const Element& value) const { core_->sendOnly(value); }
  void send() const
    requires std::is_void_v<T>
  {
    core_->sendOnly(Unit{});
  }
  void sendCompletion() const { core_->sendCompleted(); }

private:
  explicit PassthroughSubject(std::shared_ptr<SubjectCore<Element>> core)
      : Observable<T>(core), core_(std::move(core))
  {
  }

  std::shared_ptr<SubjectCore<Element>> core_;
};
