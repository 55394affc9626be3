#include "DrawingFixture.h"
#include "KitTestSupport.h"

#include "platform/appkit/graphics/NSColor.h"
#include "platform/appkit/graphics/NSFont.h"
#include "platform/appkit/graphics/NSGraphics.h"
#include "platform/appkit/graphics/NSImage.h"
#include "platform/appkit/text/NSLayoutManager.h"
#include "platform/appkit/text/NSParagraphStyle.h"
#include "platform/appkit/graphics/NSPlatformSettings.h"
#include "platform/appkit/text/NSStringDrawing.h"
#include "platform/appkit/text/NSTextAttachment.h"
#include "platform/appkit/text/NSTextAttachmentCell.h"
#include "platform/appkit/text/NSTextContainer.h"
#include "platform/appkit/text/NSTextStorage.h"
#include "platform/appkit/views/NSView.h"
#include "platform/appkit/graphics/detail/FocusView.h"
#include "platform/appkit/graphics/detail/QtFont.h"
#include "platform/appkit/text/detail/TextEngine.h"
#include "platform/appkit/views/make.h"
#include "platform/appkit/testing/FrameCapture.h"
#include "platform/foundation/FatalError.h"

#include <gtest/gtest.h>

#include <QFontInfo>
#include <QGuiApplication>
#include <QScreen>

#include <algorithm>
#include <set>

namespace {

using Key = NSAttributedString::Key;
constexpr CGFloat unbounded = 3.4028234663852886e38;

// A text laid out as the system lays out titles: storage, one container, padding 0.
struct Layout {
  std::shared_ptr<NSTextStorage> storage;
  std::shared_ptr<NSLayoutManager> manager = std::make_shared<NSLayoutManager>();
  std::shared_ptr<NSTextContainer> container;

  Layout(const NSAttributedString& text, CGFloat width, CGFloat padding = 0)
      : storage(std::make_shared<NSTextStorage>(text)),
        container(std::make_shared<NSTextContainer>(NSSize{width, unbounded}))
  {
    container->setLineFragmentPadding(padding);
    manager->addTextContainer(container);
    storage->addLayoutManager(manager);
    manager->ensureLayout(*container);
  }

  NSRect used() { return manager->usedRect(*container); }
  // The glyph ranges of the lines, in order.
  std::vector<NSRange> lines()
  {
    std::vector<NSRange> result;
    const NSRange laidOut = manager->glyphRange(*container);
    for (std::size_t glyph = laidOut.location; glyph < laidOut.upperBound();) {
      NSRange line;
      manager->lineFragmentRect(glyph, &line);
      result.push_back(line);
      glyph = line.upperBound();
    }
    return result;
  }
};

class TextLayoutTest : public testing::Test {
protected:
  void SetUp() override { NSPlatformSettings::shared().setSystemFontFamily("DejaVu Sans"); }

  std::shared_ptr<NSFont> font = NSFont::fontWithName("DejaVuSans", 18);
  NSAttributedString::Attributes attributes{{Key::font, font}, {Key::foregroundColor, NSColor::black()}};

  NSAttributedString text(const std::string& string) const { return NSAttributedString(string, attributes); }
  CGFloat width(const std::string& string) const { return NSStringDrawing::size(string, attributes).width; }
  CGFloat lineHeight() const { return NSLayoutManager().defaultLineHeight(*font); }

