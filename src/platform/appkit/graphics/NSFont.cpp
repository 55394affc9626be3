#include "platform/appkit/graphics/NSFont.h"

#include "platform/appkit/graphics/NSPlatformSettings.h"
#include "platform/appkit/graphics/detail/QtFont.h"

#include <QFontMetricsF>
#include <QTextLayout>

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

int weightValue(NSFont::Weight weight)
{
  static const std::pair<CGFloat, int> table[] = {{-0.8, 100}, {-0.6, 200}, {-0.4, 300}, {0, 400},  {0.23, 500},
                                                  {0.3, 600},  {0.4, 700},  {0.56, 800}, {0.62, 900}};
  int best = 400;
  CGFloat distance = 10;
  for (auto [raw, css] : table)
    if (std::abs(raw - weight.rawValue) < distance) {
      distance = std::abs(raw - weight.rawValue);
      best = css;
    }
  return best;
}

// The style part of a PostScript name: weight and slant.
std::pair<int, bool> styleOf(std::string style)
{
  bool italic = false;
  for (const char* slant : {"Italic", "Oblique"})
    if (auto at = style.find(slant); at != std::string::npos) {
      italic = true;
      style.erase(at);
    }
  static const std::pair<const char*, int> weights[] = {
      {"Thin", 100},     {"UltraLight", 200}, {"ExtraLight", 200}, {"Light", 300}, {"Book", 400},
      {"Roman", 400},    {"Regular", 400},    {"Medium", 500},     {"SemiBold", 600}, {"Semibold", 600},
      {"DemiBold", 600}, {"ExtraBold", 800},  {"Heavy", 800},      {"Bold", 700},  {"Black", 900}};
  for (auto [name, weight] : weights)
    if (style == name)
      return {weight, italic};
  return {400, italic};
}

std::shared_ptr<NSFont> systemFace(CGFloat size, int weight)
{
  const std::string family = NSPlatformSettings::shared().systemFontFamily();
  const std::string resolved = detail::installedFamily(family).value_or(family);
  return std::make_shared<NSFont>(".SystemFont-" + std::to_string(weight), resolved, weight, false, size);
}

} // namespace

NSFont::NSFont(std::string fontName, std::string familyName, int cssWeight, bool italic, CGFloat pointSize)
    : fontName_(std::move(fontName)), familyName_(std::move(familyName)), cssWeight_(cssWeight), italic_(italic),
      pointSize_(pointSize)
{
}

std::shared_ptr<NSFont> NSFont::systemFont(CGFloat ofSize) { return systemFace(ofSize, 400); }

std::shared_ptr<NSFont> NSFont::systemFont(CGFloat ofSize, Weight weight) { return systemFace(ofSize, weightValue(weight)); }

std::shared_ptr<NSFont> NSFont::boldSystemFont(CGFloat ofSize) { return systemFace(ofSize, 700); }

std::shared_ptr<NSFont> NSFont::fontWithName(const std::string& name, CGFloat size)
{
  const auto dash = name.find('-');
  const std::string family = name.substr(0, dash);
  const auto [weight, italic] = styleOf(dash == std::string::npos ? "" : name.substr(dash + 1));
  auto installed = detail::installedFamily(family);
  if (!installed)
    return nullptr;
  return std::make_shared<NSFont>(name, *installed, weight, italic, size);
}

CGFloat NSFont::ascender() const { return QFontMetricsF(detail::qtFont(*this)).ascent(); }
CGFloat NSFont::descender() const { return -QFontMetricsF(detail::qtFont(*this)).descent(); }
CGFloat NSFont::leading() const { return QFontMetricsF(detail::qtFont(*this)).leading(); }
CGFloat NSFont::capHeight() const { return QFontMetricsF(detail::qtFont(*this)).capHeight(); }

NSRect NSFont::boundingRectForFont() const
{
  const QFontMetricsF metrics(detail::qtFont(*this));
  // The text engine rounds line heights; a laid-out line must always fit.
  QTextLayout layout(QStringLiteral("Wg"), detail::qtFont(*this));
  layout.beginLayout();
  QTextLine line = layout.createLine();
  line.setLeadingIncluded(true);
  layout.endLayout();
  const CGFloat height = std::max(metrics.ascent() + metrics.descent() + std::max<qreal>(metrics.leading(), 0), line.height());
  const QRectF box = metrics.boundingRect(QChar('W'));
  return {0, -metrics.descent(), std::max<CGFloat>(box.width(), metrics.maxWidth()), height};
}

bool NSFont::isEqual(const NSFont& other) const
{
  return familyName_ == other.familyName_ && cssWeight_ == other.cssWeight_ && italic_ == other.italic_ &&
         pointSize_ == other.pointSize_;
}
