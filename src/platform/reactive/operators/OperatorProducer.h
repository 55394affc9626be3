#pragma once

#include "platform/reactive/Producer.h"

#include <memory>

// The producer of a one-source operator: each subscription makes its own sink S
// from the downstream and a copy of the operator's argument.
template <class In, class Out, class S, class Arg>
class OperatorProducer final : public Producer<Out> {
public:
  OperatorProducer(std::shared_ptr<Producer<In>> upstream, Arg argument)
      : upstream_(std::move(upstream)), argument_(std::move(argument))
  {
  }

  Disposable subscribe(const std::shared_ptr<Observer<Out>>& observer) override
  {
    auto sink = std::make_shared<S>(observer, argument_);
    if (upstream_)
      sink->attach(upstream_->subscribe(sink));
    return Disposable(sink);
  }

private:
  const std::shared_ptr<Producer<In>> upstream_;
  const Arg argument_;
};

template <class In, class Out, class S, class Arg>
std::shared_ptr<Producer<Out>> makeOperator(std::shared_ptr<Producer<In>> upstream, Arg argument)
{
  return std::make_shared<OperatorProducer<In, Out, S, Arg>>(std::move(upstream), std::move(argument));
}
