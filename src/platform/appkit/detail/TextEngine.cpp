#include "platform/appkit/detail/TextEngine.h"

#include "platform/appkit/NSColor.h"
#include "platform/appkit/NSFont.h"
#include "platform/appkit/NSGraphicsContext.h"
#include "platform/appkit/NSParagraphStyle.h"
#include "platform/appkit/detail/GraphicsPort.h"
#include "platform/appkit/detail/QtColor.h"
#include "platform/appkit/detail/QtFont.h"

#include <QFontMetricsF>
#include <QTextCharFormat>

#include <algorithm>

namespace detail {

namespace {

using Key = NSAttributedString::Key;

template <typename T> std::shared_ptr<T> valueOf(const NSAttributedString::Attributes& attributes, const Key& key)
{
  auto found = attributes.find(key);
  if (found == attributes.end())
    return nullptr;
  if (auto value = std::any_cast<std::shared_ptr<T>>(&found->second))
    return *value;
  return nullptr;
}

std::shared_ptr<NSFont> defaultFont()
{
  if (auto helvetica = NSFont::fontWithName("Helvetica", 12))
    return helvetica;
  return NSFont::systemFont(12);
}

QTextCharFormat charFormat(const NSAttributedString::Attributes& attributes)
{
  QTextCharFormat format;
  auto font = valueOf<NSFont>(attributes, Key::font);
  format.setFont(qtFont(font ? *font : *defaultFont()));
  const bool isLink = attributes.count(Key::link) > 0;
  auto color = valueOf<NSColor>(attributes, Key::foregroundColor);
  if (!color)
    color = isLink ? NSColor::linkColor() : NSColor::black();
  format.setForeground(qtColor(color->cgColor()));
  if (auto background = valueOf<NSColor>(attributes, Key::backgroundColor))
    format.setBackground(qtColor(background->cgColor()));
  auto underline = attributes.find(Key::underlineStyle);
  const bool underlined = isLink || (underline != attributes.end() && underline->second.type() == typeid(NSUnderlineStyle) &&
                                     std::any_cast<NSUnderlineStyle>(underline->second) != NSUnderlineStyle::none);
  if (underlined) {
    format.setFontUnderline(true);
    if (auto underlineColor = valueOf<NSColor>(attributes, Key::underlineColor))
      format.setUnderlineColor(qtColor(underlineColor->cgColor()));
  }
  return format;
}

Qt::Alignment qtAlignment(NSTextAlignment alignment)
{
  switch (alignment) {
  case NSTextAlignment::center:
    return Qt::AlignHCenter;
  case NSTextAlignment::right:
    return Qt::AlignRight;
  case NSTextAlignment::justified:
    return Qt::AlignJustify;
  case NSTextAlignment::left:
    return Qt::AlignLeft;
  case NSTextAlignment::natural:
    break;
  }
  return Qt::AlignLeading;
}

bool truncates(NSLineBreakMode mode)
{
  return mode == NSLineBreakMode::byTruncatingHead || mode == NSLineBreakMode::byTruncatingTail ||
         mode == NSLineBreakMode::byTruncatingMiddle;
}

Qt::TextElideMode elideMode(NSLineBreakMode mode)
{
  if (mode == NSLineBreakMode::byTruncatingHead)
    return Qt::ElideLeft;
  if (mode == NSLineBreakMode::byTruncatingMiddle)
    return Qt::ElideMiddle;
  return Qt::ElideRight;
}

std::shared_ptr<NSParagraphStyle> styleOf(const NSAttributedString& text, std::size_t at)
{
  if (at >= text.length())
    return NSParagraphStyle::defaultStyle();
  auto style = valueOf<NSParagraphStyle>(text.attributes(at), Key::paragraphStyle);
  return style ? style : NSParagraphStyle::defaultStyle();
}

} // namespace

TextEngine::TextEngine(const NSAttributedString& text, NSSize size, unsigned options) : limit_(size)
{
  layOut(text, options);
}

TextEngine::~TextEngine() = default;

int TextEngine::lineCount() const { return int(lines_.size()); }

std::string TextEngine::lineText(int index) const
{
  const Line& placed = lines_.at(std::size_t(index));
  if (placed.elided)
    return placed.elided->toStdString();
  const QTextLayout& layout = *paragraphs_[std::size_t(placed.paragraph)].layout;
  const QTextLine line = layout.lineAt(placed.index);
  return layout.text().mid(line.textStart(), line.textLength()).toStdString();
}

void TextEngine::addParagraph(const NSAttributedString& text, std::size_t start, std::size_t end)
{
  Paragraph paragraph;
  const std::string slice = text.string().substr(start, end - start);
  paragraph.layout = std::make_unique<QTextLayout>(QString::fromStdString(slice));
  QList<QTextLayout::FormatRange> formats;
  std::size_t runStart = 0;
  int utf16Start = 0;
  for (const auto& run : text.runs()) {
    const std::size_t from = std::max(runStart, start), to = std::min(runStart + run.length, end);
    runStart += run.length;
    if (from >= to)
      continue;
    const int length = int(QString::fromStdString(text.string().substr(from, to - from)).size());
    formats.append({utf16Start, length, charFormat(run.attributes)});
    utf16Start += length;
  }
  const auto attributes = start < text.length() ? text.attributes(std::min(start, text.length() - 1))
                                                 : NSAttributedString::Attributes{};
  const QTextCharFormat base = charFormat(attributes);
  paragraph.font = base.font();
  paragraph.color = base.foreground().color();
  paragraph.layout->setFont(paragraph.font);
  paragraph.layout->setFormats(formats);
  paragraphs_.push_back(std::move(paragraph));
}

void TextEngine::layOut(const NSAttributedString& text, unsigned options)
{
  const bool multiLine = options & NSStringDrawingUsesLineFragmentOrigin;
  const bool truncateLast = options & NSStringDrawingTruncatesLastVisibleLine;
  const std::string& string = text.string();
  std::vector<std::size_t> starts{0};
  for (std::size_t i = 0; i < string.size(); ++i)
    if (string[i] == '\n')
      starts.push_back(i + 1);
  if (!multiLine)
    starts.resize(1);

  qreal y = 0;
  qreal width = 0;
  bool full = false;
  for (std::size_t p = 0; p < starts.size() && !full; ++p) {
    const std::size_t start = starts[p];
    const std::size_t end = multiLine && p + 1 < starts.size() ? starts[p + 1] - 1 : string.size();
    const std::string slice = string.substr(start, end - start);
    addParagraph(text, start, multiLine ? end : string.size());
    Paragraph& paragraph = paragraphs_.back();
    const auto style = styleOf(text, start);
    const bool elides = truncates(style->lineBreakMode()) && limit_.width > 0;
    const bool wraps = multiLine && limit_.width > 0 && !elides && style->lineBreakMode() != NSLineBreakMode::byClipping;
    QTextOption option(limit_.width > 0 ? qtAlignment(style->alignment()) : Qt::AlignLeft);
    option.setWrapMode(!wraps ? QTextOption::NoWrap
                       : style->lineBreakMode() == NSLineBreakMode::byCharWrapping ? QTextOption::WrapAnywhere
                                                                                  : QTextOption::WrapAtWordBoundaryOrAnywhere);
    paragraph.layout->setTextOption(option);
    paragraph.layout->beginLayout();
    for (int index = 0;; ++index) {
      QTextLine line = paragraph.layout->createLine();
      if (!line.isValid())
        break;
      line.setLeadingIncluded(true);
      const qreal indent = index == 0 ? style->firstLineHeadIndent() : style->headIndent();
      line.setLineWidth(limit_.width > 0 ? std::max<qreal>(1, limit_.width - indent) : 1e6);
      qreal height = std::max<qreal>(line.height(), style->minimumLineHeight());
      if (style->maximumLineHeight() > 0)
        height = std::min<qreal>(height, style->maximumLineHeight());
      if (limit_.height > 0 && y + height > limit_.height + 1e-6) {
        full = true;
        break;
      }
      line.setPosition(QPointF(indent, y + (height - line.height())));
      Line placed{int(p), index, y, std::nullopt};
      if (elides) {
        const QFontMetricsF metrics(paragraph.font);
        placed.elided = metrics.elidedText(QString::fromStdString(slice), elideMode(style->lineBreakMode()),
                                           limit_.width - indent);
        width = std::max(width, indent + metrics.horizontalAdvance(*placed.elided));
      } else {
        width = std::max(width, indent + line.naturalTextWidth());
      }
      lines_.push_back(placed);
      y += height + style->lineSpacing();
    }
    paragraph.layout->endLayout();
    y += style->paragraphSpacing() - style->lineSpacing();
    if (full && truncateLast && !lines_.empty()) {
      Line& last = lines_.back();
      const Paragraph& owner = paragraphs_[std::size_t(last.paragraph)];
      const QTextLine line = owner.layout->lineAt(last.index);
      const std::size_t ownerStart = starts[std::size_t(last.paragraph)];
      const QString rest = QString::fromStdString(string.substr(ownerStart)).mid(line.textStart()).replace('\n', ' ');
      last.elided = QFontMetricsF(owner.font).elidedText(rest + QString(QChar(0x2026)), Qt::ElideRight,
                                                           limit_.width > 0 ? limit_.width : 1e6);
    }
  }
  if (!lines_.empty()) {
    const Line& last = lines_.back();
    const QTextLine line = paragraphs_[std::size_t(last.paragraph)].layout->lineAt(last.index);
    used_ = {width, line.position().y() + line.height()};
  }
}

void TextEngine::draw(const NSRect& rect) const
{
  auto context = NSGraphicsContext::current();
  if (!context)
    return;
  GraphicsPort& port = context->port();
  port.paintUpright(port.state().compositingOperation, rect, [&](QPainter& painter, const QRectF& area) {
    if (limit_.width > 0 && limit_.height > 0)
      painter.setClipRect(area, Qt::IntersectClip);
    for (const Line& placed : lines_) {
      const Paragraph& paragraph = paragraphs_[std::size_t(placed.paragraph)];
      const QTextLine line = paragraph.layout->lineAt(placed.index);
      if (placed.elided) {
        painter.setFont(paragraph.font);
        painter.setPen(paragraph.color);
        painter.drawText(QPointF(line.position().x(), line.position().y() + line.ascent()), *placed.elided);
      } else {
        line.draw(&painter, QPointF(0, 0));
      }
    }
  });
}

} // namespace detail
