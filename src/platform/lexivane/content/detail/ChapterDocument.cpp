#include "platform/lexivane/content/detail/ChapterDocument.h"

#include "platform/lexivane/JQImage.h"
#include "platform/lexivane/content/ChapterText.h"

#include <QColor>
#include <QFont>
#include <QImage>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextList>
#include <QUrl>

#include <algorithm>
#include <array>
#include <map>

namespace {

using Block = ChapterText::Block;
using BlockKind = ChapterText::BlockKind;

constexpr std::array<double, 6> headingScale = {1.8, 1.5, 1.25, 1.1, 1.0, 0.9};

QString qtext(std::u16string_view text)
{
  return QString(reinterpret_cast<const QChar*>(text.data()), static_cast<qsizetype>(text.size()));
}

class Maker {
public:
  Maker(const ChapterText& chapter, const ChapterDocument::Style& style, const ChapterDocument::ImageLoader& images)
      : chapter_(chapter), style_(style), images_(images), document_(std::make_unique<QTextDocument>()),
        cursor_(document_.get())
  {
    // A list of families, the generic one last: the first installed one is used.
    const auto families = QString::fromStdString(style.fontFamily).split(u',', Qt::SkipEmptyParts);
    const auto generic = families.isEmpty() ? QString() : families.back().trimmed();
    QFont font;
    font.setFamilies(families);
    font.setStyleHint(generic == u"monospace" ? QFont::Monospace
                      : generic == u"sans-serif" ? QFont::SansSerif
                                                 : QFont::Serif);
    font.setPixelSize(std::max(1, static_cast<int>(style.fontPixelSize)));
    document_->setDefaultFont(font);
    document_->setDocumentMargin(0);
  }

  std::unique_ptr<QTextDocument> make()
  {
    for (std::size_t i = 0; i < chapter_.blocks.size(); ++i)
      addBlock(chapter_.blocks[i], i == 0);
    return std::move(document_);
  }

private:
  QTextBlockFormat blockFormat(const Block& block) const
  {
    QTextBlockFormat format;
    const double em = style_.fontPixelSize;
    // Spacing added between lines, not a multiple of each line, so pictures keep their height.
    format.setLineHeight(std::max(0.0, style_.lineHeight - 1) * em, QTextBlockFormat::LineDistanceHeight);
    format.setBottomMargin(style_.paragraphSpacing * em);
    format.setLeftMargin(2 * em * block.quoteDepth + (block.kind == BlockKind::listItem ? 0 : 1.5 * em * block.listDepth));
    if (block.kind == BlockKind::heading) {
      format.setHeadingLevel(block.headingLevel);
      format.setTopMargin(em);
      format.setLineHeight(0.2 * em, QTextBlockFormat::LineDistanceHeight);
    }
    if (block.kind == BlockKind::preformatted)
      format.setNonBreakableLines(true);
    if (block.centered || block.kind == BlockKind::caption)
      format.setAlignment(Qt::AlignHCenter);
    return format;
  }

  QTextCharFormat baseFormat(const Block& block) const
  {
    QTextCharFormat format;
    format.setForeground(QColor(QString::fromStdString(style_.textColor)));
    if (block.kind == BlockKind::heading) {
      format.setFontWeight(QFont::Bold);
      const auto level = std::clamp<int>(block.headingLevel, 1, 6);
      QFont font = document_->defaultFont();
      font.setPixelSize(std::max(1, static_cast<int>(style_.fontPixelSize * headingScale[level - 1])));
      font.setBold(true);
      format.setFont(font, QTextCharFormat::FontPropertiesSpecifiedOnly);
    }
    if (block.kind == BlockKind::preformatted)
      format.setFontFamilies({QStringLiteral("monospace")});
    if (block.kind == BlockKind::caption) {
      format.setFontItalic(true);
      QFont font = document_->defaultFont();
      font.setPixelSize(std::max(1, static_cast<int>(style_.fontPixelSize * 0.9)));
      format.setFont(font, QTextCharFormat::FontPropertiesSpecifiedOnly);
      format.setFontItalic(true);
    }
    return format;
  }

  QTextCharFormat runFormat(QTextCharFormat format, const ChapterText::Run& run) const
  {
    if (run.style & ChapterText::bold)
      format.setFontWeight(QFont::Bold);
    if (run.style & ChapterText::italic)
      format.setFontItalic(true);
    if (run.style & ChapterText::underline)
      format.setFontUnderline(true);
    if (run.style & ChapterText::strikeOut)
      format.setFontStrikeOut(true);
    if (run.style & ChapterText::subscript)
      format.setVerticalAlignment(QTextCharFormat::AlignSubScript);
    if (run.style & ChapterText::superscript)
      format.setVerticalAlignment(QTextCharFormat::AlignSuperScript);
    if (run.style & ChapterText::monospace)
      format.setFontFamilies({QStringLiteral("monospace")});
    if (run.style & ChapterText::link) {
      format.setAnchor(true);
      format.setAnchorHref(QString::fromStdString(run.href));
      format.setForeground(QColor(QString::fromStdString(style_.linkColor)));
      format.setFontUnderline(true);
    }
    return format;
  }

