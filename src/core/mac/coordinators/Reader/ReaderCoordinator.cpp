#include "core/mac/coordinators/Reader/ReaderCoordinator.h"

#include "core/mac/controllers/Reader/Book/BookViewController.h"
#include "platform/foundation/MainThread.h"

ReaderCoordinator::ReaderCoordinator(const std::shared_ptr<BookViewController>& bookViewController, Values values)
    : bookViewController_(bookViewController), values_(std::move(values))
{
}

void ReaderCoordinator::start()
{
  assertMainThread("ReaderCoordinator.start");
  recordedCalls_.push_back("start");
  started_ = true;
  if (auto controller = bookViewController_.lock())
    controller->readerDidStart();
}

void ReaderCoordinator::stopReadAloud()
{
  assertMainThread("ReaderCoordinator.stopReadAloud");
  recordedCalls_.push_back("stopReadAloud");
}

void ReaderCoordinator::stop()
{
  assertMainThread("ReaderCoordinator.stop");
  recordedCalls_.push_back("stop");
  started_ = false;
}