  static std::string words(int count)
  {
    std::string result;
    for (int i = 0; i < count; ++i)
      result += i ? " word" : "word";
    return result;
  }
};

TEST_F(TextLayoutTest, FontPointsAreDeviceIndependentPixels)
{
  const qreal dpi = QGuiApplication::primaryScreen()->logicalDotsPerInch();
  for (CGFloat size : {9.0, 13.0, 24.0}) {
    const QFont qt = detail::qtFont(*NSFont::fontWithName("DejaVuSans", size));
    EXPECT_NEAR(qt.pointSizeF(), size * 72 / dpi, 1e-9) << size;
    EXPECT_EQ(QFontInfo(qt).pixelSize(), int(size)) << size;
  }
  // Metrics scale with the size.
  auto small = NSFont::fontWithName("DejaVuSans", 12), large = NSFont::fontWithName("DejaVuSans", 24);
  EXPECT_NEAR(large->ascender(), 2 * small->ascender(), 1);
  EXPECT_NEAR(large->descender(), 2 * small->descender(), 1);
  EXPECT_NEAR(NSLayoutManager().defaultLineHeight(*large), 2 * NSLayoutManager().defaultLineHeight(*small), 1.5);
}

TEST_F(TextLayoutTest, WrappedTextFillsWholeLinesGreedily)
{
  const CGFloat L = lineHeight();
  const CGFloat W = width(words(3)) + 2;
  struct Case {
    int words;
    std::size_t lines;
  };
  for (const Case c : {Case{1, 1}, Case{3, 1}, Case{4, 2}, Case{12, 4}, Case{13, 5}}) {
    const std::string string = words(c.words);
    Layout layout(text(string), W);
    const auto lines = layout.lines();
    ASSERT_EQ(lines.size(), c.lines) << c.words;
    EXPECT_EQ(layout.manager->glyphRange(*layout.container), (NSRange{0, string.size()}));
    EXPECT_EQ(layout.manager->numberOfGlyphs(), string.size());
    EXPECT_NEAR(layout.used().height(), double(c.lines) * L, 1e-6) << c.words;
    EXPECT_LE(layout.used().width(), W) << c.words;
    // Each line holds what fits and no more: the next line's first word would not fit.
    for (std::size_t i = 0; i + 1 < lines.size(); ++i) {
      const std::string held = string.substr(lines[i].location, lines[i].length);
      const std::string next = string.substr(lines[i + 1].location, 4);
      EXPECT_LE(width(held.substr(0, held.find_last_not_of(' ') + 1)), W) << c.words << " line " << i;
      EXPECT_GT(width(held + next), W) << c.words << " line " << i;
    }
    // The check that decides a smaller title face: more than four lines.
    const bool exceedsFour = layout.used().height() > 4 * font->boundingRectForFont().height();
    EXPECT_EQ(exceedsFour, c.lines > 4) << c.words;
  }
}

TEST_F(TextLayoutTest, MaximumNumberOfLinesStopsLayout)
{
  const CGFloat L = lineHeight();
  const CGFloat W = width(words(3)) + 2;
  const std::string string = words(13);
  struct Case {
    int maximum;
    NSLineBreakMode mode;
    std::size_t laidOut;
    CGFloat height;
  };
  const Case cases[] = {
      {0, NSLineBreakMode::byWordWrapping, string.size(), 5 * L},
      {2, NSLineBreakMode::byWordWrapping, 30, 2 * L},
      // A truncated last line holds the rest of the text.
      {1, NSLineBreakMode::byTruncatingTail, string.size(), L},
  };
  for (const auto& c : cases) {
    Layout layout(text(string), W);
    layout.container->setMaximumNumberOfLines(c.maximum);
    layout.container->setLineBreakMode(c.mode);
    EXPECT_EQ(layout.manager->glyphRange(*layout.container), (NSRange{0, c.laidOut})) << c.maximum;
    EXPECT_NEAR(layout.used().height(), c.height, 1e-6) << c.maximum;
    EXPECT_LE(layout.used().width(), W) << c.maximum;
    if (c.laidOut < string.size()) {
      NSRange effective{1, 1};
      EXPECT_EQ(layout.manager->lineFragmentRect(c.laidOut, &effective), NSZeroRect);
      EXPECT_EQ(effective.location, NSNotFound);
    }
  }
}

TEST_F(TextLayoutTest, LineFragmentsAreMeasuredDownFromTheTop)
{
  const CGFloat L = lineHeight();
  const CGFloat padding = 5;
  // "é" takes two bytes, so the second line starts at byte 16 and its glyph ranges
  // count bytes.
  const std::string string = "word w\u00e9rd word word\nlast";
  const CGFloat W = width("word w\u00e9rd word") + 2;
  Layout layout(text(string), W + 2 * padding, padding);
  struct Case {
    std::size_t glyph;
    CGFloat top;
    NSRange line;
  };
  const Case cases[] = {
      {0, 0, {0, 16}}, {15, 0, {0, 16}}, {16, 1 * L, {16, 5}}, {20, 1 * L, {16, 5}}, {21, 2 * L, {21, 4}},
  };
  for (const auto& c : cases) {
    NSRange effective;
    const NSRect fragment = layout.manager->lineFragmentRect(c.glyph, &effective);
    EXPECT_EQ(fragment, NSRect(0, c.top, W + 2 * padding, L)) << c.glyph;
    EXPECT_EQ(effective, c.line) << c.glyph;
  }
  EXPECT_THROW(layout.manager->lineFragmentRect(string.size()), FatalErrorRaised);
  const NSRect used = layout.used();
  EXPECT_EQ(used.minX(), 0);
  EXPECT_NEAR(used.height(), 3 * L, 1e-6);
  EXPECT_NEAR(used.width(), width("word w\u00e9rd word") + 2 * padding, 0.5);
}

TEST_F(TextLayoutTest, GlyphRectsAddUpToTheLine)
{
  const CGFloat L = lineHeight();
  const std::string string = "h\u00e9llo world";
  Layout layout(text(string), 1000, 5);
  CGFloat sum = 0;
  for (std::size_t glyph = 0; glyph < string.size(); ++glyph) {
    const NSRect rect = layout.manager->boundingRect({glyph, 1}, *layout.container);
    EXPECT_NEAR(rect.height(), L, 1e-6) << glyph;
    EXPECT_EQ(rect.minY(), 0) << glyph;
    sum += rect.width();
  }
  EXPECT_NEAR(sum, width(string), 0.5);
  // The continuation byte of "é" is zero wide, at the character's end.
  const NSRect e = layout.manager->boundingRect({1, 1}, *layout.container);
  const NSRect continuation = layout.manager->boundingRect({2, 1}, *layout.container);
  EXPECT_GT(e.width(), 0);
  EXPECT_EQ(continuation.width(), 0);
  EXPECT_NEAR(continuation.minX(), e.maxX(), 1e-6);
  EXPECT_NEAR(e.minX(), 5 + width("h"), 0.5);

  const NSRect whole = layout.manager->boundingRect({0, string.size()}, *layout.container);
  EXPECT_NEAR(whole.minX(), 5, 1e-6);
  EXPECT_NEAR(whole.width(), width(string), 0.5);
}

TEST_F(TextLayoutTest, EditsAndContainerChangesLayOutAgain)
{
  const std::string string = words(13);
  Layout layout(text(string), width(words(3)) + 2);
  ASSERT_EQ(layout.lines().size(), 5u);
  layout.storage->addAttribute(Key::font, NSFont::fontWithName("DejaVuSans", 9), {0, layout.storage->length()});
  EXPECT_LE(layout.lines().size(), 3u);
  EXPECT_NEAR(layout.used().height(), double(layout.lines().size()) *
                                          NSLayoutManager().defaultLineHeight(*NSFont::fontWithName("DejaVuSans", 9)),
              1e-6);

  layout.container->setContainerSize({unbounded, unbounded});
  EXPECT_EQ(layout.lines().size(), 1u);
  layout.storage->replaceCharacters({0, layout.storage->length()}, "");
  EXPECT_EQ(layout.manager->numberOfGlyphs(), 0u);
  EXPECT_EQ(layout.manager->glyphRange(*layout.container).length, 0u);
}

class RecordingCell : public NSTextAttachmentCell {
public:
  explicit RecordingCell(NSSize size) : size_(size) {}
  void draw(const NSRect& withFrame, NSView* in) override { calls.push_back({withFrame, in}); }
  NSSize cellSize() const override { return size_; }

