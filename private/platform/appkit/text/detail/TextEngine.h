#pragma once

#include "platform/appkit/text/NSAttributedString.h"
#include "platform/appkit/text/NSParagraphStyle.h"

#include <QFont>
#include <QTextCharFormat>
#include <QString>
#include <QTextLayout>

#include <memory>
#include <optional>
#include <utility>
#include <vector>

class NSFont;
class NSTextAttachment;

namespace detail {

class TextEngineElision;

// Whether the mode keeps a paragraph on one line, cut with "…" where it does not fit.
inline bool truncates(NSLineBreakMode mode)
{
  return mode == NSLineBreakMode::byTruncatingHead || mode == NSLineBreakMode::byTruncatingTail ||
         mode == NSLineBreakMode::byTruncatingMiddle;
}

// Lays an attributed string out the way the kit measures and draws text: one
// QTextLayout per paragraph, each line ascent + descent + leading high.
//   - size: width 0 means no wrapping limit, height 0 means no height limit;
//   - without NSStringDrawingUsesLineFragmentOrigin each paragraph is one line;
//   - with a height limit (or a maximum number of lines) only whole lines that fit
//     are kept, and with NSStringDrawingTruncatesLastVisibleLine the last kept line
//     shows the rest of the text cut to fit, with "…" where text is left out: at
//     the end unless `lastLineTruncation` (or else a truncating paragraph) says head
//     or middle;
//   - truncating line-break modes keep each paragraph on one line, cut when it does
//     not fit;
//   - cut lines keep the formats of the characters they show, and the ellipsis takes
//     the format of the first character it stands for (the last, for head truncation);
//   - an attachment character (U+FFFC with the attachment attribute) takes its
//     attachment's width and raises its line to the attachment's height; the text
//     engine lays out a stand-in character of that width, since Qt gives U+FFFC no
//     width outside a text document. A cut line draws the attachments it shows.
class TextEngine {
public:
  TextEngine(const NSAttributedString& text, NSSize size, unsigned options, int maximumNumberOfLines = 0,
             std::optional<NSLineBreakMode> lastLineTruncation = std::nullopt);
  ~TextEngine();

  // Ascent + descent + leading of a line set in the font alone.
  static CGFloat lineHeight(const NSFont& font);

  NSSize usedSize() const { return used_; }
  int lineCount() const;
  // The text a visible line shows, "…" included where it was truncated.
  std::string lineText(int index) const;

  struct LineFragment {
    // Bytes of the text the line holds, a paragraph's line break included; a line
    // that was truncated holds the rest of its paragraph (or of the text).
    NSRange characters;
    // Measured down from the top of the text.
    CGFloat top = 0;
    CGFloat height = 0;
    // Where the line's text starts (indent, alignment) and how wide it is.
    CGFloat textX = 0;
    CGFloat textWidth = 0;
  };
  LineFragment lineFragment(int index) const;
  // Measured down from the top of the text: the first line's baseline (0 without lines).
  CGFloat firstBaseline() const;
  // Left and right edges of the characters of `bytes` that lie on line `index`. A
  // byte inside a character counts as the end of that character, so the character's
  // width belongs to its first byte only.
  std::pair<CGFloat, CGFloat> horizontalExtent(int index, NSRange bytes) const;

  // Draws into the current graphics context with the text's top left at the top left
  // of `rect` (upright in either kind of context), clipped to `rect` when it has a size.
  // Attachment cells are drawn afterwards in the context's own coordinates, with the
  // focus view as their control view.
  void draw(const NSRect& rect) const;

private:
  struct Attachment {
    int position; // UTF-16 index in the paragraph
    std::shared_ptr<NSTextAttachment> attachment;
    NSRect bounds;
  };
  // A line cut to fit, over the text from the line's start: its paragraph, or for a
  // truncated last line the rest of the text with line breaks as spaces.
  struct Cut {
    std::unique_ptr<TextEngineElision> elision;
    std::size_t start; // byte offset of the text cut
    std::vector<Attachment> attachments; // UTF-16 positions in the text cut
  };
  struct Line {
    int paragraph;
    int index;
    qreal y;
    qreal height;
    std::shared_ptr<const Cut> cut;
    std::size_t end; // byte offset after the line's last character
  };
  struct Paragraph {
    std::unique_ptr<QTextLayout> layout;
    QString text; // as stored: attachment characters are still U+FFFC here
    std::size_t start;
    QTextCharFormat base;
    QList<QTextLayout::FormatRange> formats;     // as laid out
    QList<QTextLayout::FormatRange> textFormats; // attachments in the style of their run
    std::vector<Attachment> attachments;
  };

  void layOut(const NSAttributedString& text, unsigned options, int maximumNumberOfLines,
              std::optional<NSLineBreakMode> lastLineTruncation);
  Paragraph makeParagraph(const NSAttributedString& text, std::size_t start, std::size_t end) const;
  void addFormats(Paragraph& paragraph, const NSAttributedString::Attributes& attributes, int utf16Start,
                  const QString& piece) const;
  std::shared_ptr<const Cut> cut(const Paragraph& source, NSLineBreakMode mode, qreal width) const;
  void truncateLastLine(const NSAttributedString& text, NSLineBreakMode mode);
  std::pair<qreal, qreal> attachmentExtras(const Paragraph& paragraph, const QTextLine& line) const;
  std::size_t utf8Position(const Paragraph& paragraph, int utf16Index) const;
  int utf16Position(const Paragraph& paragraph, std::size_t byteOffset) const;
  void drawAttachments(const NSRect& rect) const;

  std::string string_;
  NSSize limit_;
  std::vector<Paragraph> paragraphs_;
  std::vector<Line> lines_;
  NSSize used_;
};

} // namespace detail
