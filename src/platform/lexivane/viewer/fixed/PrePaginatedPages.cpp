#include "platform/lexivane/viewer/fixed/detail/FixedLayoutPages.h"

#include "platform/lexivane/base/JQImage.h"
#include "platform/lexivane/content/PackageReader.h"
#include "platform/lexivane/content/ZipContainer.h"
#include "platform/lexivane/content/ChapterBuilder.h"
#include "platform/lexivane/content/detail/ChapterDocument.h"

#include <QPainter>
#include <QTextDocument>

#include <algorithm>
#include <regex>
#include <set>

namespace {

// A page whose document gives no viewport takes the size of the page before it, else this.
constexpr double defaultWidth = 768;
constexpr double defaultHeight = 1024;
// Larger viewports are not pages but mistakes; they would make images of gigabytes.
constexpr double largestSide = 10'000;

// `<meta name="viewport" content="width=1200, height=1600">`, read from the bytes as they
// are: fixed-layout documents are often not well-formed enough for an XML reader.
std::optional<QSizeF> viewportOf(const std::string& bytes)
{
  static const std::regex meta(R"(<meta\b[^>]*\bname\s*=\s*["']viewport["'][^>]*>)", std::regex::icase);
  static const std::regex content(R"(\bcontent\s*=\s*["']([^"']*)["'])", std::regex::icase);
  static const std::regex width(R"(\bwidth\s*=\s*([0-9]+(\.[0-9]+)?))", std::regex::icase);
  static const std::regex height(R"(\bheight\s*=\s*([0-9]+(\.[0-9]+)?))", std::regex::icase);
  // The viewport is declared in the head: do not search a whole long document.
  const auto head = bytes.substr(0, std::min<std::size_t>(bytes.size(), 16 * 1024));
  std::smatch found;
  if (!std::regex_search(head, found, meta))
    return std::nullopt;
  const std::string tag = found[0];
  std::smatch value;
  if (!std::regex_search(tag, value, content))
    return std::nullopt;
  const std::string text = value[1];
  std::smatch w;
  std::smatch h;
  if (!std::regex_search(text, w, width) || !std::regex_search(text, h, height))
    return std::nullopt;
  const QSizeF size(std::stod(w[1]), std::stod(h[1]));
  if (!(size.width() >= 1 && size.height() >= 1 && size.width() <= largestSide && size.height() <= largestSide))
    return std::nullopt;
  return size;
}

class PrePaginatedPages final : public FixedLayoutBook::Pages {
public:
  explicit PrePaginatedPages(const std::string& file) try : container_(file) {
    const auto package = PackageReader::read(container_);
    const auto manifest = PackageReader::manifestPaths(container_);
    manifest_ = std::set<std::string>(manifest.begin(), manifest.end());
    QSizeF previous(defaultWidth, defaultHeight);
    for (const auto& item : package.spine) {
      Page page{item.idref, item.path, previous};
      try {
        if (const auto viewport = viewportOf(container_.read(item.path)))
          page.size = *viewport;
      } catch (const ZipContainer::Damaged&) {
        // Drawn as an empty page of its neighbour's size; the rest of the book stays readable.
      }
      previous = page.size;
      pages_.push_back(std::move(page));
    }
    if (pages_.empty())
      throw FixedLayoutBook::Unreadable("the book has no pages");
  } catch (const ZipContainer::Damaged& damaged) {
    throw FixedLayoutBook::Unreadable(damaged.what());
  }

  std::int32_t pageCount() const override { return static_cast<std::int32_t>(pages_.size()); }
  QSizeF pageSize(std::int32_t index) const override { return pages_.at(static_cast<std::size_t>(index)).size; }
  std::string idref(std::int32_t index) const override { return pages_.at(static_cast<std::size_t>(index)).idref; }

  QImage render(std::int32_t index, QSize pixels) override
  {
    if (index < 0 || index >= pageCount() || pixels.isEmpty())
      return {};
    const auto& page = pages_[static_cast<std::size_t>(index)];
    std::string bytes;
    try {
      bytes = container_.read(page.path);
    } catch (const ZipContainer::Damaged&) {
      return {};
    }
    const auto chapter = ChapterBuilder::build(bytes, index, page.idref, page.path);
    if (!chapter.error.empty())
      return {};
    ChapterDocument::Style style;
    style.maxImageWidth = page.size.width();
    auto document = ChapterDocument::make(chapter, style, [this, &chapter](const std::string& path) {
      return image(chapter, path);
    });
    document->setDocumentMargin(0);
    document->setTextWidth(page.size.width());

    QImage drawn(pixels, QImage::Format_RGB32);
    drawn.fill(Qt::white);
    QPainter painter(&drawn);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.scale(pixels.width() / page.size.width(), pixels.height() / page.size.height());
    // The page is the viewport: what does not fit it is cut off, as the publisher laid it out.
    document->drawContents(&painter, QRectF(QPointF(0, 0), page.size));
    return drawn;
  }

private:
  struct Page {
    std::string idref;
    std::string path;
    QSizeF size;
  };

  // Pictures come from the container only, and only those the package lists.
  std::shared_ptr<JQImage> image(const ChapterText& chapter, const std::string& path)
  {
    const std::string inlinePrefix = "inline-svg/";
    if (path.starts_with(inlinePrefix)) {
      for (std::size_t n = 1; n <= chapter.inlineSvgs.size(); ++n)
        if (path == ChapterBuilder::inlineSvgPath(chapter.spineIndex, n)) {
          const auto& svg = chapter.inlineSvgs[n - 1];
          return JQImage::decode(JQImage::Bytes(svg.begin(), svg.end()));
        }
      return nullptr;
    }
    if (!manifest_.contains(path))
      return nullptr;
    try {
      const auto bytes = container_.read(path);
      return JQImage::decode(JQImage::Bytes(bytes.begin(), bytes.end()));
    } catch (const ZipContainer::Damaged&) {
      return nullptr;
    }
  }

  ZipContainer container_;
  std::set<std::string> manifest_;
  std::vector<Page> pages_;
};

} // namespace

std::unique_ptr<FixedLayoutBook::Pages> FixedLayoutPages::openPrePaginatedEpub(const std::string& file)
{
  return std::make_unique<PrePaginatedPages>(file);
}
