#pragma once

#include "platform/appkit/text/NSAttributedString.h"

#include <string>

// Measuring and drawing plain text with attributes, on the same engine as
// NSAttributedString: each call is the attributed string's own with the attributes
// over the whole text.
struct NSStringDrawing {
  using Attributes = NSAttributedString::Attributes;

  static NSSize size(const std::string& string, const Attributes& withAttributes);
  static NSRect boundingRect(const std::string& string, NSSize with, unsigned options, const Attributes& attributes);
  static void draw(const std::string& string, const NSRect& in, const Attributes& withAttributes);
  static void draw(const std::string& string, NSPoint at, const Attributes& withAttributes);
  static void draw(const std::string& string, const NSRect& with, unsigned options, const Attributes& attributes);
};