  std::vector<std::pair<NSRect, NSView*>> calls;

private:
  NSSize size_;
};

NSAttributedString withAttachment(const NSAttributedString& before, std::shared_ptr<NSTextAttachment> attachment,
                                  const NSAttributedString& after)
{
  NSMutableAttributedString result(before);
  result.append(NSAttributedString(std::move(attachment)));
  result.append(after);
  return result;
}

TEST_F(TextLayoutTest, AttachmentBoundsWidenAndRaiseTheLine)
{
  const CGFloat L = lineHeight();
  const CGFloat plain = text("abcd").size().width;
  const CGFloat ascent = font->ascender(), descent = -font->descender();
  struct Case {
    const char* what;
    NSRect bounds;
    CGFloat height;
  };
  const Case cases[] = {
      {"small icon below the baseline", {0, -2, 12, 12}, L},
      {"tall image", {0, 0, 20, ascent + 10}, L + 10},
      {"deep image", {0, -(descent + 6), 30, 8}, L + 6},
  };
  for (const auto& c : cases) {
    auto attachment = std::make_shared<NSTextAttachment>();
    attachment->setBounds(c.bounds);
    const NSAttributedString string = withAttachment(text("ab"), attachment, text("cd"));
    EXPECT_NEAR(string.size().width, plain + c.bounds.width(), 0.05) << c.what;
    EXPECT_NEAR(string.size().height, c.height, 0.1) << c.what;
    Layout layout(string, 1000);
    // The attachment character is three bytes; only its first glyph has width.
    EXPECT_NEAR(layout.manager->boundingRect({2, 1}, *layout.container).width(), c.bounds.width(), 0.05) << c.what;
    EXPECT_EQ(layout.manager->boundingRect({3, 2}, *layout.container).width(), 0) << c.what;
  }
  // Without bounds the cell's size decides.
  auto sized = std::make_shared<NSTextAttachment>();
  sized->setAttachmentCell(std::make_shared<RecordingCell>(NSSize{7, 5}));
  EXPECT_NEAR(withAttachment(text("ab"), sized, text("cd")).size().width, plain + 7, 0.05);
}

TEST_F(TextLayoutTest, AttachmentCellDrawsAtItsFrameInTheViewsCoordinates)
{
  auto view = std::make_shared<NSView>(NSRect(0, 0, 200, 100));
  const NSPoint at{10, 20};
  for (bool flipped : {true, false}) {
    auto cell = std::make_shared<RecordingCell>(NSSize{10, 8});
    auto attachment = std::make_shared<NSTextAttachment>();
    attachment->setAttachmentCell(cell);
    const NSAttributedString string = withAttachment(text("ab"), attachment, text("cd"));
    DrawingFixture surface(200, 100, flipped);
    surface.draw([&] {
      detail::FocusViewScope focus(view.get());
      string.draw(at);
    });
    ASSERT_EQ(cell->calls.size(), 1u) << flipped;
    const auto [frame, in] = cell->calls.front();
    EXPECT_EQ(in, view.get());
    EXPECT_NEAR(frame.minX(), at.x + width("ab"), 0.05) << flipped;
    EXPECT_EQ(frame.size, (NSSize{10, 8})) << flipped;
    // The cell stands on the baseline, one ascent below the top of the text.
    const CGFloat baselineFromTop = flipped ? frame.maxY() - at.y : at.y + string.size().height - frame.minY();
    EXPECT_NEAR(baselineFromTop, font->ascender(), 0.5) << flipped;
    // The character standing in for the attachment leaves no ink.
    for (int dx = 1; dx < 10; ++dx)
      for (int dy = 1; dy < 8; ++dy)
        EXPECT_EQ(surface.at(frame.minX() + dx, frame.minY() + dy).alpha(), 0) << flipped << dx << dy;
  }
  // Outside a view's drawing the cell has no control view.
  auto cell = std::make_shared<RecordingCell>(NSSize{10, 8});
  auto attachment = std::make_shared<NSTextAttachment>();
  attachment->setAttachmentCell(cell);
  DrawingFixture(50, 50, true).draw([&] { NSAttributedString(attachment).draw(NSPoint{0, 0}); });
  ASSERT_EQ(cell->calls.size(), 1u);
  EXPECT_EQ(cell->calls.front().second, nullptr);
}

class AttachmentDrawingView : public NSView {
public:
  using NSView::NSView;
  void draw(NSRect) override { text.draw(NSPoint{4, 4}); }
  NSAttributedString text;
};

TEST_F(TextLayoutTest, AttachmentCellsDrawnInAViewsPaintGetThatView)
{
  auto window = makeTestWindow({100, 60});
  auto view = make<AttachmentDrawingView>(NSRect(0, 0, 100, 60));
  auto cell = std::make_shared<RecordingCell>(NSSize{10, 8});
  auto attachment = std::make_shared<NSTextAttachment>();
  attachment->setAttachmentCell(cell);
  view->text = withAttachment(text("ab"), attachment, text("cd"));
  window->setContentView(view);
  FrameCapture::of(*window);
  ASSERT_FALSE(cell->calls.empty());
  EXPECT_EQ(cell->calls.back().second, view.get());
}

TEST_F(TextLayoutTest, AttachmentImagesAreDrawnWhereLaidOut)
{
  auto red = std::make_shared<NSImage>(NSSize{12, 12});
  red->lockFocus();
  NSColor::colorWithRed(1, 0, 0, 1)->setFill();
  NSRectFill(NSRect(0, 0, 12, 12));
  red->unlockFocus();
  const CGFloat x = width("ab");
  for (bool withCell : {false, true}) {
    for (bool flipped : {true, false}) {
      auto attachment = std::make_shared<NSTextAttachment>(red);
      attachment->setBounds({0, -2, 12, 12});
      if (withCell)
        attachment->setAttachmentCell(std::make_shared<NSTextAttachmentCell>());
      const NSAttributedString string = withAttachment(text("ab"), attachment, text("cd"));
      DrawingFixture surface(100, 60, flipped);
      surface.draw([&] { string.draw(NSPoint{0, 0}); });
      // The image spans 2 points below the baseline to 10 above it.
      const CGFloat baseline = flipped ? font->ascender() : string.size().height - font->ascender();
      const CGFloat middle = flipped ? baseline - 4 : baseline + 4;
      const CGFloat above = flipped ? baseline - 12 : baseline + 12;
      EXPECT_EQ(surface.at(x + 6, middle), QColor(Qt::red)) << withCell << flipped;
      EXPECT_EQ(surface.at(x + 6, above).alpha(), 0) << withCell << flipped;
    }
  }
}

TEST_F(TextLayoutTest, AttachmentReplacesCharactersKeepingTheRest)
{
  NSMutableAttributedString string(text("Tap + to add"));
  auto attachment = std::make_shared<NSTextAttachment>();
  string.replaceCharacters(string.rangeOf("+"), NSAttributedString(attachment));
  EXPECT_EQ(string.string(), "Tap \uFFFC to add");
  NSRange effective;
  const auto value = string.attribute(Key::attachment, 4, &effective);
  ASSERT_TRUE(value.has_value());
  EXPECT_EQ(std::any_cast<std::shared_ptr<NSTextAttachment>>(value), attachment);
  EXPECT_EQ(effective, (NSRange{4, 3}));
  EXPECT_TRUE(string.attribute(Key::font, 0).has_value());
  EXPECT_TRUE(string.attribute(Key::font, 8).has_value());
  EXPECT_FALSE(string.attribute(Key::font, 4).has_value());
}

TEST_F(TextLayoutTest, TruncatingTextThatFitsKeepsItsRuns)
{
  auto tail = std::make_shared<NSMutableParagraphStyle>();
  tail->setLineBreakMode(NSLineBreakMode::byTruncatingTail);
  NSMutableAttributedString string(text("ab"));
  string.append(NSAttributedString("cd", {{Key::font, font}, {Key::foregroundColor, NSColor::colorWithRed(1, 0, 0, 1)}}));
  string.addAttribute(Key::paragraphStyle, std::shared_ptr<NSParagraphStyle>(tail), {0, 4});
  DrawingFixture surface(100, 40, true);
  surface.draw([&] { string.draw(NSRect(0, 0, 100, 40)); });
  std::set<int> reds;
  for (int y = 0; y < 40; ++y)
    for (int x = 0; x < 100; ++x) {
      const QColor pixel = surface.image().pixelColor(x, y);
      if (pixel.alpha() > 200 && pixel.red() > 200 && pixel.green() < 60)
        reds.insert(x);
    }
  ASSERT_FALSE(reds.empty());
  EXPECT_GE(*reds.begin(), int(width("ab")) - 1);
}

// Colours of solid ink, for telling runs apart in drawn text.
enum class Ink { none, black, red, blue };

Ink inkOf(const QColor& pixel)
{
  if (pixel.alpha() < 200)
    return Ink::none;
  if (pixel.red() > 200 && pixel.green() < 60 && pixel.blue() < 60)
    return Ink::red;
  if (pixel.blue() > 200 && pixel.red() < 60 && pixel.green() < 60)
    return Ink::blue;
  if (pixel.red() < 60 && pixel.green() < 60 && pixel.blue() < 60)
    return Ink::black;
  return Ink::none;
}

// The solid inks of rows [top, bottom) of an image, column by column from the left.
std::vector<Ink> inkColumns(const QImage& image, int top, int bottom)
{
  std::vector<Ink> columns;
  for (int x = 0; x < image.width(); ++x)
    for (int y = top; y < bottom; ++y)
      if (const Ink ink = inkOf(image.pixelColor(x, y)); ink != Ink::none) {
        columns.push_back(ink);
        break;
      }
  return columns;
}

std::shared_ptr<NSParagraphStyle> breaking(NSLineBreakMode mode)
{
  auto style = std::make_shared<NSMutableParagraphStyle>();
  style->setLineBreakMode(mode);
  return style;
}

TEST_F(TextLayoutTest, TruncatedLinesKeepTheirRunsUpToTheEllipsis)
{
  const CGFloat L = lineHeight();
  auto coloured = [&](const std::string& string, std::shared_ptr<NSColor> colour) {
    return NSAttributedString(string, {{Key::font, font}, {Key::foregroundColor, std::move(colour)}});
  };
  const auto black = NSColor::black(), red = NSColor::colorWithRed(1, 0, 0, 1), blue = NSColor::colorWithRed(0, 0, 1, 1);
  const std::string filler = "mmmmmmmmmmmmmmmmmmmmmmmm";
  struct Case {
    const char* what;
    std::vector<std::pair<std::string, std::shared_ptr<NSColor>>> runs;
    NSLineBreakMode mode;
    unsigned options;
    int lines;  // drawn; the ink of the last is checked
    Ink first;  // leftmost ink of the last line
    Ink last;   // rightmost ink: the ellipsis, or the kept end
    bool ellipsisAtEnd;
  };
  const Case cases[] = {
      {"tail", {{"ab", black}, {filler, red}}, NSLineBreakMode::byTruncatingTail, 1, 1, Ink::black, Ink::red, true},
      {"head", {{filler, red}, {"yz", blue}}, NSLineBreakMode::byTruncatingHead, 1, 1, Ink::red, Ink::blue, false},
      {"middle", {{"ab", black}, {filler, red}, {"yz", blue}}, NSLineBreakMode::byTruncatingMiddle, 1, 1, Ink::black,
       Ink::blue, false},
      {"last visible line of wrapped text", {{"ab", black}, {filler + " " + filler + " " + filler, red}},
       NSLineBreakMode::byWordWrapping, 1 | 32, 2, Ink::red, Ink::red, true},
  };
  const CGFloat W = width(filler) * 0.6;
  for (const auto& c : cases) {
    NSMutableAttributedString string;
    for (const auto& [piece, colour] : c.runs)
      string.append(coloured(piece, colour));
    string.addAttribute(Key::paragraphStyle, breaking(c.mode), {0, string.length()});
    const NSRect box(0, 0, W, c.lines * L);
    detail::TextEngine engine(string, box.size, c.options);
    ASSERT_EQ(engine.lineCount(), c.lines) << c.what;
    const std::string shown = engine.lineText(c.lines - 1);
    EXPECT_NE(shown.find("\u2026"), std::string::npos) << c.what << ": " << shown;
    EXPECT_EQ(shown.size() >= 3 && shown.compare(shown.size() - 3, 3, "\u2026") == 0, c.ellipsisAtEnd) << shown;
    EXPECT_LE(engine.usedSize().width, W + 1e-6) << c.what;

    DrawingFixture surface(int(W) + 20, int(c.lines * L) + 4, true);
    surface.draw([&] { string.draw(box, c.options); });
    const auto columns = inkColumns(surface.image(), int((c.lines - 1) * L), int(c.lines * L));
    ASSERT_FALSE(columns.empty()) << c.what;
    EXPECT_EQ(columns.front(), c.first) << c.what;
    EXPECT_EQ(columns.back(), c.last) << c.what;
    // The red run is drawn red, up to the ellipsis where it is cut.
    EXPECT_GT(std::count(columns.begin(), columns.end(), Ink::red), 10) << c.what;
  }
}

TEST_F(TextLayoutTest, TruncationMeasuresEachRunInItsOwnFont)
{
  auto bold = NSFont::fontWithName("DejaVuSans-Bold", 18);
  const NSAttributedString::Attributes boldAttributes{{Key::font, bold}, {Key::foregroundColor, NSColor::black()}};
  auto boldWidth = [&](const std::string& s) { return NSStringDrawing::size(s, boldAttributes).width; };
  NSMutableAttributedString string(text("ab"));
  string.append(NSAttributedString("WWWWWWWWWWWWWWWWWWWW", boldAttributes));
  string.addAttribute(Key::paragraphStyle, breaking(NSLineBreakMode::byTruncatingTail), {0, string.length()});
  const CGFloat W = width("ab") + boldWidth("WWWWWWWWW") + 3;
  detail::TextEngine engine(string, {W, 0}, 1);
  const std::string shown = engine.lineText(0);
  ASSERT_GE(shown.size(), 5u);
  ASSERT_EQ(shown.compare(shown.size() - 3, 3, "\u2026"), 0) << shown;
  const std::string keptBold = shown.substr(2, shown.size() - 5);
  // As many bold letters as fit before a bold ellipsis, and no more.
  const CGFloat expected = width("ab") + boldWidth(keptBold + "\u2026");
  EXPECT_LE(expected, W + 0.5) << shown;
  EXPECT_GT(width("ab") + boldWidth(keptBold + "W\u2026"), W - 0.5) << shown;
  EXPECT_NEAR(engine.usedSize().width, expected, 1) << shown;
  EXPECT_EQ(string.boundingRect({W, 0}, 1).width(), engine.usedSize().width);

  // Drawing agrees with the measurement: the ink ends where the measured line ends.
  DrawingFixture surface(int(W) + 40, 40, true);
  surface.draw([&] { string.draw(NSRect(0, 0, W, 40), 1); });
  int rightmost = -1;
  for (int x = 0; x < surface.image().width(); ++x)
    for (int y = 0; y < 40; ++y)
      if (surface.image().pixelColor(x, y).alpha() > 100)
        rightmost = x;
  EXPECT_NEAR(rightmost, expected, 3);
}

TEST_F(TextLayoutTest, AttachmentsOnTruncatedLinesDrawWhereShownOrNotAtAll)
{
  const std::string filler = "mmmmmmmmmmmmmmmmmmmm";
  const CGFloat W = width(filler) * 0.6;
  struct Case {
    const char* what;
    NSLineBreakMode mode;
    bool attachmentFirst; // before the filler, or after it
    bool drawn;
  };
  const Case cases[] = {
      {"kept by tail truncation", NSLineBreakMode::byTruncatingTail, true, true},
      {"cut by tail truncation", NSLineBreakMode::byTruncatingTail, false, false},
      {"kept by head truncation", NSLineBreakMode::byTruncatingHead, false, true},
      {"cut by head truncation", NSLineBreakMode::byTruncatingHead, true, false},
      {"kept at the end by middle truncation", NSLineBreakMode::byTruncatingMiddle, false, true},
  };
  for (const auto& c : cases) {
    auto cell = std::make_shared<RecordingCell>(NSSize{10, 8});
    auto attachment = std::make_shared<NSTextAttachment>();
    attachment->setAttachmentCell(cell);
    const NSAttributedString string =
        c.attachmentFirst ? withAttachment(text("ab"), attachment, text(filler)) : withAttachment(text(filler), attachment, text("yz"));
    NSMutableAttributedString styled(string);
    styled.addAttribute(Key::paragraphStyle, breaking(c.mode), {0, styled.length()});
    const std::size_t at = c.attachmentFirst ? 2 : filler.size();
    detail::TextEngine engine(styled, {W, 0}, 1);
    ASSERT_EQ(engine.lineCount(), 1) << c.what;
    EXPECT_EQ(engine.lineText(0).find("\uFFFC") != std::string::npos, c.drawn) << c.what;
    DrawingFixture surface(int(W) + 20, 40, true);
    surface.draw([&] { styled.draw(NSRect(0, 0, W, 40), 1); });
    ASSERT_EQ(cell->calls.size(), c.drawn ? 1u : 0u) << c.what;
    if (!c.drawn)
      continue;
    const auto [from, to] = engine.horizontalExtent(0, {at, 3});
    EXPECT_NEAR(to - from, 10, 0.05) << c.what;
    EXPECT_NEAR(cell->calls.front().first.minX(), from, 0.05) << c.what;
    EXPECT_LE(cell->calls.front().first.maxX(), W + 0.5) << c.what;
  }
}

TEST_F(TextLayoutTest, ContainersTruncateTheLastLineByTheirMode)
{
  const std::string string = words(13);
  const CGFloat W = width(words(3)) + 2;
  const NSRange lastGlyph{string.size() - 1, 1};
  struct Case {
    NSLineBreakMode mode;
    bool showsTheEnd;
    bool showsTheLineStart;
  };
  const Case cases[] = {
      {NSLineBreakMode::byTruncatingTail, false, true},
      {NSLineBreakMode::byTruncatingHead, true, false},
      {NSLineBreakMode::byTruncatingMiddle, true, true},
  };
  for (const auto& c : cases) {
    Layout layout(text(string), W);
    layout.container->setMaximumNumberOfLines(2);
    layout.container->setLineBreakMode(c.mode);
    const auto lines = layout.lines();
    ASSERT_EQ(lines.size(), 2u) << int(c.mode);
    EXPECT_EQ(lines.back().upperBound(), string.size()) << int(c.mode);
    EXPECT_LE(layout.used().width(), W) << int(c.mode);
    // The text's last letter is shown only when the ellipsis is not at the end, and
    // the line's first letter (whose place the ellipsis takes) only when it is not at
    // the start.
    const NSRect end = layout.manager->boundingRect(lastGlyph, *layout.container);
    EXPECT_EQ(end.width() > 0, c.showsTheEnd) << int(c.mode);
    if (c.showsTheEnd) {
      EXPECT_NEAR(end.maxX(), layout.manager->boundingRect(lines.back(), *layout.container).maxX(), 0.5) << int(c.mode);
    }
    const NSRect start = layout.manager->boundingRect({lines.back().location, 1}, *layout.container);
    EXPECT_NEAR(start.width(), c.showsTheLineStart ? width("w") : width("\u2026"), 0.5) << int(c.mode);
  }
}

TEST_F(TextLayoutTest, StringDrawingAgreesWithAttributedStrings)
{
  const std::string string = words(9) + "\nsecond paragraph";
  const NSAttributedString attributed = text(string);
  EXPECT_EQ(NSStringDrawing::size(string, attributes), attributed.size());
  struct Case {
    NSSize limit;
    unsigned options;
  };
  const CGFloat L = lineHeight();
  for (const Case c : {Case{{0, 0}, 0}, Case{{120, 0}, 1}, Case{{120, 2.5 * L}, 1 | 32}, Case{{120, 0}, 1 | 8}}) {
    EXPECT_EQ(NSStringDrawing::boundingRect(string, c.limit, c.options, attributes),
              attributed.boundingRect(c.limit, c.options))
        << c.options;
  }
  const NSRect box(5, 5, 120, 3 * L);
  DrawingFixture plain(140, 200, false), reference(140, 200, false);
  plain.draw([&] {
    NSStringDrawing::draw(string, box, attributes);
    NSStringDrawing::draw(string, NSPoint{5, 150}, attributes);
  });
  reference.draw([&] {
    attributed.draw(box);
    attributed.draw(NSPoint{5, 150});
  });
  EXPECT_EQ(plain.image(), reference.image());
  DrawingFixture blank(140, 200, false);
  EXPECT_NE(plain.image(), blank.image());
}

} // namespace

