#pragma once

#include "platform/reactive/Observable.h"
#include "platform/reactive/Sink.h"

#include <vector>

template <class E>
class MergeSink final : public Sink<E, E> {
public:
  MergeSink(std::shared_ptr<Observer<E>> downstream, std::size_t sourceCount)
      : Sink<E, E>(std::move(downstream)), running_(sourceCount)
  {
  }

  void onNext(const E& value) override { this->forward(value); }

  void onCompleted() override
  {
    if (!this->isDisposed() && --running_ == 0)
      Sink<E, E>::onCompleted();
  }

private:
  std::size_t running_;
};

template <class E>
class MergeProducer final : public Producer<E> {
public:
  explicit MergeProducer(std::vector<std::shared_ptr<Producer<E>>> sources) : sources_(std::move(sources)) {}

  Disposable subscribe(const std::shared_ptr<Observer<E>>& observer) override
  {
    auto sink = std::make_shared<MergeSink<E>>(observer, sources_.size());
    for (const auto& source : sources_) {
      if (sink->isDisposed())
        break;
      if (source)
        sink->attach(source->subscribe(sink));
    }
    return Disposable(sink);
  }

private:
  const std::vector<std::shared_ptr<Producer<E>>> sources_;
};

template <class T>
template <class... Rest>
Observable<T> Observable<T>::merge(const Observable& first, const Rest&... rest)
{
  static_assert(sizeof...(Rest) >= 1 && sizeof...(Rest) <= 6, "merge takes 2 to 7 sources");
  std::vector<std::shared_ptr<Producer<Element>>> sources{first.producer(),
                                                          static_cast<const Observable&>(rest).producer()...};
  return Observable(std::make_shared<MergeProducer<Element>>(std::move(sources)));
}
