#pragma once

#include "platform/appkit/graphics/AppKitTypes.h"

class NSAttributedString;

// The way the system sizes text that may wrap. The line height L is the box height of
// the last font the string carries (the 16-point system font when it has none); the
// text itself is always measured with its own attributes.

// The height the text needs at the width; with maxLines > 0 measured within
// (round(L) + 1) × maxLines, as the whole lines that fit. Not rounded.
CGFloat height(const NSAttributedString& string, CGFloat forWidth, CGFloat maxLines);
// The height without a cap divided by L, truncated.
long numberOfLines(const NSAttributedString& string, CGFloat forWidth);

// The three measures a wrapping note needs at one width: its height without a cap,
// its number of lines (as numberOfLines) and its height within maxLines (as height).
struct TextMeasures {
  CGFloat height = 0;
  long lines = 0;
  CGFloat cappedHeight = 0;
};
// One layout when the whole text fits within maxLines (its lines fall the same with or
// without the cap), a second, capped one only when it does not.
TextMeasures measure(const NSAttributedString& string, CGFloat forWidth, CGFloat maxLines);
