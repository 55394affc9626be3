#include "platform/appkit/graphics/NSBitmapImageRep.h"
#include "platform/appkit/graphics/NSImage.h"
#include "platform/appkit/graphics/detail/SafePicture.h"

#include "support/HostilePictures.h"
#include "support/PngOf.h"
#include "support/TemporaryDirectory.h"

#include <gtest/gtest.h>

#include <QImage>

namespace {

NSImage::Bytes bytes(const std::string& text) { return NSImage::Bytes(text.begin(), text.end()); }

class SafePictureTest : public ::testing::Test {
protected:
  void SetUp() override
  {
    const auto red = pngOf(8, 8, Qt::red);
    FILE* out = std::fopen(file.c_str(), "wb");
    std::fwrite(red.data(), 1, red.size(), out);
    std::fclose(out);
  }
  TemporaryDirectory temporary;
  const std::string file = (temporary.path() / "private.png").string();
};

TEST_F(SafePictureTest, AnSvgImageDrawsNoFileOfTheMachineHoweverItIsDressed)
{
  for (const auto& picture : hostile::picturesShowing(file, 8)) {
    const auto inspected = detail::inspectPicture(QByteArray::fromStdString(picture.bytes));
    EXPECT_TRUE(inspected.isSvg) << picture.how;
    EXPECT_FALSE(inspected.svg.contains(QByteArray::fromStdString(file))) << picture.how;
    EXPECT_EQ(NSBitmapImageRep::initWithData(bytes(picture.bytes)), nullptr) << picture.how << ": SVG is no bitmap";
    const auto image = NSImage::initWithData(bytes(picture.bytes));
    if (!image)
      continue; // refused outright
    const auto png = image->tiffRepresentation();
    const QImage drawn = QImage::fromData(png.data(), int(png.size()), "PNG");
    ASSERT_FALSE(drawn.isNull()) << picture.how;
    EXPECT_EQ(qAlpha(drawn.pixel(4, 4)), 0) << picture.how << ": the file is drawn";
  }
}

TEST_F(SafePictureTest, TheMarkupKeepsWhatPointsIntoItAndLosesWhatPointsOut)
{
  const std::string green = QByteArray::fromStdString(pngOf(2, 2, Qt::green)).toBase64().toStdString();
  const std::string nested =
      QByteArray::fromStdString(hostile::svgShowing(file, 8)).toBase64().toStdString();
  struct Case {
    const char* how;
    std::string markup;
    std::string kept; // a piece of the result; "" when the markup is refused
  };
  const std::string open = R"(<svg xmlns="http://www.w3.org/2000/svg" xmlns:xlink="http://www.w3.org/1999/xlink">)";
  const Case cases[] = {
      {"a raster picture inside", open + R"(<image xlink:href="data:image/png;base64,)" + green + R"("/></svg>)",
       "base64," + green},
      {"a part of itself", open + R"(<defs><rect id="r" width="2" height="2"/></defs><use xlink:href="#r"/></svg>)",
       R"(xlink:href="#r")"},
      {"an SVG inside an image", open + R"(<image href="data:image/svg+xml;base64,)" + nested + R"("/></svg>)",
       R"(<image href=""/>)"},
      {"a file", open + R"(<image xlink:href="file://)" + file + R"("/></svg>)", R"(<image xlink:href=""/>)"},
      {"a file by a character reference", open + R"(<image href="&#47;etc&#47;x.png"/></svg>)", R"(<image href=""/>)"},
      {"another prefix for the link namespace",
       R"(<svg xmlns="http://www.w3.org/2000/svg" xmlns:l="http://www.w3.org/1999/xlink"><image l:href=")" + file +
           R"("/></svg>)",
       R"(<image l:href=""/>)"},
      {"a part of itself as an image", open + R"(<image xlink:href="#r"/></svg>)", R"(<image xlink:href=""/>)"},
      {"a document type without declarations", "<!DOCTYPE svg>" + open + "<rect/></svg>", "<rect/>"},
      {"an entity", R"(<!DOCTYPE svg [<!ENTITY e "x">]>)" + open + "<text>&e;</text></svg>", ""},
      {"an attribute default", R"(<!DOCTYPE svg [<!ATTLIST image href CDATA "/x.png">]>)" + open + "<image/></svg>",
       ""},
      {"an undeclared entity", open + "<text>&e;</text></svg>", ""},
      {"markup that is not well-formed", open + "<rect></svg>", ""},
  };
  for (const auto& c : cases) {
    const auto safe = detail::safeSvgMarkup(QByteArray::fromStdString(c.markup)).toStdString();
    if (std::string(c.kept).empty())
      EXPECT_EQ(safe, "") << c.how;
    else
      EXPECT_NE(safe.find(c.kept), std::string::npos) << c.how << ": " << safe;
    EXPECT_EQ(safe.find(file), std::string::npos) << c.how;
  }

  // Text in another encoding is read as the reader reads it, not as UTF-8.
  const QString wide = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-16\"?>") +
                       QString::fromStdString(hostile::svgShowing(file, 8));
  QByteArray utf16(reinterpret_cast<const char*>(wide.utf16()), wide.size() * 2);
  utf16.prepend("\xff\xfe");
  const auto fromWide = detail::safeSvgMarkup(utf16);
  EXPECT_TRUE(fromWide.contains(R"(xlink:href="")")) << fromWide.toStdString();
  EXPECT_FALSE(fromWide.contains(QByteArray::fromStdString(file)));
}

TEST_F(SafePictureTest, RasterBytesAreReadByTheirOwnFormat)
{
  const auto png = QByteArray::fromStdString(pngOf(4, 4, Qt::blue));
  const auto inspected = detail::inspectPicture(png);
  EXPECT_FALSE(inspected.isSvg);
  EXPECT_EQ(inspected.rasterFormat, "png");
  EXPECT_EQ(detail::inspectPicture(QByteArray::fromStdString(hostile::gzipped("plain text"))).rasterFormat, "");
  EXPECT_EQ(detail::inspectPicture("plain text").rasterFormat, "");
  auto rep = NSBitmapImageRep::initWithData(bytes(png.toStdString()));
  ASSERT_TRUE(rep);
  EXPECT_EQ(rep->pixelsWide(), 4);
}

} // namespace
