#include "platform/logging/LogCapture.h"

#include "platform/logging/detail/LogCore.h"

#include <algorithm>
#include <mutex>

struct LogCapture::Impl {
  mutable std::mutex mutex;
  std::vector<CapturedLogLine> lines;
};

namespace {

std::mutex capturesMutex;

std::vector<std::shared_ptr<LogCapture::Impl>>& activeCaptures()
{
  static std::vector<std::shared_ptr<LogCapture::Impl>> captures;
  return captures;
}

} // namespace

LogCapture::LogCapture() : impl_(std::make_shared<Impl>())
{
  std::lock_guard lock(capturesMutex);
  activeCaptures().push_back(impl_);
}

LogCapture::~LogCapture()
{
  std::lock_guard lock(capturesMutex);
  auto& captures = activeCaptures();
  captures.erase(std::remove(captures.begin(), captures.end(), impl_), captures.end());
}

std::vector<CapturedLogLine> LogCapture::lines() const
{
  std::lock_guard lock(impl_->mutex);
  return impl_->lines;
}

void logcore::recordInCaptures(const CapturedLogLine& line)
{
  std::vector<std::shared_ptr<LogCapture::Impl>> captures;
  {
    std::lock_guard lock(capturesMutex);
    captures = activeCaptures();
  }
  for (const auto& capture : captures) {
    std::lock_guard lock(capture->mutex);
    capture->lines.push_back(line);
  }
}
