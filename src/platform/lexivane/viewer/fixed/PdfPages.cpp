#include "platform/lexivane/viewer/fixed/detail/FixedLayoutPages.h"

#include "platform/lexivane/content/TextSearch.h"
#include "platform/lexivane/content/detail/PdfFile.h"

#include <QCoreApplication>
#include <QPdfSelection>
#include <QThread>

#include <optional>

namespace {

class PdfPages final : public FixedLayoutBook::Pages {
public:
  // Loading reads the file's structure only: a page is measured when first shown, so a
  // long book opens as fast as a short one.
  explicit PdfPages(const std::string& file) : document_(PdfFile::open(file))
  {
    sizes_.resize(static_cast<std::size_t>(document_->pageCount()));
    if (!pageSize(0).isValid())
      throw FixedLayoutBook::Unreadable("the first page of the PDF has no size");
    // Opened on a worker, drawn on the main thread.
    if (QCoreApplication::instance() && QThread::currentThread() != QCoreApplication::instance()->thread())
      document_->moveToThread(QCoreApplication::instance()->thread());
  }

  std::int32_t pageCount() const override { return static_cast<std::int32_t>(sizes_.size()); }
  // A page without a size of its own takes the first page's.
  QSizeF pageSize(std::int32_t index) const override
  {
    auto& size = sizes_.at(static_cast<std::size_t>(index));
    if (!size) {
      const auto measured = document_->pagePointSize(index);
      size = measured.width() > 0 && measured.height() > 0 ? measured : index > 0 ? pageSize(0) : QSizeF();
    }
    return *size;
  }
  std::string idref(std::int32_t index) const override
  {
    return FixedLayoutBook::pdfPageLocation("pdf", index).idref();
  }

  QImage render(std::int32_t index, QSize pixels) override
  {
    if (index < 0 || index >= pageCount() || pixels.isEmpty())
      return {};
    auto drawn = document_->render(index, pixels);
    if (drawn.isNull())
      return {};
    return onWhitePaper(std::move(drawn));
  }

  std::vector<QPolygonF> find(std::int32_t index, const std::u16string& foldedQuery) override
  {
    std::vector<QPolygonF> found;
    if (index < 0 || index >= pageCount() || foldedQuery.empty())
      return found;
    const auto text = document_->getAllText(index).text().toStdU16String();
    for (const auto& [start, end] : TextSearch::find(text, foldedQuery)) {
      const auto selection =
          document_->getSelectionAtIndex(index, static_cast<int>(start), static_cast<int>(end - start));
      for (const auto& bounds : selection.bounds())
        found.push_back(bounds);
    }
    return found;
  }

private:
  // The page's own drawing has no paper: its pixels are laid on white in place, which
  // is much cheaper than painting the drawing onto a second image.
  static QImage onWhitePaper(QImage drawn)
  {
    if (drawn.format() != QImage::Format_ARGB32)
      drawn.convertTo(QImage::Format_ARGB32);
    const int width = drawn.width();
    const int height = drawn.height();
    for (int y = 0; y < height; ++y) {
      auto* line = reinterpret_cast<QRgb*>(drawn.scanLine(y));
      for (int x = 0; x < width; ++x) {
        const QRgb pixel = line[x];
        const unsigned alpha = qAlpha(pixel);
        if (alpha == 255)
          continue;
        // Most of a page is bare paper: the blend below gives white there too.
        if (alpha == 0) {
          line[x] = 0xffffffffu;
          continue;
        }
        const auto blend = [alpha](unsigned channel) { return (channel * alpha + 255 * (255 - alpha) + 127) / 255; };
        line[x] = qRgb(static_cast<int>(blend(qRed(pixel))), static_cast<int>(blend(qGreen(pixel))),
                       static_cast<int>(blend(qBlue(pixel))));
      }
    }
    drawn.reinterpretAsFormat(QImage::Format_RGB32);
    return drawn;
  }

  std::unique_ptr<QPdfDocument> document_;
  mutable std::vector<std::optional<QSizeF>> sizes_;
};

} // namespace

std::unique_ptr<FixedLayoutBook::Pages> FixedLayoutPages::openPdf(const std::string& file)
{
  return std::make_unique<PdfPages>(file);
}
