#include "platform/appkit/testing/OffscreenApplication.h"

#include "platform/foundation/MainScheduler.h"
#include "platform/foundation/MainThread.h"
#include "platform/foundation/TestHooks.h"

#include <QApplication>

#include <cstdlib>

struct OffscreenApplication::Impl {
  std::unique_ptr<QApplication> application;
};

OffscreenApplication::OffscreenApplication(int& argc, char** argv) : impl_(std::make_unique<Impl>())
{
  setenv("QT_QPA_PLATFORM", "offscreen", 1);
  MainThread::markCurrentThreadAsMain();
  setRunContext(RunContext::test);
  impl_->application = std::make_unique<QApplication>(argc, argv);
  MainScheduler::install(std::make_unique<VirtualScheduler>());
}

OffscreenApplication::~OffscreenApplication() = default;