namespace {

TEST_F(TextLayoutTest, TextFlowsIntoTheNextContainer)
{
  const CGFloat L = lineHeight();
  const CGFloat W = width(words(3)) + 2;
  const std::string string = words(13); // five lines of at most three words
  auto storage = std::make_shared<NSTextStorage>(text(string));
  auto manager = std::make_shared<NSLayoutManager>();
  auto first = std::make_shared<NSTextContainer>(NSSize{W, 2 * L + 1});
  auto second = std::make_shared<NSTextContainer>(NSSize{W, unbounded});
  auto third = std::make_shared<NSTextContainer>(NSSize{W, unbounded});
  for (const auto& container : {first, second, third}) {
    container->setLineFragmentPadding(0);
    manager->addTextContainer(container);
  }
  storage->addLayoutManager(manager);
  EXPECT_EQ(manager->glyphRange(*first), (NSRange{0, 30})) << "two lines of \"word word word \"";
  EXPECT_EQ(manager->glyphRange(*second), (NSRange{30, string.size() - 30}));
  EXPECT_EQ(manager->glyphRange(*third), (NSRange{string.size(), 0})) << "nothing left for it";
  NSRange line;
  EXPECT_EQ(manager->lineFragmentRect(30, &line), NSRect(0, 0, W, L)) << "measured from its own container's top";
  EXPECT_EQ(line, (NSRange{30, 15}));
  EXPECT_EQ(manager->lineFragmentRect(45, &line).minY(), L);
  NSRange held;
  EXPECT_EQ(manager->textContainer(50, &held), second.get());
  EXPECT_EQ(held, (NSRange{30, string.size() - 30}));
  EXPECT_NEAR(manager->usedRect(*second).height(), 3 * L, 1e-6);
  EXPECT_EQ(manager->boundingRect({28, 4}, *second).minY(), 0) << "the part of the range in the container";

  // A container that truncates keeps the rest of the text to itself.
  first->setLineBreakMode(NSLineBreakMode::byTruncatingTail);
  EXPECT_EQ(manager->glyphRange(*first), (NSRange{0, string.size()}));
  EXPECT_EQ(manager->glyphRange(*second), (NSRange{string.size(), 0}));
}

TEST_F(TextLayoutTest, RightToLeftTextTruncatesAtItsLogicalEnd)
{
  // Hebrew: the first word is the rightmost, and tail truncation drops the last words,
  // which lie on the left, so the ellipsis comes on the left.
  const std::string hebrew = "\u05e9\u05dc\u05d5\u05dd \u05e2\u05d5\u05dc\u05dd \u05e0\u05e4\u05dc\u05d0 "
                             "\u05de\u05d0\u05d5\u05d3 \u05de\u05d0\u05d5\u05d3";
  auto tail = std::make_shared<NSMutableParagraphStyle>();
  tail->setLineBreakMode(NSLineBreakMode::byTruncatingTail);
  NSAttributedString::Attributes truncating = attributes;
  truncating[Key::paragraphStyle] = std::shared_ptr<NSParagraphStyle>(tail);
  const NSAttributedString string(hebrew, truncating);
  const CGFloat limit = string.size().width / 2;
  detail::TextEngine engine(string, {limit, 0}, 1);
  ASSERT_EQ(engine.lineCount(), 1);
  const std::string shown = engine.lineText(0);
  EXPECT_EQ(shown.substr(shown.size() - 3), "\u2026") << shown;
  const auto firstLetter = engine.horizontalExtent(0, {0, 2});
  const auto ellipsis = engine.horizontalExtent(0, {hebrew.size() - 2, 2}); // a dropped letter lands on "…"
  const auto line = engine.lineFragment(0);
  EXPECT_NEAR(firstLetter.second, line.textX + line.textWidth, 0.5) << "the first letter at the text's right end";
  EXPECT_LT(ellipsis.second, firstLetter.first) << "the ellipsis left of the text";
  EXPECT_LE(engine.usedSize().width, limit + 1e-6);
}

TEST_F(TextLayoutTest, NaturalAlignmentFollowsTheLayoutDirectionAndLeftStaysLeft)
{
  auto styled = [&](NSTextAlignment alignment) {
    auto style = std::make_shared<NSMutableParagraphStyle>();
    style->setAlignment(alignment);
    NSAttributedString::Attributes a = attributes;
    a[Key::paragraphStyle] = std::shared_ptr<NSParagraphStyle>(style);
    return a;
  };
  const std::string hebrew = "\u05e9\u05dc\u05d5\u05dd";
  struct Case {
    const char* name;
    bool rightToLeftLayout;
    std::string string;
    NSTextAlignment alignment;
    bool atRight;
  };
  const Case cases[] = {
      {"natural, left-to-right layout", false, "ab", NSTextAlignment::natural, false},
      {"natural, right-to-left layout", true, "ab", NSTextAlignment::natural, true},
      {"left, Hebrew", false, hebrew, NSTextAlignment::left, false},
      {"right, right-to-left layout", true, hebrew, NSTextAlignment::right, true},
      {"left, right-to-left layout", true, "ab", NSTextAlignment::left, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    NSPlatformSettings::shared().setUserInterfaceLayoutDirection(
        c.rightToLeftLayout ? NSUserInterfaceLayoutDirection::rightToLeft : NSUserInterfaceLayoutDirection::leftToRight);
    detail::TextEngine engine(NSAttributedString(c.string, styled(c.alignment)), {200, 0}, 1);
    const auto line = engine.lineFragment(0);
    EXPECT_NEAR(line.textX, c.atRight ? 200 - line.textWidth : 0, 0.5);
  }
  // Without a width the text starts at the left, whatever its direction.
  detail::TextEngine unlimited(NSAttributedString(hebrew, attributes), {0, 0}, 1);
  EXPECT_NEAR(unlimited.lineFragment(0).textX, 0, 0.5);
}

} // namespace
