#include "platform/appkit/views/NSPrintInfo.h"

#include "platform/foundation/MainThread.h"
#include "platform/foundation/TestHooks.h"

#include <utility>

namespace {

std::shared_ptr<NSPrintInfo>& sharedInfo()
{
  static auto& info = TestHooks::clearedBeforeEachTest(*new std::shared_ptr<NSPrintInfo>);
  return info;
}

} // namespace

NSPrintInfo::NSPrintInfo() = default;

std::shared_ptr<NSPrintInfo> NSPrintInfo::shared()
{
  assertMainThread("NSPrintInfo::shared");
  auto& info = sharedInfo();
  if (!info)
    info = std::make_shared<NSPrintInfo>();
  return info;
}

void NSPrintInfo::setShared(std::shared_ptr<NSPrintInfo> printInfo) { sharedInfo() = std::move(printInfo); }

std::shared_ptr<NSPrintInfo> NSPrintInfo::copy() const
{
  auto copied = std::make_shared<NSPrintInfo>();
  copied->paperSize_ = paperSize_;
  copied->margins_ = margins_;
  copied->unprintable_ = unprintable_;
  copied->orientation_ = orientation_;
  copied->horizontalPagination_ = horizontalPagination_;
  copied->verticalPagination_ = verticalPagination_;
  return copied;
}

void NSPrintInfo::setPaperSize(NSSize size) { paperSize_ = size; }

void NSPrintInfo::setOrientation(NSPaperOrientation orientation)
{
  if (orientation == orientation_)
    return;
  orientation_ = orientation;
  std::swap(paperSize_.width, paperSize_.height);
}

NSRect NSPrintInfo::imageablePageBounds() const
{
  return {unprintable_.left, unprintable_.bottom, paperSize_.width - unprintable_.left - unprintable_.right,
          paperSize_.height - unprintable_.top - unprintable_.bottom};
}
