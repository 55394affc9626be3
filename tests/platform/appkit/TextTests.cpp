#include "DrawingFixture.h"

#include "platform/appkit/text/NSAttributedString.h"
#include "platform/appkit/text/NSAttributedStringSearch.h"
#include "platform/appkit/graphics/NSColor.h"
#include "platform/appkit/graphics/NSFont.h"
#include "platform/appkit/graphics/NSFontManager.h"
#include "platform/appkit/text/NSParagraphStyle.h"
#include "platform/appkit/text/NSStringDrawing.h"
#include "platform/appkit/graphics/NSPlatformSettings.h"
#include "platform/appkit/text/detail/TextEngine.h"
#include "platform/appkit/text/detail/Utf8Ranges.h"
#include "platform/foundation/FatalError.h"

#include <gtest/gtest.h>

#include <QApplication>

#include <algorithm>
#include <cmath>

namespace {

using Key = NSAttributedString::Key;

class TextTest : public testing::Test {
protected:
  // A family every machine with Qt has, so measurements are stable.
  void SetUp() override { NSPlatformSettings::shared().setSystemFontFamily("DejaVu Sans"); }

  std::shared_ptr<NSFont> font = NSFont::fontWithName("DejaVuSans", 12);
  // One laid-out line; the engine's heights are whole multiples of it.
  CGFloat lineHeight() const { return text("A").size().height; }

