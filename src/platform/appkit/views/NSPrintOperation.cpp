#include "platform/appkit/views/NSPrintOperation.h"

#include "platform/appkit/views/NSPrintInfo.h"
#include "platform/appkit/views/NSView.h"
#include "platform/appkit/views/NSWindow.h"
#include "platform/appkit/views/make.h"
#include "platform/appkit/views/detail/PrintPagination.h"
#include "platform/appkit/views/detail/PrintSession.h"
#include "platform/appkit/views/detail/ViewWidget.h"
#include "platform/foundation/MainScheduler.h"
#include "platform/foundation/MainThread.h"
#include "platform/foundation/TestHooks.h"

#include <QPainter>

#include <deque>
#include <vector>

namespace {

std::weak_ptr<NSPrintOperation>& running()
{
  static std::weak_ptr<NSPrintOperation> operation;
  return operation;
}

// Views asked to print while a job runs, oldest first: each waits for the job before it.
std::deque<std::shared_ptr<NSPrintOperation>>& waiting()
{
  static auto& operations = TestHooks::clearedBeforeEachTest(*new std::deque<std::shared_ptr<NSPrintOperation>>);
  return operations;
}

// Starts the oldest waiting job on a later turn, once no job runs.
void runWaitingJob()
{
  MainScheduler::main().post([] {
    if (running().lock() || waiting().empty())
      return;
    auto next = std::move(waiting().front());
    waiting().pop_front();
    next->run();
  });
}

// The operation is current for the whole job, panels included.
class CurrentOperation {
public:
  explicit CurrentOperation(const std::shared_ptr<NSPrintOperation>& operation) { running() = operation; }
  ~CurrentOperation() { running().reset(); }
  CurrentOperation(const CurrentOperation&) = delete;
  CurrentOperation& operator=(const CurrentOperation&) = delete;
};

using detail::PrintPagination::Page;

QRectF onDevice(const NSRect& paperRect, NSSize paper, double unitsPerPoint)
{
  return {unitsPerPoint * paperRect.minX(), unitsPerPoint * (paper.height - paperRect.maxY()),
          unitsPerPoint * paperRect.width(), unitsPerPoint * paperRect.height()};
}

// Draws the page's rectangle of the view, and its subviews, where the page lands on
// the paper, clipped to it and to what the printer can reach. The painter then works
// in the view's widget coordinates, so the view draws exactly as on screen.
void paintPage(NSView& view, const Page& page, const NSPrintInfo& info, detail::PrintDevice& device)
{
  QPainter& painter = device.painter();
  const double k = device.unitsPerPoint();
  const NSSize paper = info.paperSize();
  const NSRect bounds = view.bounds();
  const double s = page.scale;
  const double tx = k * (page.onPaper.minX() + s * (bounds.minX() - page.rect.minX()));
  const double ty = view.isFlipped()
                        ? k * (paper.height - page.onPaper.minY() - s * (page.rect.maxY() - bounds.minY()))
                        : k * (paper.height - page.onPaper.minY() - s * (bounds.maxY() - page.rect.minY()));
  painter.save();
  painter.resetTransform();
  painter.setClipRect(onDevice(page.onPaper.intersection(info.imageablePageBounds()), paper, k));
  painter.setTransform(QTransform(k * s, 0, 0, k * s, tx, ty));
  painter.setRenderHint(QPainter::Antialiasing);
  view.widget().paintView(painter, true, &page.rect);
  for (const auto& subview : view.subviews())
    if (!subview->isHidden())
      subview->widget().render(&painter, subview->widget().pos(), QRegion(), QWidget::DrawChildren);
  painter.restore();
}

} // namespace

NSPrintOperation::NSPrintOperation(std::shared_ptr<NSView> view)
    : NSPrintOperation(std::move(view), NSPrintInfo::shared())
{
}

NSPrintOperation::NSPrintOperation(std::shared_ptr<NSView> view, std::shared_ptr<NSPrintInfo> printInfo)
    : view_(std::move(view)), printInfo_(std::move(printInfo))
{
}

NSPrintOperation::~NSPrintOperation() = default;

std::shared_ptr<NSPrintOperation> NSPrintOperation::current() { return running().lock(); }

void NSPrintOperation::setPrintInfo(std::shared_ptr<NSPrintInfo> printInfo)
{
  if (printInfo)
    printInfo_ = std::move(printInfo);
}

std::string NSPrintOperation::resolvedJobTitle() const
{
  if (jobTitle_)
    return *jobTitle_;
  if (auto window = view_ ? view_->window() : nullptr; window && !window->title().empty())
    return window->title();
  return "Untitled";
}

bool NSPrintOperation::run()
{
  assertMainThread("NSPrintOperation::run");
  if (running().lock() || !view_ || !printInfo_)
    return false;
  const bool printed = runJob();
  if (!waiting().empty())
    runWaitingJob();
  return printed;
}

bool NSPrintOperation::runJob()
{
  auto self = std::static_pointer_cast<NSPrintOperation>(shared_from_this());
  CurrentOperation current(self);
  auto backend = detail::PrintSession::makeBackend();
  if (showsPrintPanel_) {
    if (!backend->runPrintPanel(*printInfo_, resolvedJobTitle()))
      return false;
  } else {
    backend->describePrinter(*printInfo_);
  }
  return printPages(*backend);
}

bool NSPrintOperation::printPages(detail::PrintBackend& backend)
{
  NSView& view = *view_;
  view.layoutSubtreeIfNeeded();
  NSRange range{1, 0};
  const bool paginates = view.knowsPageRange(range);
  std::vector<Page> automatic;
  if (!paginates)
    automatic = detail::PrintPagination::automaticPages(view.bounds(), view.isFlipped(), *printInfo_);
  const long count = paginates ? long(range.length) : long(automatic.size());
  if (count <= 0)
    return false;

  const std::string title = resolvedJobTitle();
  auto device = backend.open(*printInfo_, title);
  if (!device)
    return false;
  if (showsProgressPanel_)
    backend.showProgress(title, count);
  bool completed = true;
  for (long index = 0; index < count && completed; ++index) {
    if (index > 0 && !device->newPage()) {
      completed = false;
      break;
    }
    const Page page = paginates
                          ? detail::PrintPagination::viewPage(view.rectForPage(long(range.location) + index), *printInfo_)
                          : automatic[std::size_t(index)];
    paintPage(view, page, *printInfo_, *device);
    if (showsProgressPanel_ && !backend.pageDone(index + 1, count))
      completed = false;
  }
  if (showsProgressPanel_)
    backend.hideProgress();
  device->finish(completed);
  return completed;
}

void NSPrintOperation::runModal(const std::shared_ptr<NSWindow>&,
                                std::function<void(NSPrintOperation& operation, bool success)> didRun)
{
  auto self = std::static_pointer_cast<NSPrintOperation>(shared_from_this());
  MainScheduler::main().post([self, didRun = std::move(didRun)] {
    const bool success = self->run();
    if (didRun)
      didRun(*self, success);
  });
}

// NSView's side of printing.

bool NSView::knowsPageRange(NSRange&) { return false; }

NSRect NSView::rectForPage(long) { return NSZeroRect; }

void NSView::print(const std::any&)
{
  assertMainThread("NSView::print");
  auto operation = make<NSPrintOperation>(std::static_pointer_cast<NSView>(shared_from_this()));
  // A job asked for under another job's panels is not lost: it follows that job.
  if (NSPrintOperation::current()) {
    waiting().push_back(std::move(operation));
    return;
  }
  operation->run();
}