  void addBlock(const Block& block, bool first)
  {
    const auto format = blockFormat(block);
    const auto base = baseFormat(block);
    if (first) {
      cursor_.setBlockFormat(format);
      cursor_.setBlockCharFormat(base);
    } else {
      cursor_.insertBlock(format, base);
    }
    placeInList(block);
    auto at = block.start;
    const auto end = block.start + block.length;
    for (const auto& run : block.runs) {
      addText(at, run.start, base);
      addText(run.start, run.start + run.length, runFormat(base, run));
      at = run.start + run.length;
    }
    addText(at, end, base);
  }

  void placeInList(const Block& block)
  {
    if (block.listDepth == 0) {
      lists_.clear();
      return;
    }
    std::erase_if(lists_, [&](const auto& entry) { return entry.first > block.listDepth; });
    if (block.kind != BlockKind::listItem)
      return;
    auto found = lists_.find(block.listDepth);
    if (found != lists_.end() && found->second.second == block.orderedList) {
      found->second.first->add(cursor_.block());
      return;
    }
    QTextListFormat format;
    format.setStyle(block.orderedList ? QTextListFormat::ListDecimal
                    : block.listDepth % 2 == 1 ? QTextListFormat::ListDisc
                                              : QTextListFormat::ListCircle);
    format.setIndent(block.listDepth + 2 * block.quoteDepth);
    lists_[block.listDepth] = {cursor_.createList(format), block.orderedList};
  }

  // Text of the chapter between two offsets, pictures as images.
  void addText(std::int64_t from, std::int64_t to, const QTextCharFormat& format)
  {
    const std::u16string_view text(chapter_.text);
    while (from < to) {
      const auto object = text.find(ChapterText::objectReplacement, static_cast<std::size_t>(from));
      const auto stop = object == std::u16string_view::npos ? to : std::min<std::int64_t>(to, object);
      if (stop > from)
        cursor_.insertText(qtext(text.substr(static_cast<std::size_t>(from), static_cast<std::size_t>(stop - from))),
                           format);
      if (stop < to) {
        addImage(stop, format);
        from = stop + 1;
      } else {
        from = stop;
      }
    }
  }

  void addImage(std::int64_t offset, const QTextCharFormat& format)
  {
    const auto found = std::ranges::find(chapter_.images, offset, &ChapterText::Image::offset);
    const auto path = found == chapter_.images.end() ? std::string() : found->path;
    QTextImageFormat image;
    image.merge(format);
    image.setName(QString::fromStdString(ChapterDocument::imageResourceName(path)));
    image.setToolTip(found == chapter_.images.end() ? QString() : QString::fromStdString(found->alt));
    QSizeF size(1, 1);
    if (const auto picture = path.empty() || !images_ ? nullptr : images_(path)) {
      QImage drawn;
      drawn.loadFromData(picture->getPNGData().data(), static_cast<int>(picture->getPNGData().size()), "PNG");
      document_->addResource(QTextDocument::ImageResource, QUrl(image.name()), drawn);
      size = QSizeF(picture->getWidth(), picture->getHeight());
    }
    if (found != chapter_.images.end() && found->width > 0 && found->height > 0)
      size = QSizeF(found->width, found->height);
    else if (found != chapter_.images.end() && found->width > 0 && size.width() > 0)
      size = QSizeF(found->width, size.height() * found->width / size.width());
    if (style_.maxImageWidth > 0 && size.width() > style_.maxImageWidth)
      size = QSizeF(style_.maxImageWidth, size.height() * style_.maxImageWidth / size.width());
    if (style_.maxImageHeight > 0 && size.height() > style_.maxImageHeight)
      size = QSizeF(size.width() * style_.maxImageHeight / size.height(), style_.maxImageHeight);
    image.setWidth(size.width());
    image.setHeight(size.height());
    cursor_.insertImage(image);
  }

  const ChapterText& chapter_;
  const ChapterDocument::Style& style_;
  const ChapterDocument::ImageLoader& images_;
  std::unique_ptr<QTextDocument> document_;
  QTextCursor cursor_;
  std::map<int, std::pair<QTextList*, bool>> lists_; // by depth: the list and whether it is ordered
};

} // namespace

namespace ChapterDocument {

std::string imageResourceName(const std::string& path)
{
  return "lexivane-image:" + path;
}

std::unique_ptr<QTextDocument> make(const ChapterText& chapter, const Style& style, const ImageLoader& images)
{
  return Maker(chapter, style, images).make();
}

} // namespace ChapterDocument
