#include "core/mac/controllers/Reader/FigureViewer/JQImageHandler.h"

#include "platform/appkit/graphics/NSImage.h"
#include "platform/foundation/Locale.h"
#include "platform/lexivane/base/JQImage.h"
#include "support/PngOf.h"
#include "support/lexivane/AwaitTask.h"

#include <gtest/gtest.h>

#include <clocale>
#include <string>

namespace {

Data bytes(const std::string& text) { return Data(text.begin(), text.end()); }

std::string svg(const std::string& viewBox, const std::string& body = R"(<rect width="10" height="10" fill="red"/>)")
{
  return R"(<svg xmlns="http://www.w3.org/2000/svg")" + (viewBox.empty() ? "" : R"( viewBox=")" + viewBox + "\"") +
         ">" + body + "</svg>";
}

std::shared_ptr<JQImage> vectorFigure(const Data& markup) { return std::make_shared<JQImage>(true, Data{}, markup, 0, 0); }

// Counts what it draws through the renderer.
class CountingHandler : public JQImageHandler {
public:
  std::shared_ptr<NSImage> renderSVG(const std::string& markup) override
  {
    ++renders;
    return JQImageHandler::renderSVG(markup);
  }
  int renders = 0;
};

std::shared_ptr<NSImage> make(JQImageHandler& handler, std::shared_ptr<JQImage> image)
{
  return awaitTask(handler.makeImage(std::move(image)));
}

} // namespace

TEST(JQImageHandler, DecodesRasterFiguresWithoutTheCache)
{
  CountingHandler handler;
  const auto png = pngOf(30, 20);
  const auto image = make(handler, std::make_shared<JQImage>(false, bytes(png), bytes(png), 30, 20));
  ASSERT_TRUE(image);
  EXPECT_EQ(image->size().width, 30);
  EXPECT_EQ(image->size().height, 20);
  EXPECT_EQ(JQImageHandler::svgCacheCount(), 0u);
  EXPECT_EQ(handler.renders, 0);
  EXPECT_FALSE(handler.buttonFallbackData);
}

TEST(JQImageHandler, GivesThePlaceholderForWhatCannotBeShown)
{
  const auto missing = NSImage::imageNamed("missing_image");
  ASSERT_TRUE(missing);
  struct Case {
    const char* what;
    std::shared_ptr<JQImage> image;
  };
  const Case cases[] = {
      {"raster bytes that do not decode", std::make_shared<JQImage>(false, bytes("not a png"), Data{}, 0, 0)},
      {"vector source that is not UTF-8", vectorFigure(Data{'<', 's', 'v', 'g', 0xFF, 0xFE, '>'})},
      {"malformed markup", vectorFigure(bytes("<svg xmlns=\"http://www.w3.org/2000/svg\"><rect"))},
      {"markup that is no SVG", vectorFigure(bytes("<html><body>figure</body></html>"))},
      {"no image at all", nullptr},
  };
  for (const auto& c : cases) {
    CountingHandler handler;
    EXPECT_EQ(make(handler, c.image), missing) << c.what;
  }
  EXPECT_EQ(JQImageHandler::svgCacheCount(), 0u) << "failures are not kept";
}

TEST(JQImageHandler, DrawsVectorFiguresAtTheirViewBoxSize)
{
  struct Case {
    std::string markup;
    double width;
    double height;
  };
  const Case cases[] = {
      {svg("0 0 300 150"), 300, 150},
      {svg("0,0,300,150"), 300, 150},
      {svg(""), 1000, 1000},
      {svg("0 0 40 20", R"(<svg viewBox="0 0 400 400"><rect width="4" height="4"/></svg>)"), 40, 20},
      {svg("0 0 100000 50000"), 4096, 2048},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.markup);
    CountingHandler handler;
    const auto image = make(handler, vectorFigure(bytes(c.markup)));
    ASSERT_TRUE(image);
    EXPECT_NE(image, NSImage::imageNamed("missing_image"));
    EXPECT_EQ(handler.renders, 1);
    EXPECT_EQ(image->size().width, c.width);
    EXPECT_EQ(image->size().height, c.height);
    EXPECT_EQ(handler.buttonFallbackData, bytes(c.markup));
  }
}

TEST(JQImageHandler, ReadsTheViewBoxTheSameUnderACommaDecimalLocale)
{
  const char* previous = std::setlocale(LC_NUMERIC, nullptr);
  const std::string saved = previous ? previous : "C";
  std::setlocale(LC_NUMERIC, "de_DE.UTF-8"); // where installed
  Locale::overrideCurrent(Locale("de_DE"));
  JQImageHandler handler;
  handler.svgSizeFromViewBox(svg("0 0 612.5 792"));
  EXPECT_EQ(handler.svgSize.width, 612.5);
  EXPECT_EQ(handler.svgSize.height, 792);
  handler.svgSizeFromViewBox(svg("bad"));
  EXPECT_EQ(handler.svgSize.width, 1000) << "every reading starts again from 1000";
  std::setlocale(LC_NUMERIC, saved.c_str());
}

TEST(JQImageHandler, DrawsEachVectorFigureOnceForEveryHandler)
{
  const auto markup = bytes(svg("0 0 50 50"));
  CountingHandler first;
  CountingHandler second;
  const auto drawn = make(first, vectorFigure(markup));
  EXPECT_EQ(make(second, vectorFigure(markup)), drawn);
  EXPECT_EQ(first.renders + second.renders, 1);
  EXPECT_EQ(second.buttonFallbackData, markup);

  const auto png = pngOf(8, 8);
  CountingHandler third;
  const auto fallbackImage = make(third, vectorFigure(bytes(png)));
  ASSERT_TRUE(fallbackImage);
  EXPECT_EQ(fallbackImage->size().width, 8) << "a fallback that is itself an image";
  EXPECT_EQ(third.renders, 0);
  EXPECT_EQ(make(third, vectorFigure(bytes(png))), fallbackImage) << "from the cache";
}

TEST(JQImageHandler, KeepsTheMostRecentlyUsedVectorFigures)
{
  CountingHandler handler;
  const auto figure = [](int n) { return bytes(svg("0 0 10 10", "<circle r=\"" + std::to_string(n) + "\"/>")); };
  const auto kept = make(handler, vectorFigure(figure(0)));
  for (int n = 1; n <= int(JQImageHandler::svgCacheCapacity); ++n) {
    make(handler, vectorFigure(figure(n)));
    if (n == int(JQImageHandler::svgCacheCapacity) / 2) {
      EXPECT_EQ(make(handler, vectorFigure(figure(0))), kept) << "used again: kept";
    }
  }
  EXPECT_EQ(JQImageHandler::svgCacheCount(), JQImageHandler::svgCacheCapacity);
  const int before = handler.renders;
  EXPECT_EQ(make(handler, vectorFigure(figure(0))), kept);
  make(handler, vectorFigure(figure(1)));
  EXPECT_EQ(handler.renders, before + 1) << "the least recently used one was dropped";
}
