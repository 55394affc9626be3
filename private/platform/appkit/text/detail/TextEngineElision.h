#pragma once

#include "platform/appkit/text/NSParagraphStyle.h"

#include <QFont>
#include <QString>
#include <QTextLayout>

#include <functional>
#include <memory>

namespace detail {

// One line of formatted text cut down to a width, with "…" standing for what it drops:
// the kept characters keep their formats (fonts, colours, underlines, attachment
// stand-ins), and the ellipsis takes the format of the text it replaces. Head, tail
// and middle truncation keep the end, the start, or both ends of the text.
class TextEngineElision {
public:
  using FormatAt = std::function<QTextCharFormat(int)>;

  // `formats` lay the text out; `textFormatAt` answers the text style of a position,
  // which the ellipsis takes. The ellipsis is always shown, even when all the text
  // fits: the caller cuts only where text is left out.
  TextEngineElision(const QString& text, const QList<QTextLayout::FormatRange>& formats, const FormatAt& textFormatAt,
                    const QTextOption& option, NSLineBreakMode mode, qreal width);
  ~TextEngineElision();

  // The shown text, "…" included.
  QString text() const { return layout_->text(); }
  bool shows(int sourcePosition) const { return sourcePosition < kept_ || sourcePosition >= resumed_; }
  // Where a position of the source text lands in the shown text; dropped characters
  // fall onto the ellipsis, the first of them taking its width.
  int shownPosition(int sourcePosition) const;
  QTextLine line() const { return layout_->lineAt(0); }

private:
  void cut(const QString& text, const QList<QTextLayout::FormatRange>& formats, const FormatAt& textFormatAt,
           const QTextOption& option, NSLineBreakMode mode, qreal width);

  std::unique_ptr<QTextLayout> layout_;
  int kept_ = 0;    // the characters before this one are kept
  int resumed_ = 0; // and those from this one on
};

} // namespace detail
