#pragma once

#include "platform/reactive/ActionError.h"
#include "platform/reactive/BehaviorRelay.h"
#include "platform/reactive/PublishRelay.h"
#include "platform/reactive/operators/Just.h"

#include <functional>
#include <memory>

// A command: runs one execution of its work at a time. `executing` replays its
// current state, `elements` carries every execution's outputs and `errors` its
// failures, plus `notEnabled` for an execute() refused while one runs. Copies share
// the action; the running execution ends with the last copy.
template <class In, class Out>
class Action {
public:
  using Input = ElementOf<In>;
  using Work = std::function<Observable<Out>(const Input&)>;

  template <class F>
    requires(!std::is_same_v<std::decay_t<F>, Action>)
  explicit Action(F work) : Action(Observable<bool>::just(true), std::move(work))
  {
  }

  template <class F>
  Action(const Observable<bool>& enabledIf, F work) : state_(std::make_shared<State>())
  {
    state_->work = [work = std::move(work)](const Input& input) mutable { return callHandler(work, input); };
    std::weak_ptr<State> weak = state_;
    state_->enabledSubscription = enabledIf.subscribe([weak](bool enabled) {
      if (auto state = weak.lock())
        state->enabled = enabled;
    });
  }

  void execute(const Input& input) const
  {
    auto& state = *state_;
    if (!state.enabled || state.executing.value()) {
      state.errors.accept(ActionNotEnabled{});
      return;
    }
    state.executing.accept(true);
    std::weak_ptr<State> weak = state_;
    state.execution = state.work(input).subscribe(
        [weak](const ElementOf<Out>& value) {
          if (auto state = weak.lock())
            state->elements.accept(value);
        },
        [weak](std::exception_ptr error) {
          if (auto state = weak.lock()) {
            state->executing.accept(false);
            state->errors.accept(ActionUnderlyingError{error});
          }
        },
        [weak] {
          if (auto state = weak.lock())
            state->executing.accept(false);
        });
  }
  void execute() const
    requires std::is_void_v<In>
  {
    execute(Unit{});
  }

  Observable<bool> executing() const { return state_->executing; }
  Observable<Out> elements() const { return state_->elements; }
  Observable<ActionError> errors() const { return state_->errors; }

private:
  struct State {
    ~State()
    {
      execution.dispose();
      enabledSubscription.dispose();
    }

    Work work;
    bool enabled = false;
    BehaviorRelay<bool> executing{false};
    PublishRelay<Out> elements;
    PublishRelay<ActionError> errors;
    Disposable execution;
    Disposable enabledSubscription;
  };

  std::shared_ptr<State> state_;
};
