#include "platform/lexivane/viewer/fixed/detail/FixedLayoutPages.h"

#include <QCoreApplication>
#include <QPdfDocument>
#include <QThread>

#include <algorithm>
#include <fstream>
#include <string_view>

namespace {

bool contains(std::string_view text, std::string_view part) { return text.find(part) != std::string_view::npos; }

// Whether the file has the frame of a whole PDF: the header within its first
// kilobyte, the end marker within its last, and a document catalogue somewhere (the
// trailer's /Root, or the catalogue object that a repair would find). Qt PDF keeps
// what it allocated for a file it then fails to open, so a file that cannot be a
// whole PDF never reaches it. A file that cannot be read is left to Qt to report.
bool hasPdfFrame(const std::string& file)
{
  std::ifstream in(file, std::ios::binary | std::ios::ate);
  if (!in)
    return true;
  const std::streamoff size = in.tellg();
  const auto read = [&in](std::streamoff from, std::streamoff length) {
    std::string bytes(static_cast<std::size_t>(length), '\0');
    in.seekg(from);
    in.read(bytes.data(), length);
    bytes.resize(static_cast<std::size_t>(in.gcount()));
    in.clear();
    return bytes;
  };
  constexpr std::streamoff edge = 1024;
  if (!contains(read(0, std::min(size, edge)), "%PDF-") ||
      !contains(read(std::max<std::streamoff>(0, size - edge), std::min(size, edge)), "%%EOF"))
    return false;
  // From the end, where the trailer is, in overlapping chunks.
  constexpr std::streamoff chunk = 1 << 20;
  for (std::streamoff end = size; end > 0; end -= chunk) {
    const std::streamoff from = std::max<std::streamoff>(0, end - chunk);
    const auto bytes = read(from, end - from + 16);
    if (contains(bytes, "/Root") || contains(bytes, "/Catalog"))
      return true;
  }
  return false;
}

class PdfPages final : public FixedLayoutBook::Pages {
public:
  explicit PdfPages(const std::string& file) : document_(std::make_unique<QPdfDocument>())
  {
    if (!hasPdfFrame(file))
      throw FixedLayoutBook::Unreadable("the PDF cannot be read (" + reason(QPdfDocument::Error::InvalidFileFormat) + ")");
    const auto error = document_->load(QString::fromStdString(file));
    if (error != QPdfDocument::Error::None)
      throw FixedLayoutBook::Unreadable("the PDF cannot be read (" + reason(error) + ")");
    if (document_->pageCount() <= 0)
      throw FixedLayoutBook::Unreadable("the PDF has no pages");
    sizes_.reserve(static_cast<std::size_t>(document_->pageCount()));
    for (int page = 0; page < document_->pageCount(); ++page) {
      const auto size = document_->pagePointSize(page);
      if (!(size.width() > 0 && size.height() > 0))
        throw FixedLayoutBook::Unreadable("page " + std::to_string(page + 1) + " of the PDF has no size");
      sizes_.push_back(size);
    }
    // Opened on a worker, drawn on the main thread.
    if (QCoreApplication::instance() && QThread::currentThread() != QCoreApplication::instance()->thread())
      document_->moveToThread(QCoreApplication::instance()->thread());
  }

  std::int32_t pageCount() const override { return static_cast<std::int32_t>(sizes_.size()); }
  QSizeF pageSize(std::int32_t index) const override { return sizes_.at(static_cast<std::size_t>(index)); }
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

private:
  // The page's own drawing has no paper: its pixels are laid on white in place, which
  // is much cheaper than painting the drawing onto a second image.
  static QImage onWhitePaper(QImage drawn)
  {
    if (drawn.format() != QImage::Format_ARGB32)
      drawn.convertTo(QImage::Format_ARGB32);
    for (int y = 0; y < drawn.height(); ++y) {
      auto* line = reinterpret_cast<QRgb*>(drawn.scanLine(y));
      for (int x = 0; x < drawn.width(); ++x) {
        const QRgb pixel = line[x];
        const unsigned alpha = qAlpha(pixel);
        if (alpha == 255)
          continue;
        const auto blend = [alpha](unsigned channel) { return (channel * alpha + 255 * (255 - alpha) + 127) / 255; };
        line[x] = qRgb(static_cast<int>(blend(qRed(pixel))), static_cast<int>(blend(qGreen(pixel))),
                       static_cast<int>(blend(qBlue(pixel))));
      }
    }
    drawn.reinterpretAsFormat(QImage::Format_RGB32);
    return drawn;
  }

  static std::string reason(QPdfDocument::Error error)
  {
    switch (error) {
    case QPdfDocument::Error::FileNotFound:
      return "no such file";
    case QPdfDocument::Error::InvalidFileFormat:
      return "not a PDF, or a damaged one";
    case QPdfDocument::Error::IncorrectPassword:
      return "it is protected by a password";
    case QPdfDocument::Error::UnsupportedSecurityScheme:
      return "its protection is not supported";
    default:
      return "error " + std::to_string(static_cast<int>(error));
    }
  }

  std::unique_ptr<QPdfDocument> document_;
  std::vector<QSizeF> sizes_;
};

} // namespace

std::unique_ptr<FixedLayoutBook::Pages> FixedLayoutPages::openPdf(const std::string& file)
{
  return std::make_unique<PdfPages>(file);
}
