#pragma once

#include "platform/appkit/NSAttributedString.h"

#include <QFont>
#include <QColor>
#include <QString>
#include <QTextLayout>

#include <memory>
#include <optional>
#include <vector>

namespace detail {

// Lays an attributed string out the way the kit measures and draws text: one
// QTextLayout per paragraph, each line ascent + descent + leading high.
//   - size: width 0 means no wrapping limit, height 0 means no height limit;
//   - without NSStringDrawingUsesLineFragmentOrigin each paragraph is one line;
//   - with a height limit only whole lines whose bottoms fit are kept, and with
//     NSStringDrawingTruncatesLastVisibleLine the last kept line ends in "…" when
//     text remains;
//   - truncating line-break modes keep each paragraph on one elided line.
class TextEngine {
public:
  TextEngine(const NSAttributedString& text, NSSize size, unsigned options);
  ~TextEngine();

  NSSize usedSize() const { return used_; }
  int lineCount() const;
  // The text a visible line shows, "…" included where it was truncated.
  std::string lineText(int index) const;
  // Draws into the current graphics context with the text's top left at the top left
  // of `rect` (upright in either kind of context), clipped to `rect` when it has a size.
  void draw(const NSRect& rect) const;

private:
  struct Line {
    int paragraph;
    int index;
    qreal y;
    std::optional<QString> elided;
  };
  struct Paragraph {
    std::unique_ptr<QTextLayout> layout;
    QFont font;
    QColor color;
  };

  void layOut(const NSAttributedString& text, unsigned options);
  void addParagraph(const NSAttributedString& text, std::size_t start, std::size_t end);

  NSSize limit_;
  std::vector<Paragraph> paragraphs_;
  std::vector<Line> lines_;
  NSSize used_;
};

} // namespace detail