  NSAttributedString text(const std::string& string, std::shared_ptr<NSParagraphStyle> style = nullptr) const
  {
    NSAttributedString::Attributes attributes{{Key::font, font}};
    if (style)
      attributes[Key::paragraphStyle] = style;
    return NSAttributedString(string, attributes);
  }
};

TEST_F(TextTest, FontsResolveToInstalledFamiliesOnly)
{
  ASSERT_TRUE(font);
  EXPECT_EQ(font->familyName(), "DejaVu Sans");
  EXPECT_EQ(NSFont::fontWithName("Avenir-Book", 12), nullptr);
  EXPECT_EQ(NSFont::systemFont(13)->familyName(), "DejaVu Sans");
  EXPECT_EQ(QApplication::font().family().toStdString(), "DejaVu Sans") << "Qt's own widgets use the same family";
  EXPECT_EQ(NSFont::systemFont(13, NSFont::Weight::semibold)->cssWeight(), 600);
  EXPECT_EQ(NSFont::fontWithName("DejaVuSans-BoldOblique", 12)->cssWeight(), 700);
  EXPECT_TRUE(NSFont::fontWithName("DejaVuSans-BoldOblique", 12)->isItalic());
  EXPECT_EQ(NSFontManager::shared().font("DejaVu Sans", NSBoldFontMask, 5, 12)->cssWeight(), 700);
  EXPECT_EQ(NSFontManager::shared().font("Didot", 0, 5, 12), nullptr);
  // Aliases reach their metric twins, also when the desktop lists them once per foundry.
  for (const char* family : {"Helvetica", "Palatino", "Courier", "Arial", "Times"})
    EXPECT_TRUE(NSFontManager::shared().font(family, NSItalicFontMask, 5, 12)) << family;
  EXPECT_GT(font->ascender(), 0);
  EXPECT_LT(font->descender(), 0);
  EXPECT_GE(font->boundingRectForFont().height(), lineHeight());
  EXPECT_NEAR(font->ascender() - font->descender() + font->leading(), lineHeight(), 1);
}

TEST_F(TextTest, MeasurementArithmetic)
{
  const CGFloat L = lineHeight();
  auto spaced = std::make_shared<NSMutableParagraphStyle>();
  spaced->setLineSpacing(5);
  spaced->setParagraphSpacing(7);
  const std::string longText = "one two three four five six seven eight nine ten eleven twelve";
  const CGFloat fullWidth = text(longText).size().width;
  struct Case {
    const char* what;
    NSAttributedString string;
    NSSize limit;
    unsigned options;
    CGFloat height;
  };
  const Case cases[] = {
      {"three paragraphs", text("A\nB\nC"), {0, 0}, NSStringDrawingUsesLineFragmentOrigin, 3 * L},
      {"one line without line fragment origin", text("A\nB\nC"), {0, 0}, 0, L},
      {"paragraph spacing between paragraphs", text("A\nB", spaced), {0, 0}, NSStringDrawingUsesLineFragmentOrigin, 2 * L + 7},
      {"line spacing between wrapped lines", text("A B", spaced), {text("A ").size().width + 1, 0},
       NSStringDrawingUsesLineFragmentOrigin, 2 * L + 5},
      {"height limit keeps whole lines", text("A\nB\nC"), {100, 2.5 * L}, NSStringDrawingUsesLineFragmentOrigin, 2 * L},
      {"height limit below one line", text("A\nB"), {100, 0.5 * L}, NSStringDrawingUsesLineFragmentOrigin, 0},
      {"empty text", text(""), {100, 0}, NSStringDrawingUsesLineFragmentOrigin, 0},
      {"empty text in one line", text(""), {0, 0}, 0, 0},
  };
  for (const auto& c : cases)
    EXPECT_NEAR(c.string.boundingRect(c.limit, c.options).height(), c.height, 1e-6) << c.what;
  EXPECT_GT(text("\n").boundingRect({100, 0}, NSStringDrawingUsesLineFragmentOrigin).height(), 1.5 * L)
      << "empty lines of a text are lines";

  const NSRect wrapped = text(longText).boundingRect({fullWidth / 2.5, 0}, NSStringDrawingUsesLineFragmentOrigin);
  const CGFloat lines = wrapped.height() / L;
  EXPECT_NEAR(lines, std::round(lines), 1e-6);
  EXPECT_GE(lines, 3);
  EXPECT_LE(wrapped.width(), fullWidth / 2.5);
}

TEST_F(TextTest, Truncation)
{
  auto tail = std::make_shared<NSMutableParagraphStyle>();
  tail->setLineBreakMode(NSLineBreakMode::byTruncatingTail);
  auto head = std::make_shared<NSMutableParagraphStyle>();
  head->setLineBreakMode(NSLineBreakMode::byTruncatingHead);
  const std::string ellipsis = "\u2026";
  const CGFloat L = lineHeight();
  const CGFloat wide = text("Hello wonderful world").size().width;
  struct Case {
    const char* what;
    NSAttributedString string;
    NSSize limit;
    unsigned options;
    std::vector<std::string> lines; // empty text: only checks that it ends (or starts) with "…"
    bool endsWithEllipsis;
  };
  const Case cases[] = {
      {"fits untouched", text("Hello wonderful world", tail), {wide + 1, 0}, 1, {"Hello wonderful world"}, false},
      {"tail", text("Hello wonderful world", tail), {wide / 2, 0}, 1, {""}, true},
      {"last visible line", text("Hello wonderful world and more words"), {wide / 2, 2 * L}, 1 | 32, {"", ""}, true},
      {"no ellipsis when all fits", text("Hello\nworld"), {wide, 2 * L}, 1 | 32, {"Hello", "world"}, false},
  };
  for (const auto& c : cases) {
    detail::TextEngine engine(c.string, c.limit, c.options);
    ASSERT_EQ(engine.lineCount(), int(c.lines.size())) << c.what;
    for (int i = 0; i < engine.lineCount(); ++i) {
      if (!c.lines[std::size_t(i)].empty()) {
        EXPECT_EQ(engine.lineText(i), c.lines[std::size_t(i)]) << c.what;
      }
    }
    const std::string last = engine.lineText(engine.lineCount() - 1);
    const bool ends = last.size() >= ellipsis.size() && last.compare(last.size() - ellipsis.size(), ellipsis.size(), ellipsis) == 0;
    EXPECT_EQ(ends, c.endsWithEllipsis) << c.what << ": " << last;
    EXPECT_LE(engine.usedSize().width, c.limit.width + 1e-6) << c.what;
  }
  detail::TextEngine headTruncated(text("Hello wonderful world", head), {wide / 2, 0}, 1);
  EXPECT_EQ(headTruncated.lineText(0).rfind(ellipsis, 0), 0u) << headTruncated.lineText(0);
}

TEST_F(TextTest, Utf8RangesMapToUtf16)
{
  // "é" is two bytes and one UTF-16 unit; "😀" is four bytes and two units.
  const std::string s = "a\u00e9b\U0001F600c";
  struct Case {
    std::size_t byte;
    std::size_t utf16;
  };
  const Case cases[] = {{0, 0}, {1, 1}, {3, 2}, {4, 3}, {8, 5}, {9, 6}};
  for (const auto& c : cases) {
    EXPECT_EQ(detail::utf16Offset(s, c.byte), c.utf16) << c.byte;
    EXPECT_EQ(detail::utf8Offset(s, c.utf16), c.byte) << c.utf16;
  }
  for (std::size_t splitting : {2u, 5u, 6u, 7u, 10u})
    EXPECT_THROW(detail::utf16Offset(s, splitting), FatalErrorRaised) << splitting;
}

TEST_F(TextTest, AttributeRunsOverByteRanges)
{
  NSMutableAttributedString string(text("h\u00e9llo world"));
  const NSRange hello{0, 6};
  string.addAttribute(Key::underlineStyle, NSUnderlineStyle::single, hello);
  NSRange effective;
  EXPECT_TRUE(string.attribute(Key::underlineStyle, 1, &effective).has_value());
  EXPECT_EQ(effective, hello);
  EXPECT_FALSE(string.attribute(Key::underlineStyle, 6).has_value());
  EXPECT_TRUE(string.attribute(Key::font, 6).has_value());

  EXPECT_THROW(string.addAttribute(Key::link, std::string("x"), NSRange{0, 2}), FatalErrorRaised);
  EXPECT_THROW(string.attributes(12), FatalErrorRaised);

  string.replaceCharacters(NSRange{7, 5}, "th\u00e8re");
  EXPECT_EQ(string.string(), "h\u00e9llo th\u00e8re");
  EXPECT_EQ(string.rangeOf("TH\u00c8RE"), (NSRange{7, 6}));
  EXPECT_EQ(string.rangeOf("absent").location, NSNotFound);

  std::vector<NSRange> runs;
  string.enumerateAttribute(Key::underlineStyle, NSRange{0, string.length()},
                            [&](const std::any& value, NSRange range, bool&) {
                              if (value.has_value())
                                runs.push_back(range);
                            });
  EXPECT_EQ(runs, (std::vector<NSRange>{hello}));
}

TEST_F(TextTest, CaseInsensitiveSearchFromAByteOffset)
{
  // "Étude étude": É and é take two bytes each.
  struct Case {
    const char* string;
    const char* term;
    std::size_t from;
    NSRange expected;
  };
  const Case cases[] = {
      {"Cardiology, cardiac", "CARD", 0, {0, 4}},
      {"Cardiology, cardiac", "CARD", 4, {12, 4}},
      {"Cardiology, cardiac", "CARD", 16, {NSNotFound, 0}},
      {"\u00c9tude \u00e9tude", "\u00c9TUDE", 0, {0, 6}},
      {"\u00c9tude \u00e9tude", "\u00c9TUDE", 6, {7, 6}},
      {"Cardiology, cardiac", "", 0, {NSNotFound, 0}},
      {"Cardiology, cardiac", "CARD", 19, {NSNotFound, 0}},
      {"Cardiology, cardiac", "CARD", 40, {NSNotFound, 0}},
  };
  for (const auto& c : cases) {
    NSMutableAttributedString string(text(c.string));
    const NSRange found = rangeOf(string, c.term, c.from);
    EXPECT_EQ(found.location, c.expected.location) << c.string << " from " << c.from;
    if (c.expected.location != NSNotFound) {
      EXPECT_EQ(found.length, c.expected.length) << c.string << " from " << c.from;
    }
  }
  // Every occurrence, each search continuing after the last.
  NSMutableAttributedString string(text("Cardiology, cardiac, CARDS"));
  std::vector<std::size_t> starts;
  for (NSRange r = rangeOf(string, "card", 0); r.location != NSNotFound; r = rangeOf(string, "card", r.upperBound()))
    starts.push_back(r.location);
  EXPECT_EQ(starts, (std::vector<std::size_t>{0, 12, 21}));
  EXPECT_THROW(rangeOf(text("\u00c9tude"), "tude", 1), FatalErrorRaised);
}

TEST_F(TextTest, DrawnTextIsUprightInUnflippedViews)
{
  // A tall glyph drawn at the top of the view: its ink must sit in the upper rows.
  for (bool flipped : {false, true}) {
    DrawingFixture surface(60, 60, flipped);
    NSAttributedString::Attributes attributes{{Key::font, NSFont::fontWithName("DejaVuSans", 20)},
                                              {Key::foregroundColor, NSColor::black()}};
    NSAttributedString glyph("T", attributes);
    const NSSize size = glyph.size();
    surface.draw([&] { glyph.draw(NSPoint{0, flipped ? 0 : 60 - size.height}); });
    // The bar of a "T" is its top: the first inked row should be near the top and
    // show a wide stroke.
    int firstRow = -1;
    int widest = 0;
    for (int y = 0; y < 60 && firstRow < 0; ++y)
      for (int x = 0; x < 60; ++x)
        if (surface.image().pixelColor(x, y).alpha() > 128) {
          firstRow = y;
          break;
        }
    ASSERT_GE(firstRow, 0) << "flipped=" << flipped;
    EXPECT_LT(firstRow, 15) << "flipped=" << flipped;
    for (int x = 0; x < 60; ++x)
      widest += surface.image().pixelColor(x, firstRow + 1).alpha() > 128;
    EXPECT_GT(widest, 8) << "flipped=" << flipped;
  }
}

} // namespace

