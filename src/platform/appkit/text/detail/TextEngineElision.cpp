#include "platform/appkit/text/detail/TextEngineElision.h"

#include <QFontMetricsF>

#include <algorithm>
#include <cmath>

namespace detail {

namespace {

constexpr QChar ellipsis(0x2026);
// Shaping across the cut can differ from the sum of the parts by a hair.
constexpr qreal tolerance = 1e-3;

} // namespace

TextEngineElision::TextEngineElision(const QString& text, const QList<QTextLayout::FormatRange>& formats,
                                     const FormatAt& textFormatAt, const QTextOption& option, NSLineBreakMode mode,
                                     qreal width)
{
  QTextLayout source(text);
  source.setFormats(formats);
  QTextOption noWrap;
  noWrap.setWrapMode(QTextOption::NoWrap);
  noWrap.setTextDirection(option.textDirection());
  source.setTextOption(noWrap);
  source.beginLayout();
  QTextLine whole = source.createLine();
  whole.setLineWidth(1e6);
  source.endLayout();

  const int n = int(text.size());
  auto span = [&](int from, int to) { return std::abs(whole.cursorToX(to) - whole.cursorToX(from)); };
  auto ellipsisWidth = [&](int at) {
    return QFontMetricsF(textFormatAt(std::clamp(at, 0, std::max(n - 1, 0))).font()).horizontalAdvance(ellipsis);
  };
  kept_ = 0;
  resumed_ = n;
  if (mode == NSLineBreakMode::byTruncatingHead) {
    while (resumed_ > 0) {
      const int p = source.previousCursorPosition(resumed_);
      if (span(p, n) + ellipsisWidth(p - 1) > width)
        break;
      resumed_ = p;
    }
  } else if (mode == NSLineBreakMode::byTruncatingMiddle) {
    const qreal budget = width - ellipsisWidth(n / 2);
    while (kept_ < n && span(0, source.nextCursorPosition(kept_)) <= budget / 2)
      kept_ = source.nextCursorPosition(kept_);
    while (resumed_ > kept_ && span(source.previousCursorPosition(resumed_), n) <= budget - span(0, kept_))
      resumed_ = source.previousCursorPosition(resumed_);
  } else {
    while (kept_ < n) {
      const int p = source.nextCursorPosition(kept_);
      if (span(0, p) + ellipsisWidth(p) > width)
        break;
      kept_ = p;
    }
  }
  cut(text, formats, textFormatAt, option, mode, width);
  // Drop one more character while shaping across the cut still overflows.
  while (line().naturalTextWidth() > width + tolerance && (kept_ > 0 || resumed_ < n)) {
    const bool fromStart = resumed_ == n || (kept_ > 0 && span(0, kept_) >= span(resumed_, n));
    if (fromStart)
      kept_ = source.previousCursorPosition(kept_);
    else
      resumed_ = source.nextCursorPosition(resumed_);
    cut(text, formats, textFormatAt, option, mode, width);
  }
}

TextEngineElision::~TextEngineElision() = default;

void TextEngineElision::cut(const QString& text, const QList<QTextLayout::FormatRange>& formats,
                            const FormatAt& textFormatAt, const QTextOption& option, NSLineBreakMode mode, qreal width)
{
  const int n = int(text.size());
  const int shift = kept_ + 1 - resumed_;
  QList<QTextLayout::FormatRange> cutFormats;
  for (const auto& range : formats) {
    const int from = range.start, to = range.start + range.length;
    if (from < kept_)
      cutFormats.append({from, std::min(to, kept_) - from, range.format});
    if (to > resumed_) {
      const int start = std::max(from, resumed_);
      cutFormats.append({start + shift, to - start, range.format});
    }
  }
  const int replaced = mode == NSLineBreakMode::byTruncatingHead ? resumed_ - 1 : kept_;
  const QTextCharFormat ellipsisFormat = textFormatAt(std::clamp(replaced, 0, std::max(n - 1, 0)));
  cutFormats.append({kept_, 1, ellipsisFormat});

  layout_ = std::make_unique<QTextLayout>(text.left(kept_) + ellipsis + text.mid(resumed_), ellipsisFormat.font());
  layout_->setFormats(cutFormats);
  QTextOption oneLine = option;
  oneLine.setWrapMode(QTextOption::NoWrap);
  layout_->setTextOption(oneLine);
  layout_->beginLayout();
  QTextLine shown = layout_->createLine();
  shown.setLeadingIncluded(true);
  shown.setLineWidth(width);
  layout_->endLayout();
}

int TextEngineElision::shownPosition(int sourcePosition) const
{
  if (sourcePosition < kept_)
    return sourcePosition;
  if (sourcePosition >= resumed_)
    return sourcePosition + kept_ + 1 - resumed_;
  return sourcePosition == kept_ ? kept_ : kept_ + 1;
}

} // namespace detail
