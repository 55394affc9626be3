#include "platform/appkit/views/detail/PrintSession.h"

#include "platform/appkit/views/NSPrintInfo.h"
#include "platform/appkit/views/NSWindow.h"
#include "platform/appkit/views/detail/WindowHost.h"
#include "platform/appkit/views/detail/ShownAsWritten.h"
#include "platform/foundation/FatalError.h"
#include "platform/foundation/TestHooks.h"

#include <QFile>
#include <QGuiApplication>
#include <QPageLayout>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QProgressDialog>
#include <QScreen>

#include <cmath>

namespace detail {

namespace {

PrintSession::Factory& testFactory()
{
  static PrintSession::Factory factory;
  return factory;
}

// Fonts are sized for the screen's logical resolution (QtFont), so pages are painted
// on a device of that resolution and scaled to points.
int screenDpi()
{
  QScreen* screen = QGuiApplication::primaryScreen();
  return screen ? int(std::lround(screen->logicalDotsPerInch())) : 96;
}

QPageLayout layoutFor(const NSPrintInfo& info)
{
  const NSSize paper = info.paperSize();
  const bool landscape = info.orientation() == NSPaperOrientation::landscape;
  const QSizeF upright = landscape ? QSizeF(paper.height, paper.width) : QSizeF(paper.width, paper.height);
  return QPageLayout(QPageSize(upright, QPageSize::Point, QString(), QPageSize::FuzzyMatch),
                     landscape ? QPageLayout::Landscape : QPageLayout::Portrait,
                     QMarginsF(info.leftMargin(), info.topMargin(), info.rightMargin(), info.bottomMargin()),
                     QPageLayout::Point);
}

// Paper, orientation and the printer's reach, as the printer now stands.
void takeLayout(NSPrintInfo& info, const QPrinter& printer)
{
  QPageLayout layout = printer.pageLayout();
  layout.setUnits(QPageLayout::Point);
  const QRectF full = layout.fullRectPoints();
  info.setOrientation(layout.orientation() == QPageLayout::Landscape ? NSPaperOrientation::landscape
                                                                     : NSPaperOrientation::portrait);
  info.setPaperSize({full.width(), full.height()});
  const QMarginsF reach = layout.minimumMargins();
  PrintSession::setUnprintableEdges(info, {reach.top(), reach.left(), reach.bottom(), reach.right()});
}

class PrinterDevice : public PrintDevice {
public:
  explicit PrinterDevice(QPrinter& printer) : printer_(printer) {}
  bool begin() { return painter_.begin(&printer_); }
  QPainter& painter() override { return painter_; }
  double unitsPerPoint() const override { return printer_.resolution() / 72.0; }
  bool newPage() override { return printer_.newPage(); }
  void finish(bool completed) override
  {
    if (!completed)
      printer_.abort();
    if (painter_.isActive())
      painter_.end();
    // A cancelled print to a file must not leave what looks like the whole document.
    if (!completed && !printer_.outputFileName().isEmpty())
      QFile::remove(printer_.outputFileName());
  }

private:
  QPrinter& printer_;
  QPainter painter_;
};

// The desktop: Qt's printer dialog, the chosen printer (or PDF file) and a progress
// dialog, all application-modal.
class DesktopPrinting : public PrintBackend {
public:
  DesktopPrinting() { printer_.setResolution(screenDpi()); }

  bool runPrintPanel(NSPrintInfo& info, const std::string& jobTitle) override
  {
    printer_.setPageLayout(layoutFor(info));
    printer_.setDocName(QString::fromStdString(jobTitle));
    auto* key = NSWindow::keyWindow();
    QPrintDialog dialog(&printer_, key ? &key->host() : nullptr);
    markAsKitPanel(dialog);
    dialog.setOptions(QAbstractPrintDialog::PrintToFile | QAbstractPrintDialog::PrintShowPageSize |
                      QAbstractPrintDialog::PrintCollateCopies);
    if (dialog.exec() != QDialog::Accepted)
      return false;
    takeLayout(info, printer_);
    return true;
  }

  void describePrinter(NSPrintInfo& info) override
  {
    printer_.setPageLayout(layoutFor(info));
    takeLayout(info, printer_);
  }

  std::unique_ptr<PrintDevice> open(const NSPrintInfo& info, const std::string& jobTitle) override
  {
    QPageLayout layout = layoutFor(info);
    layout.setMode(QPageLayout::FullPageMode);
    printer_.setPageLayout(layout);
    printer_.setFullPage(true);
    printer_.setDocName(QString::fromStdString(jobTitle));
    auto device = std::make_unique<PrinterDevice>(printer_);
    if (!device->begin())
      return nullptr;
    return device;
  }

  void showProgress(const std::string& jobTitle, long pageCount) override
  {
    auto* key = NSWindow::keyWindow();
    progress_ = std::make_unique<QProgressDialog>(QString::fromStdString(PrintSession::progressText(1, pageCount)),
                                                  QStringLiteral("Cancel"), 0, int(pageCount),
                                                  key ? &key->host() : nullptr);
    progress_->setWindowTitle(ShownAsWritten::windowTitle(jobTitle));
    progress_->setWindowModality(Qt::ApplicationModal);
    progress_->setMinimumDuration(0);
    progress_->setValue(0);
  }

  bool pageDone(long done, long pageCount) override
  {
    if (!progress_)
      return true;
    if (done < pageCount)
      progress_->setLabelText(QString::fromStdString(PrintSession::progressText(done + 1, pageCount)));
    progress_->setValue(int(done));
    return !progress_->wasCanceled();
  }

  void hideProgress() override { progress_.reset(); }

private:
  QPrinter printer_{QPrinter::HighResolution};
  std::unique_ptr<QProgressDialog> progress_;
};

} // namespace

void PrintSession::installTestBackend(Factory factory) { testFactory() = std::move(factory); }

std::unique_ptr<PrintBackend> PrintSession::makeBackend()
{
  if (runContext() == RunContext::live)
    return std::make_unique<DesktopPrinting>();
  if (!testFactory())
    fatalError("printing under test without the print target of the test support");
  return testFactory()();
}

void PrintSession::setUnprintableEdges(NSPrintInfo& info, NSEdgeInsets edges) { info.setUnprintableEdges(edges); }

QPageLayout PrintSession::pageLayout(const NSPrintInfo& info) { return layoutFor(info); }

int PrintSession::paintingDpi() { return screenDpi(); }

NSEdgeInsets PrintSession::unprintableEdges(const NSPrintInfo& info) { return info.unprintableEdges(); }

std::string PrintSession::progressText(long page, long pageCount)
{
  return "Printing page " + std::to_string(page) + " of " + std::to_string(pageCount) + "…";
}

} // namespace detail