namespace {

// The rows and columns a colour covers on a surface, in view coordinates (y as the
// view counts it).
struct TextInk {
  double minX = 1e9, maxX = -1, minY = 1e9, maxY = -1;
  bool empty() const { return maxX < 0; }
};

TextInk textInkOf(const DrawingFixture& surface, int width, int height, bool flipped)
{
  TextInk ink;
  for (int row = 0; row < height; ++row)
    for (int x = 0; x < width; ++x)
      if (surface.image().pixelColor(x, row).alpha() > 100) {
        const double y = flipped ? row : height - 1 - row;
        ink.minX = std::min<double>(ink.minX, x);
        ink.maxX = std::max<double>(ink.maxX, x);
        ink.minY = std::min(ink.minY, y);
        ink.maxY = std::max(ink.maxY, y);
      }
  return ink;
}

TEST_F(TextTest, StringsMeasureAndDrawLikeTheirAttributedForm)
{
  const NSAttributedString::Attributes attributes{{Key::font, font}, {Key::foregroundColor, NSColor::black()}};
  EXPECT_EQ(NSStringDrawing::size("Hello", attributes), NSAttributedString("Hello", attributes).size());
  EXPECT_EQ(NSStringDrawing::boundingRect("Hello world", {30, 0}, 1, attributes),
            NSAttributedString("Hello world", attributes).boundingRect({30, 0}, 1));
  for (bool flipped : {false, true}) {
    DrawingFixture plain(80, 40, flipped), attributed(80, 40, flipped);
    plain.draw([&] { NSStringDrawing::draw("Hi", NSPoint{5, 5}, attributes); });
    attributed.draw([&] { NSAttributedString("Hi", attributes).draw(NSPoint{5, 5}); });
    EXPECT_EQ(plain.image(), attributed.image()) << flipped;
  }
}

TEST_F(TextTest, TheTruncatingOptionsKeepTheTextInsideItsBoxInEitherKindOfView)
{
  const NSAttributedString::Attributes attributes{{Key::font, font}, {Key::foregroundColor, NSColor::black()}};
  const std::string longText = "Hello wonderful world and many more words that will not fit";
  const CGFloat L = lineHeight();
  const NSRect box{10, 10, 90, 2 * L};
  for (bool flipped : {false, true}) {
    DrawingFixture surface(120, 80, flipped);
    surface.draw([&] { NSStringDrawing::draw(longText, box, 41, attributes); });
    const TextInk ink = textInkOf(surface, 120, 80, flipped);
    ASSERT_FALSE(ink.empty()) << flipped;
    EXPECT_GE(ink.minX, box.minX()) << flipped;
    EXPECT_LE(ink.maxX, box.maxX()) << flipped;
    EXPECT_GE(ink.minY, box.minY() - 0.5) << flipped;
    EXPECT_LE(ink.maxY, box.maxY()) << flipped;
    // Two lines shown: ink spans more than one line height.
    EXPECT_GT(ink.maxY - ink.minY, L) << flipped;
    // The first line starts at the top of the box: in a flipped view near minY, in
    // an unflipped one near maxY.
    if (flipped)
      EXPECT_LT(ink.minY, box.minY() + L / 2);
    else
      EXPECT_GT(ink.maxY, box.maxY() - L / 2);
    // Device metrics change nothing in where the text goes.
    DrawingFixture typographic(120, 80, flipped);
    typographic.draw([&] { NSStringDrawing::draw(longText, box, 33, attributes); });
    EXPECT_EQ(typographic.image(), surface.image()) << flipped;
  }
}

TEST_F(TextTest, WithoutTheLineFragmentOriginTheRectangleOriginIsTheBaseline)
{
  const NSAttributedString::Attributes attributes{{Key::font, NSFont::fontWithName("DejaVuSans", 20)},
                                                  {Key::foregroundColor, NSColor::black()}};
  for (bool flipped : {false, true}) {
    DrawingFixture surface(120, 80, flipped);
    surface.draw([&] { NSAttributedString("HH\nHH", attributes).draw(NSRect{10, 40, 100, 30}, 0); });
    const TextInk ink = textInkOf(surface, 120, 80, flipped);
    ASSERT_FALSE(ink.empty());
    // Capitals sit on the baseline and rise from it: above it on screen.
    if (flipped) {
      EXPECT_NEAR(ink.maxY, 39, 1.5);
      EXPECT_LT(ink.minY, 30);
    } else {
      EXPECT_NEAR(ink.minY, 40, 1.5);
      EXPECT_GT(ink.maxY, 50);
    }
    EXPECT_LT(ink.maxY - ink.minY, 25) << "one line only";
  }
}

} // namespace
