#include "platform/appkit/testing/PrintTarget.h"

#include "platform/appkit/testing/ModalScripts.h"
#include "platform/appkit/views/NSPrintInfo.h"
#include "platform/appkit/views/detail/PrintSession.h"
#include "platform/foundation/FatalError.h"
#include "platform/foundation/TestHooks.h"

#include <QImage>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>

#include <cmath>
#include <cstdio>
#include <deque>
#include <filesystem>
#include <optional>

namespace {

struct PrintTargetState {
  std::optional<std::string> pdfPath;
  double pixelsPerPoint = 1;
  NSEdgeInsets unprintable{18, 18, 18, 18};
  std::deque<std::function<bool(NSPrintInfo&)>> panelAnswers;
  std::optional<long> cancelAfter;
  std::vector<PrintTarget::Job> jobs;
};

PrintTargetState& printTargetState();

// Pages painted into images of the paper, white like paper.
class ImageDevice : public detail::PrintDevice {
public:
  ImageDevice(NSSize paper, double pixelsPerPoint, PrintTarget::Job& job)
      : paper_(paper), scale_(pixelsPerPoint), job_(job)
  {
    startPage();
  }
  QPainter& painter() override { return painter_; }
  double unitsPerPoint() const override { return scale_; }
  bool newPage() override
  {
    endPage();
    startPage();
    return true;
  }
  void finish(bool completed) override
  {
    endPage();
    job_.completed = completed;
  }

private:
  void startPage()
  {
    image_ = QImage(int(std::lround(paper_.width * scale_)), int(std::lround(paper_.height * scale_)),
                    QImage::Format_ARGB32_Premultiplied);
    // Fonts are sized for the screen's resolution; the painter's scale does the rest.
    const int dotsPerMeter = int(std::lround(detail::PrintSession::paintingDpi() / 0.0254));
    image_.setDotsPerMeterX(dotsPerMeter);
    image_.setDotsPerMeterY(dotsPerMeter);
    image_.fill(Qt::white);
    painter_.begin(&image_);
    ++job_.pagesPrinted;
  }
  void endPage()
  {
    if (!painter_.isActive())
      return;
    painter_.end();
    job_.pages.push_back(FrameCapture::ofImage(image_));
  }

  NSSize paper_;
  double scale_;
  PrintTarget::Job& job_;
  QImage image_;
  QPainter painter_;
};

// A PDF written beside its final name and moved there once the job completes.
class PDFDevice : public detail::PrintDevice {
public:
  PDFDevice(const NSPrintInfo& info, const std::string& path, const std::string& title, PrintTarget::Job& job)
      : path_(path), partial_(path + ".part"), writer_(QString::fromStdString(partial_)), job_(job)
  {
    QPageLayout layout = detail::PrintSession::pageLayout(info);
    layout.setMode(QPageLayout::FullPageMode);
    writer_.setPageLayout(layout);
    writer_.setResolution(detail::PrintSession::paintingDpi());
    writer_.setTitle(QString::fromStdString(title));
  }
  bool begin()
  {
    job_.pagesPrinted = 1;
    return painter_.begin(&writer_);
  }
  QPainter& painter() override { return painter_; }
  double unitsPerPoint() const override { return writer_.resolution() / 72.0; }
  bool newPage() override
  {
    ++job_.pagesPrinted;
    return writer_.newPage();
  }
  void finish(bool completed) override
  {
    painter_.end();
    job_.completed = completed;
    std::error_code ignored;
    if (completed)
      std::filesystem::rename(partial_, path_, ignored);
    else
      std::filesystem::remove(partial_, ignored);
  }

private:
  std::string path_;
  std::string partial_;
  QPdfWriter writer_;
  PrintTarget::Job& job_;
  QPainter painter_;
};

class TargetBackend : public detail::PrintBackend {
public:
  bool runPrintPanel(NSPrintInfo& info, const std::string& jobTitle) override
  {
    auto& job = startJob(jobTitle);
    job.printPanelShown = true;
    if (printTargetState().panelAnswers.empty())
      fatalError("print panel without an answer: \"" + jobTitle + "\"");
    auto answer = std::move(printTargetState().panelAnswers.front());
    printTargetState().panelAnswers.pop_front();
    describePrinter(info);
    return answer(info);
  }

  void describePrinter(NSPrintInfo& info) override
  {
    detail::PrintSession::setUnprintableEdges(info, printTargetState().unprintable);
  }

  std::unique_ptr<detail::PrintDevice> open(const NSPrintInfo& info, const std::string& jobTitle) override
  {
    auto& job = jobIndex_ ? printTargetState().jobs[*jobIndex_] : startJob(jobTitle);
    if (!printTargetState().pdfPath)
      return std::make_unique<ImageDevice>(info.paperSize(), printTargetState().pixelsPerPoint, job);
    auto device = std::make_unique<PDFDevice>(info, *printTargetState().pdfPath, jobTitle, job);
    if (!device->begin())
      return nullptr;
    return device;
  }

  void showProgress(const std::string&, long pageCount) override
  {
    job().progressPanelShown = true;
    job().progressTexts.push_back(detail::PrintSession::progressText(1, pageCount));
  }

  bool pageDone(long done, long pageCount) override
  {
    if (printTargetState().cancelAfter == done)
      return false;
    if (done < pageCount)
      job().progressTexts.push_back(detail::PrintSession::progressText(done + 1, pageCount));
    return true;
  }

  void hideProgress() override {}

private:
  PrintTarget::Job& startJob(const std::string& title)
  {
    printTargetState().jobs.push_back({});
    printTargetState().jobs.back().title = title;
    jobIndex_ = printTargetState().jobs.size() - 1;
    return printTargetState().jobs.back();
  }
  PrintTarget::Job& job() { return printTargetState().jobs[*jobIndex_]; }

  std::optional<std::size_t> jobIndex_;
};

PrintTargetState& printTargetState()
{
  static PrintTargetState& value = []() -> PrintTargetState& {
    auto& created = TestHooks::clearedBeforeEachTest(*new PrintTargetState);
    TestHooks::afterEachTest([&created] {
      if (!created.panelAnswers.empty())
        ModalScripts::reportFailure(std::to_string(created.panelAnswers.size()) +
                                    " print panel answer(s) queued but never used");
      created.panelAnswers.clear();
    });
    detail::PrintSession::installTestBackend([] { return std::make_unique<TargetBackend>(); });
    return created;
  }();
  return value;
}

} // namespace

void PrintTarget::printToImages(double pixelsPerPoint)
{
  printTargetState().pdfPath.reset();
  printTargetState().pixelsPerPoint = pixelsPerPoint;
}

void PrintTarget::printToPDF(std::string path) { printTargetState().pdfPath = std::move(path); }

void PrintTarget::setUnprintableEdges(NSEdgeInsets edges) { printTargetState().unprintable = edges; }

void PrintTarget::answerPrintPanel(std::function<bool(NSPrintInfo& info)> script)
{
  printTargetState().panelAnswers.push_back(std::move(script));
}

void PrintTarget::pressPrint()
{
  answerPrintPanel([](NSPrintInfo&) { return true; });
}

void PrintTarget::pressCancel()
{
  answerPrintPanel([](NSPrintInfo&) { return false; });
}

void PrintTarget::cancelAfterPage(long page) { printTargetState().cancelAfter = page; }

const std::vector<PrintTarget::Job>& PrintTarget::jobs() { return printTargetState().jobs; }
