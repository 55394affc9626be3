#pragma once

#include "platform/appkit/graphics/AppKitTypes.h"

#include <memory>
#include <string>

// A font face at a size in points (one point is one device-independent pixel).
class NSFont {
public:
  struct Weight {
    CGFloat rawValue = 0;
    static const Weight ultraLight, thin, light, regular, medium, semibold, bold, heavy, black;
    friend bool operator==(const Weight&, const Weight&) = default;
  };

  static std::shared_ptr<NSFont> systemFont(CGFloat ofSize);
  static std::shared_ptr<NSFont> systemFont(CGFloat ofSize, Weight weight);
  static std::shared_ptr<NSFont> boldSystemFont(CGFloat ofSize);
  // A PostScript-style name ("Roboto-Medium", "Helvetica-Oblique"); none when its
  // family is not installed.
  static std::shared_ptr<NSFont> fontWithName(const std::string& name, CGFloat size);
  static CGFloat systemFontSize() { return 13; }
  static CGFloat smallSystemFontSize() { return 11; }
  static CGFloat labelFontSize() { return 10; }

  CGFloat pointSize() const { return pointSize_; }
  const std::string& fontName() const { return fontName_; }
  const std::string& familyName() const { return familyName_; }
  CGFloat ascender() const;
  // Negative, below the baseline.
  CGFloat descender() const;
  CGFloat leading() const;
  CGFloat capHeight() const;
  // Height is ascent + descent + leading, at least one laid-out line.
  NSRect boundingRectForFont() const;
  bool isEqual(const NSFont& other) const;

  // The face as resolved: an installed family, a CSS-style weight (100…900), italic.
  int cssWeight() const { return cssWeight_; }
  bool isItalic() const { return italic_; }

  NSFont(std::string fontName, std::string familyName, int cssWeight, bool italic, CGFloat pointSize);

private:
  std::string fontName_;
  std::string familyName_;
  int cssWeight_;
  bool italic_;
  CGFloat pointSize_;
};

inline const NSFont::Weight NSFont::Weight::ultraLight{-0.8};
inline const NSFont::Weight NSFont::Weight::thin{-0.6};
inline const NSFont::Weight NSFont::Weight::light{-0.4};
inline const NSFont::Weight NSFont::Weight::regular{0};
inline const NSFont::Weight NSFont::Weight::medium{0.23};
inline const NSFont::Weight NSFont::Weight::semibold{0.3};
inline const NSFont::Weight NSFont::Weight::bold{0.4};
inline const NSFont::Weight NSFont::Weight::heavy{0.56};
inline const NSFont::Weight NSFont::Weight::black{0.62};
