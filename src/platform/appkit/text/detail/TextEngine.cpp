#include "platform/appkit/text/detail/TextEngine.h"

#include "platform/appkit/graphics/NSPlatformSettings.h"

#include "platform/appkit/graphics/NSColor.h"
#include "platform/appkit/graphics/NSFont.h"
#include "platform/appkit/graphics/NSGraphicsContext.h"
#include "platform/appkit/graphics/NSImage.h"
#include "platform/appkit/text/NSParagraphStyle.h"
#include "platform/appkit/text/NSTextAttachment.h"
#include "platform/appkit/text/NSTextAttachmentCell.h"
#include "platform/appkit/graphics/detail/FocusView.h"
#include "platform/appkit/graphics/detail/GraphicsPort.h"
#include "platform/appkit/graphics/detail/QtColor.h"
#include "platform/appkit/graphics/detail/QtFont.h"
#include "platform/appkit/text/detail/TextEngineElision.h"
#include "platform/appkit/text/detail/Utf8Ranges.h"

#include <QFontMetricsF>
#include <QTextCharFormat>

#include <algorithm>

namespace detail {

namespace {

using Key = NSAttributedString::Key;

constexpr QChar attachmentCharacter(0xFFFC);
// Laid out in place of an attachment character: Qt gives U+FFFC no width outside a
// text document, while this one takes letter spacing and, like U+FFFC, allows a line
// break on either side.
constexpr QChar attachmentStandIn(0x3007);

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

bool rightToLeftLayout()
{
  return NSPlatformSettings::shared().userInterfaceLayoutDirection() == NSUserInterfaceLayoutDirection::rightToLeft;
}

// Left and right mean the edges whatever the paragraph's direction (Qt would swap them
// in a right-to-left paragraph); natural is the layout direction's leading edge.
Qt::Alignment qtAlignment(NSTextAlignment alignment)
{
  switch (alignment) {
  case NSTextAlignment::center:
    return Qt::AlignHCenter;
  case NSTextAlignment::right:
    return Qt::AlignRight | Qt::AlignAbsolute;
  case NSTextAlignment::justified:
    return Qt::AlignJustify;
  case NSTextAlignment::left:
    return Qt::AlignLeft | Qt::AlignAbsolute;
  case NSTextAlignment::natural:
    break;
  }
  return (rightToLeftLayout() ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignAbsolute;
}

// A paragraph runs in the direction of its first strong character (Hebrew and Arabic
// right to left), else in the layout direction; so a truncated right-to-left text
// shows its ellipsis at its logical end, on the left.
Qt::LayoutDirection baseDirection(const QString& text)
{
  for (QChar c : text) {
    switch (c.direction()) {
    case QChar::DirL:
      return Qt::LeftToRight;
    case QChar::DirR:
    case QChar::DirAL:
      return Qt::RightToLeft;
    default:
      break;
    }
  }
  return rightToLeftLayout() ? Qt::RightToLeft : Qt::LeftToRight;
}

QTextCharFormat attachmentFormat(const NSAttributedString::Attributes& attributes, const NSRect& bounds)
{
  QTextCharFormat format = charFormat(attributes);
  QFont font = format.font();
  // Without merging the stand-in never pulls in a fallback face with other metrics.
  font.setStyleStrategy(QFont::NoFontMerging);
  const qreal advance = QFontMetricsF(font).horizontalAdvance(attachmentStandIn);
  format.setFont(font);
  format.setFontStyleStrategy(QFont::NoFontMerging);
  format.setFontLetterSpacingType(QFont::AbsoluteSpacing);
  format.setFontLetterSpacing(bounds.width() - advance);
  format.setForeground(Qt::transparent);
  format.setFontUnderline(false);
  return format;
}

// The line's width without the spaces it ends in, which hang past the line's end.
qreal visibleWidth(const QString& text, const QTextLine& line)
{
  const int lineEnd = line.textStart() + line.textLength();
  int end = lineEnd;
  while (end > line.textStart() && text[end - 1].isSpace())
    --end;
  // A line wrapped after one plain space already leaves that space out of its natural
  // width; measuring by cursor positions would shape the line twice more.
  const bool wrappedAfterOneSpace = lineEnd - end == 1 && text[end] == u' ' && lineEnd < text.size();
  if (end == lineEnd || wrappedAfterOneSpace)
    return line.naturalTextWidth();
  return std::abs(line.cursorToX(end) - line.cursorToX(line.textStart()));
}

std::shared_ptr<NSParagraphStyle> styleOf(const NSAttributedString& text, std::size_t at)
{
  if (at >= text.length())
    return NSParagraphStyle::defaultStyle();
  auto style = valueOf<NSParagraphStyle>(text.attributes(at), Key::paragraphStyle);
  return style ? style : NSParagraphStyle::defaultStyle();
}

} // namespace

TextEngine::TextEngine(const NSAttributedString& text, NSSize size, unsigned options, int maximumNumberOfLines,
                       std::optional<NSLineBreakMode> lastLineTruncation)
    : string_(text.string()), limit_(size)
{
  layOut(text, options, maximumNumberOfLines, lastLineTruncation);
}

TextEngine::~TextEngine() = default;

CGFloat TextEngine::lineHeight(const NSFont& font)
{
  QTextLayout layout(QStringLiteral(" "), qtFont(font));
  layout.beginLayout();
  QTextLine line = layout.createLine();
  line.setLeadingIncluded(true);
  line.setLineWidth(1e6);
  layout.endLayout();
  return line.height();
}

int TextEngine::lineCount() const { return int(lines_.size()); }

std::string TextEngine::lineText(int index) const
{
  const Line& placed = lines_.at(std::size_t(index));
  if (placed.cut) {
    QString shown = placed.cut->elision->text();
    for (const Attachment& attachment : placed.cut->attachments)
      if (placed.cut->elision->shows(attachment.position))
        shown[placed.cut->elision->shownPosition(attachment.position)] = attachmentCharacter;
    return shown.toStdString();
  }
  const Paragraph& paragraph = paragraphs_[std::size_t(placed.paragraph)];
  const QTextLine line = paragraph.layout->lineAt(placed.index);
  return paragraph.text.mid(line.textStart(), line.textLength()).toStdString();
}

CGFloat TextEngine::firstBaseline() const
{
  if (lines_.empty())
    return 0;
  const Line& first = lines_.front();
  const QTextLine line = paragraphs_[std::size_t(first.paragraph)].layout->lineAt(first.index);
  return line.position().y() + line.ascent();
}

TextEngine::LineFragment TextEngine::lineFragment(int index) const
{
  const Line& placed = lines_.at(std::size_t(index));
  const Paragraph& paragraph = paragraphs_[std::size_t(placed.paragraph)];
  const QTextLine line = paragraph.layout->lineAt(placed.index);
  const std::size_t start = utf8Position(paragraph, line.textStart());
  const qreal x0 = line.cursorToX(line.textStart()), x1 = line.cursorToX(line.textStart() + line.textLength());
  LineFragment fragment{{start, placed.end - start}, placed.y, placed.height, std::min(x0, x1),
                        visibleWidth(paragraph.text, line)};
  if (placed.cut) {
    const QTextLine shown = placed.cut->elision->line();
    fragment.textX = line.position().x() + shown.naturalTextRect().x();
    fragment.textWidth = shown.naturalTextWidth();
  }
  return fragment;
}

std::pair<CGFloat, CGFloat> TextEngine::horizontalExtent(int index, NSRange bytes) const
{
  const Line& placed = lines_.at(std::size_t(index));
  const Paragraph& paragraph = paragraphs_[std::size_t(placed.paragraph)];
  const QTextLine line = paragraph.layout->lineAt(placed.index);
  const std::size_t lineStart = utf8Position(paragraph, line.textStart());
  auto characterStart = [&](std::size_t byte) {
    byte = std::clamp(byte, lineStart, placed.end);
    while (byte < string_.size() && (static_cast<unsigned char>(string_[byte]) & 0xC0) == 0x80)
      ++byte;
    return byte;
  };
  qreal from, to;
  if (placed.cut) {
    // A cut line's text starts at the line's start: its positions count from there.
    const QTextLine shown = placed.cut->elision->line();
    auto x = [&](std::size_t byte) {
      byte = characterStart(byte);
      const int source = int(utf16Offset(string_.substr(lineStart, byte - lineStart), byte - lineStart));
      return line.position().x() + shown.cursorToX(placed.cut->elision->shownPosition(source));
    };
    from = x(bytes.location);
    to = x(bytes.upperBound());
  } else {
    auto x = [&](std::size_t byte) {
      return line.cursorToX(std::clamp(utf16Position(paragraph, characterStart(byte)), line.textStart(),
                                       line.textStart() + line.textLength()));
    };
    from = x(bytes.location);
    to = x(bytes.upperBound());
  }
  if (from > to)
    std::swap(from, to);
  return {from, to};
}

std::size_t TextEngine::utf8Position(const Paragraph& paragraph, int utf16Index) const
{
  return paragraph.start + utf8Offset(string_.substr(paragraph.start), std::size_t(utf16Index));
}

int TextEngine::utf16Position(const Paragraph& paragraph, std::size_t byteOffset) const
{
  const std::size_t length = std::size_t(paragraph.text.toUtf8().size());
  return int(utf16Offset(string_.substr(paragraph.start, length), std::min(byteOffset - paragraph.start, length)));
}

void TextEngine::addFormats(Paragraph& paragraph, const NSAttributedString::Attributes& attributes, int utf16Start,
                            const QString& piece) const
{
  const QTextCharFormat format = charFormat(attributes);
  paragraph.textFormats.append({utf16Start, int(piece.size()), format});
  auto attachment = valueOf<NSTextAttachment>(attributes, Key::attachment);
  int from = 0;
  for (int i = 0; attachment && i < piece.size(); ++i) {
    if (piece[i] != attachmentCharacter)
      continue;
    if (i > from)
      paragraph.formats.append({utf16Start + from, i - from, format});
    const NSRect bounds = attachment->attachmentBounds();
    paragraph.formats.append({utf16Start + i, 1, attachmentFormat(attributes, bounds)});
    paragraph.attachments.push_back({utf16Start + i, attachment, bounds});
    from = i + 1;
  }
  if (piece.size() > from)
    paragraph.formats.append({utf16Start + from, int(piece.size()) - from, format});
}

TextEngine::Paragraph TextEngine::makeParagraph(const NSAttributedString& text, std::size_t start, std::size_t end) const
{
  Paragraph paragraph;
  paragraph.text = QString::fromStdString(text.string().substr(start, end - start));
  paragraph.start = start;
  std::size_t runStart = 0;
  int utf16Start = 0;
  for (const auto& run : text.runs()) {
    const std::size_t from = std::max(runStart, start), to = std::min(runStart + run.length, end);
    runStart += run.length;
    if (from >= to)
      continue;
    const QString piece = QString::fromStdString(text.string().substr(from, to - from));
    addFormats(paragraph, run.attributes, utf16Start, piece);
    utf16Start += int(piece.size());
  }
  QString laidOut = paragraph.text;
  for (const Attachment& attachment : paragraph.attachments)
    laidOut[attachment.position] = attachmentStandIn;
  paragraph.layout = std::make_unique<QTextLayout>(laidOut);
  const auto attributes = start < text.length() ? text.attributes(std::min(start, text.length() - 1))
                                                 : NSAttributedString::Attributes{};
  paragraph.base = charFormat(attributes);
  paragraph.layout->setFont(paragraph.base.font());
  paragraph.layout->setFormats(paragraph.formats);
  return paragraph;
}

std::shared_ptr<const TextEngine::Cut> TextEngine::cut(const Paragraph& source, NSLineBreakMode mode, qreal width) const
{
  auto textFormatAt = [&source](int position) {
    for (const auto& range : source.textFormats)
      if (position >= range.start && position < range.start + range.length)
        return range.format;
    return source.base;
  };
  auto result = std::make_shared<Cut>();
  result->elision = std::make_unique<TextEngineElision>(source.layout->text(), source.formats, textFormatAt,
                                                        source.layout->textOption(), mode, width);
  result->start = source.start;
  result->attachments = source.attachments;
  return result;
}

// The last line shows the rest of the text from its start, cut to fit.
void TextEngine::truncateLastLine(const NSAttributedString& text, NSLineBreakMode mode)
{
  Line& last = lines_.back();
  const Paragraph& owner = paragraphs_[std::size_t(last.paragraph)];
  const QTextLine line = owner.layout->lineAt(last.index);
  Paragraph rest = makeParagraph(text, utf8Position(owner, line.textStart()), string_.size());
  rest.layout->setText(rest.layout->text().replace(QChar('\n'), QChar(' ')));
  rest.layout->setTextOption(owner.layout->textOption());
  const qreal indent = line.position().x();
  last.cut = cut(rest, mode, limit_.width > 0 ? std::max<qreal>(1, limit_.width - indent) : 1e6);
  last.end = string_.size();
}

std::pair<qreal, qreal> TextEngine::attachmentExtras(const Paragraph& paragraph, const QTextLine& line) const
{
  qreal above = 0, below = 0;
  for (const Attachment& attachment : paragraph.attachments) {
    if (attachment.position < line.textStart() || attachment.position >= line.textStart() + line.textLength())
      continue;
    above = std::max(above, attachment.bounds.maxY() - line.ascent());
    below = std::max(below, -attachment.bounds.minY() - line.descent());
  }
  return {above, below};
}

void TextEngine::layOut(const NSAttributedString& text, unsigned options, int maximumNumberOfLines,
                        std::optional<NSLineBreakMode> lastLineTruncation)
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
    const std::size_t next = p + 1 < starts.size() ? starts[p + 1] : string.size();
    const std::size_t end = p + 1 < starts.size() ? next - 1 : string.size();
    paragraphs_.push_back(makeParagraph(text, start, end));
    Paragraph& paragraph = paragraphs_.back();
    const auto style = styleOf(text, start);
    const bool elides = truncates(style->lineBreakMode()) && limit_.width > 0;
    const bool wraps = multiLine && limit_.width > 0 && !elides && style->lineBreakMode() != NSLineBreakMode::byClipping;
    QTextOption option(limit_.width > 0 ? qtAlignment(style->alignment()) : Qt::AlignLeft | Qt::AlignAbsolute);
    option.setTextDirection(baseDirection(paragraph.text));
    option.setWrapMode(!wraps ? QTextOption::NoWrap
                       : style->lineBreakMode() == NSLineBreakMode::byCharWrapping ? QTextOption::WrapAnywhere
                                                                                  : QTextOption::WrapAtWordBoundaryOrAnywhere);
    paragraph.layout->setTextOption(option);
    paragraph.layout->beginLayout();
    for (int index = 0;; ++index) {
      QTextLine line = paragraph.layout->createLine();
      if (!line.isValid())
        break;
      if (maximumNumberOfLines > 0 && int(lines_.size()) >= maximumNumberOfLines) {
        full = true;
        break;
      }
      line.setLeadingIncluded(true);
      const qreal indent = index == 0 ? style->firstLineHeadIndent() : style->headIndent();
      const qreal available = limit_.width > 0 ? std::max<qreal>(1, limit_.width - indent) : 1e6;
      line.setLineWidth(available);
      const auto [above, below] = attachmentExtras(paragraph, line);
      const qreal natural = line.height() + above + below;
      qreal height = std::max<qreal>(natural, style->minimumLineHeight());
      if (style->maximumLineHeight() > 0)
        height = std::min<qreal>(height, style->maximumLineHeight());
      if (limit_.height > 0 && y + height > limit_.height + 1e-6) {
        full = true;
        break;
      }
      line.setPosition(QPointF(indent, y + (height - natural) + above));
      const bool endsParagraph = line.textStart() + line.textLength() >= paragraph.text.size();
      Line placed{int(p), index, y, height, nullptr,
                  endsParagraph ? next : utf8Position(paragraph, line.textStart() + line.textLength())};
      if (elides && line.naturalTextWidth() > available + 1e-6)
        placed.cut = cut(paragraph, style->lineBreakMode(), available);
      lines_.push_back(std::move(placed));
      y += height + style->lineSpacing();
    }
    paragraph.layout->endLayout();
    y += style->paragraphSpacing() - style->lineSpacing();
    if (full && truncateLast && !lines_.empty()) {
      const auto owner = styleOf(text, paragraphs_[std::size_t(lines_.back().paragraph)].start)->lineBreakMode();
      truncateLastLine(text, lastLineTruncation.value_or(truncates(owner) ? owner : NSLineBreakMode::byTruncatingTail));
    }
  }
  for (const Line& placed : lines_) {
    const Paragraph& paragraph = paragraphs_[std::size_t(placed.paragraph)];
    const QTextLine line = paragraph.layout->lineAt(placed.index);
    const qreal used = placed.cut ? placed.cut->elision->line().naturalTextWidth() : visibleWidth(paragraph.text, line);
    width = std::max(width, line.position().x() + used);
  }
  if (!lines_.empty()) {
    const Line& last = lines_.back();
    used_ = {width, last.y + last.height};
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
      if (placed.cut) {
        const QTextLine shown = placed.cut->elision->line();
        shown.draw(&painter, QPointF(line.position().x(), line.position().y() + line.ascent() - shown.ascent()));
      } else {
        line.draw(&painter, QPointF(0, 0));
      }
    }
  });
  drawAttachments(rect);
}

