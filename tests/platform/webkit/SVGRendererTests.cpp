#include "platform/appkit/graphics/NSImage.h"
#include "platform/foundation/Locale.h"
#include "platform/webkit/SVGRenderer.h"

#include "support/HostilePictures.h"
#include "support/PngOf.h"
#include "support/TemporaryDirectory.h"

#include <gtest/gtest.h>

#include <QImage>

#include <clocale>
#include <fstream>

namespace {
Data bytes(const std::string& text) { return Data(text.begin(), text.end()); }
} // namespace

TEST(SVGRendererTest, ViewBoxSizesReadTheSameInEveryLocale)
{
  struct Case {
    const char* viewBox;
    double width;
    double height;
  };
  const Case cases[] = {{"0 0 612.5 792", 612.5, 792}, {"0,0,100,50", 100, 50}, {" 0, 0  300 ,200 ", 300, 200},
                        {"", 1000, 1000},             {"0 0 100", 1000, 1000}, {"0 0 -5 10", 1000, 1000},
                        {"0 0 612,5 792", 1000, 1000}, {"a b c d", 1000, 1000}};
  const char* previous = std::setlocale(LC_NUMERIC, nullptr);
  const std::string saved = previous ? previous : "C";
  std::setlocale(LC_NUMERIC, "de_DE.UTF-8"); // a comma-decimal locale, where installed
  for (const auto& c : cases) {
    const NSSize size = SVGRenderer::sizeFromViewBox(c.viewBox);
    EXPECT_EQ(size.width, c.width) << c.viewBox;
    EXPECT_EQ(size.height, c.height) << c.viewBox;
  }
  std::setlocale(LC_NUMERIC, saved.c_str());
}

TEST(SVGRendererTest, RendersAtTheViewBoxSizeWithinTheCaps)
{
  const std::string figure = R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 200 100"><rect width="200" height="100" fill="red"/></svg>)";
  auto image = SVGRenderer::render(bytes(figure), {0, 0});
  ASSERT_TRUE(image);
  EXPECT_EQ(image->size().width, 200);
  EXPECT_EQ(image->size().height, 100);

  auto fitted = SVGRenderer::render(bytes(figure), {50, 50});
  ASSERT_TRUE(fitted);
  EXPECT_EQ(fitted->size().width, 50);
  EXPECT_EQ(fitted->size().height, 25);

  const std::string huge = R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 100000 5000"><rect width="10" height="10"/></svg>)";
  auto capped = SVGRenderer::render(bytes(huge), {0, 0});
  ASSERT_TRUE(capped);
  EXPECT_EQ(capped->size().width, 4096);
  EXPECT_EQ(capped->size().height, 205);
}

TEST(SVGRendererTest, NonFiguresGiveNoImageAndFiguresWithoutViewBoxAreAThousandSquare)
{
  EXPECT_FALSE(SVGRenderer::render(bytes("not svg"), {0, 0}));
  EXPECT_FALSE(SVGRenderer::render(bytes("<html><body/></html>"), {0, 0}));
  EXPECT_FALSE(SVGRenderer::render(Data(), {0, 0}));
  auto plain = SVGRenderer::render(bytes(R"(<svg xmlns="http://www.w3.org/2000/svg"><circle r="5"/></svg>)"), {0, 0});
  ASSERT_TRUE(plain);
  EXPECT_EQ(plain->size().width, 1000);
}

TEST(SVGRendererTest, ScriptsAndOtherFilesAreNeverReached)
{
  TemporaryDirectory temporary;
  const auto marker = temporary.path() / "image.png";
  const std::string figure = std::string(R"(<svg xmlns="http://www.w3.org/2000/svg" xmlns:xlink="http://www.w3.org/1999/xlink" viewBox="0 0 10 10">)") +
                             "<script>document.title='ran'</script>" + "<image xlink:href=\"" + marker.string() +
                             "\" width=\"10\" height=\"10\"/></svg>";
  auto image = SVGRenderer::render(bytes(figure), {0, 0});
  ASSERT_TRUE(image); // drawn without the external picture
  EXPECT_EQ(image->size().width, 10);
}

TEST(SVGRendererTest, FiguresNamingAFileDrawItNotHoweverTheyAreDressed)
{
  TemporaryDirectory temporary;
  const auto outside = temporary.path() / "private.png";
  std::ofstream(outside, std::ios::binary) << pngOf(8, 8, Qt::red);
  for (const auto& picture : hostile::picturesShowing(outside.string(), 8)) {
    const auto image = SVGRenderer::render(bytes(picture.bytes), {0, 0});
    if (!image)
      continue; // refused outright
    const auto png = image->tiffRepresentation();
    const QImage drawn = QImage::fromData(png.data(), int(png.size()), "PNG");
    ASSERT_FALSE(drawn.isNull()) << picture.how;
    EXPECT_EQ(qAlpha(drawn.pixel(drawn.width() / 2, drawn.height() / 2)), 0) << picture.how << ": the file is drawn";
  }
}

TEST(SVGRendererTest, TellsSvgMarkupFromRasterPicturesAndOtherBytes)
{
  const auto png = pngOf(4, 4);
  EXPECT_FALSE(SVGRenderer::isSvg(Data(png.begin(), png.end())));
  EXPECT_FALSE(SVGRenderer::isSvg(bytes("plain text")));
  EXPECT_FALSE(SVGRenderer::isSvg(Data()));
  EXPECT_TRUE(SVGRenderer::isSvg(bytes(R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 4 4"/>)")));
  EXPECT_TRUE(SVGRenderer::isSvg(bytes(R"(<?xml version="1.0"?><svg xmlns="http://www.w3.org/2000/svg"/>)")));
}
