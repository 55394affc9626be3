#pragma once

#include "platform/appkit/graphics/AppKitTypes.h"

#include <memory>
#include <string>

class NSFont;

enum NSFontTraitMask : unsigned { NSItalicFontMask = 1, NSBoldFontMask = 2 };

class NSFontManager {
public:
  static NSFontManager& shared();

  // Weight on the 0–15 scale (5 regular, 9 bold); none when the family is not installed.
  std::shared_ptr<NSFont> font(const std::string& withFamily, unsigned traits, int weight, CGFloat size) const;
};