void TextEngine::drawAttachments(const NSRect& rect) const
{
  const bool flipped = NSGraphicsContext::current()->isFlipped();
  auto drawAt = [&](const Attachment& attachment, qreal x, qreal baseline) {
    const qreal top = baseline - attachment.bounds.maxY();
    const NSSize size = attachment.bounds.size;
    const NSRect frame(rect.minX() + x, flipped ? rect.minY() + top : rect.maxY() - top - size.height, size.width,
                       size.height);
    if (auto cell = attachment.attachment->attachmentCell())
      cell->draw(frame, focusView());
    else if (auto image = attachment.attachment->image())
      image->draw(frame);
  };
  for (const Line& placed : lines_) {
    const Paragraph& paragraph = paragraphs_[std::size_t(placed.paragraph)];
    const QTextLine line = paragraph.layout->lineAt(placed.index);
    const qreal baseline = line.position().y() + line.ascent();
    if (placed.cut) {
      const TextEngineElision& elision = *placed.cut->elision;
      for (const Attachment& attachment : placed.cut->attachments) {
        if (!elision.shows(attachment.position))
          continue;
        const int at = elision.shownPosition(attachment.position);
        const qreal x = std::min(elision.line().cursorToX(at), elision.line().cursorToX(at + 1));
        drawAt(attachment, line.position().x() + x, baseline);
      }
      continue;
    }
    for (const Attachment& attachment : paragraph.attachments) {
      if (attachment.position < line.textStart() || attachment.position >= line.textStart() + line.textLength())
        continue;
      drawAt(attachment, std::min(line.cursorToX(attachment.position), line.cursorToX(attachment.position + 1)),
             baseline);
    }
  }
}

} // namespace detail
