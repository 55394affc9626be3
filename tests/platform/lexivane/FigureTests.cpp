// Figures of a book: their captions, alt texts and places, and the pictures a book
// serves (manifest images and inline SVG), on a book written by the test and on the
// shipped demo books. Also the page estimate read beside the figures from the chapters.
#include "platform/lexivane/content/BookImages.h"
#include "platform/lexivane/books/FigureCollection.h"
#include "platform/lexivane/books/JQBook.h"
#include "platform/lexivane/books/JQBookSearchResults.h"
#include "platform/lexivane/books/JQBookSearchTermLocator.h"
#include "platform/lexivane/books/JQBookTextRange.h"
#include "platform/lexivane/books/JQFigureCollection.h"
#include "platform/lexivane/base/JQImage.h"
#include "platform/lexivane/base/LexivaneError.h"
#include "platform/lexivane/content/PackageInfo.h"
#include "platform/lexivane/content/PackageReader.h"
#include "platform/lexivane/content/ZipContainer.h"
#include "platform/lexivane/content/BookText.h"
#include "platform/lexivane/demo/DemoService.h"

#include "LibraryFixture.h"
#include "support/HostilePictures.h"

#include <QImage>

#include <gtest/gtest.h>

namespace {

QImage pictureOf(const JQImage& image)
{
  QImage picture;
  picture.loadFromData(image.getPNGData().data(), static_cast<int>(image.getPNGData().size()), "PNG");
  return picture;
}

// Each chapter: an inline SVG figure with a titled caption, then (chapter 1) the PNG
// figure, and a figure whose picture lies outside the book.
class FigureTest : public LibraryTest {
protected:
  void SetUp() override
  {
    LibraryTest::SetUp();
    TestEpub epub;
    epub.figure = true;
    epub.chapterBody =
        R"(<p>Before the chart.</p><figure id="f"><svg width="40" height="20" viewBox="0 0 40 20">)"
        R"(<title>Bar of heights</title><rect x="0" y="0" width="40" height="20" fill="#C00000"/></svg>)"
        R"(<figcaption><b>Figure 2</b> Heights of the tide</figcaption></figure>)"
        R"(<figure><img src="https://example.org/far.png" alt="Far away"/><figcaption>Elsewhere</figcaption></figure>)";
    setBook("978-1", epub);
    openSession();
    signInAndRefresh();
    book = std::static_pointer_cast<JQBook>(bookNamed("978-1"));
    awaitTask(book->download(nullptr));
  }

  std::shared_ptr<FigureCollection> figures(Book::TextRanges ranges = {})
  {
    return awaitTask(book->getFigures(ranges));
  }

  std::shared_ptr<JQBook> book;
};

TEST_F(FigureTest, FiguresGiveCaptionsAltTextsPathsAndPlacesInBookOrder)
{
  const auto collection = figures();
  ASSERT_TRUE(collection);
  ASSERT_EQ(collection->count(), 3) << "the figure whose picture is outside the book is left out";
  const auto tokens = collection->tokens();
  struct Expected {
    std::string title, body, alt, path;
    std::int32_t spine;
  } expected[] = {
      {"Figure 2", "Heights of the tide", "Bar of heights", "inline-svg/1/1.svg", 1},
      {"", "Tides", "Tide chart", "OEBPS/images/figure.png", 1},
      {"Figure 2", "Heights of the tide", "Bar of heights", "inline-svg/2/1.svg", 2},
  };
  std::optional<JQBookLocation> previous;
  for (std::size_t i = 0; i < tokens.size(); ++i) {
    const auto& token = tokens[i];
    EXPECT_EQ(token.id, static_cast<std::int32_t>(i));
    EXPECT_EQ(collection->captionTitle(token), expected[i].title) << i;
    EXPECT_EQ(collection->captionBody(token), expected[i].body) << i;
    EXPECT_EQ(collection->getCaptionBody(token), expected[i].body) << i;
    EXPECT_EQ(collection->altText(token), expected[i].alt) << i;
    EXPECT_EQ(collection->imageDataPath(token), expected[i].path) << i;
    const auto location = collection->bookLocation(token);
    ASSERT_TRUE(location);
    EXPECT_EQ(location->spineIndex(), expected[i].spine);
    if (previous) {
      EXPECT_EQ(previous->compare(location), 0) << "book order";
    }
    previous = location;
  }
  // The first figure starts after the paragraph before it: the chapter's heading and
  // "Before the chart." come first.
  const auto text = book->textNow();
  EXPECT_EQ(text->chapter(1)->textBetween(0, collection->bookLocation(tokens[0])->offset()),
            "Chapter 1\nBefore the chart.\n");
  const JQFigureToken unknown{7};
  EXPECT_EQ(collection->captionTitle(unknown), "");
  EXPECT_EQ(collection->altText(unknown), "");
  EXPECT_EQ(collection->imageDataPath(unknown), "");
  EXPECT_FALSE(collection->bookLocation(unknown));
  EXPECT_EQ(awaitTask(collection->loadImage(unknown)), nullptr);
  // The book's list comes from no search: its locator marks nothing.
  const auto pieces = collection->getFigureTermLocator()->locateTermsInText("Heights of the tide");
  ASSERT_EQ(pieces.size(), 1u);
  EXPECT_EQ(pieces[0].term, "");
}

TEST_F(FigureTest, RangesKeepTheFiguresInsideThemWithTheirTokens)
{
  const auto text = book->textNow();
  const auto start = *text->location(2, 0);
  const auto end = *text->location(2, text->chapter(2)->length());
  const auto second = figures({JQBookTextRange(start, end, 0)});
  ASSERT_TRUE(second);
  ASSERT_EQ(second->count(), 1);
  EXPECT_EQ(second->tokens().front().id, 2) << "the token is the figure's number in the book";
  EXPECT_EQ(second->imageDataPath(JQFigureToken{2}), "inline-svg/2/1.svg");
  EXPECT_EQ(second->imageDataPath(JQFigureToken{0}), "");
}

TEST_F(FigureTest, PicturesAndThumbnailsOfRasterAndVectorFigures)
{
  const auto collection = figures();
  ASSERT_TRUE(collection);
  const auto png = awaitTask(collection->loadImage(JQFigureToken{1}));
  ASSERT_TRUE(png);
  EXPECT_FALSE(png->isSvg());
  EXPECT_EQ(png->getWidth(), 600);
  EXPECT_EQ(png->getHeight(), 300);
  const auto pngThumbnail = awaitTask(collection->loadThumbnail(JQFigureToken{1}));
  ASSERT_TRUE(pngThumbnail);
  EXPECT_EQ(pictureOf(*pngThumbnail).size(), QSize(256, 128));

  const auto svg = awaitTask(collection->loadImage(JQFigureToken{0}));
  ASSERT_TRUE(svg);
  EXPECT_TRUE(svg->isSvg());
  EXPECT_EQ(svg->getWidth(), 40);
  EXPECT_EQ(svg->getHeight(), 20);
  const auto drawn = pictureOf(*svg);
  EXPECT_EQ(drawn.size(), QSize(80, 40)) << "drawn at twice its size";
  EXPECT_EQ(QColor(drawn.pixel(40, 20)).name(), "#c00000");
  const std::string markup(svg->getFallbackImageData().begin(), svg->getFallbackImageData().end());
  EXPECT_TRUE(markup.starts_with("<svg")) << markup;
  EXPECT_NE(markup.find("xmlns=\"http://www.w3.org/2000/svg\""), std::string::npos) << "served alone, it names its namespace";
  EXPECT_EQ(awaitTask(book->getImage("inline-svg/2/1.svg"))->getFallbackImageData(), svg->getFallbackImageData());
  const auto svgThumbnail = awaitTask(collection->loadThumbnail(JQFigureToken{0}));
  ASSERT_TRUE(svgThumbnail);
  EXPECT_TRUE(svgThumbnail->isSvg());
  EXPECT_LE(std::max(pictureOf(*svgThumbnail).width(), pictureOf(*svgThumbnail).height()), 256);
}

TEST_F(FigureTest, OnlyTheBooksOwnPicturesAreServed)
{
  for (const std::string path : {"inline-svg/1/2.svg", "inline-svg/01/1.svg", "inline-svg/9/1.svg", "inline-svg/1/0.svg",
                                 "inline-svg/1/+1.svg", "inline-svg/1/1.svg/../../x.svg", "META-INF/container.xml",
                                 "OEBPS/images/../../../etc/passwd", "/etc/passwd", "images/figure.png", ""}) {
    try {
      awaitTask(book->getImage(path));
      ADD_FAILURE() << path << " was served";
    } catch (const LexivaneError& error) {
      EXPECT_EQ(error.kind(), LexivaneError::Kind::invalidArgument) << path;
    }
  }
}

TEST_F(FigureTest, FiguresNeedTheBookOnTheDeviceAndABookWithoutThemHasNone)
{
  const auto other = bookNamed("978-2");
  awaitTask(other->download(nullptr));
  EXPECT_EQ(awaitTask(other->getFigures({})), nullptr);
  EXPECT_FALSE(awaitTask(other->hasFigures()));

  const auto collection = figures();
  book->deleteFromDevice();
  EXPECT_THROW(figures(), LexivaneError);
  EXPECT_THROW(awaitTask(book->getImage("inline-svg/1/1.svg")), LexivaneError);
  EXPECT_THROW(awaitTask(collection->loadImage(JQFigureToken{1})), LexivaneError)
      << "a collection kept after its book left the device loads nothing";
}

TEST_F(FigureTest, FiguresASearchFoundMarkItsTermsInTheirCaptions)
{
  const auto results = awaitTask(book->search("  héights ", JQSearchOptionEnum::figures));
  ASSERT_TRUE(results);
  const auto found = results->getFigures();
  ASSERT_TRUE(found);
  ASSERT_EQ(found->count(), 2);
  EXPECT_EQ(found->tokens()[1].id, 2) << "the book's numbering";
  const auto pieces = found->getFigureTermLocator()->locateTermsInText(found->captionBody(found->tokens()[0]));
  ASSERT_EQ(pieces.size(), 2u);
  EXPECT_EQ(pieces[0].text, "Heights");
  EXPECT_EQ(pieces[0].term, "héights");
  EXPECT_EQ(pieces[1].text, " of the tide");
  EXPECT_EQ(pieces[1].term, "");
}

TEST_F(FigureTest, TheCallbackFormDeliversTheCollectionOnALaterTurn)
{
  std::optional<LexivaneTaskStatusWithResult<std::shared_ptr<FigureCollection>>> outcome;
  book->getFigures({}, [&](const auto& status) { outcome = status; });
  EXPECT_FALSE(outcome) << "never inside the call";
  VirtualScheduler::current().runUntilIdle();
  ASSERT_TRUE(outcome);
  const auto* result = std::get_if<LexivaneTaskStatusWithResult<std::shared_ptr<FigureCollection>>::Result>(&outcome->outcome);
  ASSERT_TRUE(result);
  EXPECT_EQ(result->value->count(), 3);
}

TEST(DemoBookFigures, EveryFigureOfEveryDemoBookHasItsPictureAndSomethingToSay)
{
  const auto service = DemoService::load(DemoService::shippedDirectory());
  int svg = 0;
  int raster = 0;
  for (const auto& entry : service.books()) {
    if (entry.isPdf())
      continue;
    const auto file = service.bookFile(entry);
    const auto text = BookTextReader::read(file, entry.id, nullptr);
    ZipContainer container(file);
    std::vector<std::string> manifest;
    const auto figures = JQFigureCollection::figuresOf(*text);
    EXPECT_EQ(PackageReader::read(container).figures, !figures.empty())
        << entry.id << ": the library's word on figures agrees with the list";
    for (const auto& figure : figures) {
      EXPECT_FALSE(figure.captionBody.empty() && figure.captionTitle.empty() && figure.altText.empty())
          << entry.id << " " << figure.imagePath;
      const auto image = BookImages::load(container, manifest, text.get(), figure.imagePath, entry.id, 0);
      ASSERT_TRUE(image) << entry.id << " " << figure.imagePath;
      EXPECT_FALSE(pictureOf(*image).isNull()) << entry.id << " " << figure.imagePath;
      ++(image->isSvg() ? svg : raster);
    }
  }
  EXPECT_GT(svg, 0);
  EXPECT_GT(raster, 0);
}

} // namespace

namespace {

// A picture of a book shows what the book holds, never a file of the machine.
class HostileFigureTest : public LibraryTest {};

TEST_F(HostileFigureTest, AnSvgPictureDrawsNoFileOutsideTheBook)
{
  const auto outside = fixture.root() / "private.png";
  std::ofstream(outside, std::ios::binary) << pngOf(40, 20, Qt::red);
  const auto inlineData = QByteArray::fromStdString(pngOf(40, 20, Qt::green)).toBase64().toStdString();
  TestEpub epub;
  epub.chapterBody =
      R"(<figure><svg xmlns:xlink="http://www.w3.org/1999/xlink" width="80" height="20">)"
      R"(<image x="0" y="0" width="40" height="20" xlink:href=")" + outside.string() + R"("/>)"
      R"(<image x="0" y="0" width="40" height="20" title="a>b" href=')" + outside.string() + R"('/>)"
      R"(<image x="40" y="0" width="40" height="20" xlink:href="data:image/png;base64,)" + inlineData + R"("/>)"
      R"(</svg><figcaption>Two pictures</figcaption></figure>)";
  setBook("978-1", epub);
  openSession();
  signInAndRefresh();
  const auto book = bookNamed("978-1");
  awaitTask(book->download(nullptr));
  const auto image = awaitTask(book->getImage("inline-svg/1/1.svg"));
  ASSERT_TRUE(image);
  const auto drawn = pictureOf(*image);
  ASSERT_EQ(drawn.size(), QSize(160, 40));
  EXPECT_EQ(qAlpha(drawn.pixel(40, 20)), 0) << "the machine's file is not drawn";
  EXPECT_EQ(QColor(drawn.pixel(120, 20)).name(), "#00ff00") << "a picture inside the markup is";
  const std::string markup(image->getFallbackImageData().begin(), image->getFallbackImageData().end());
  EXPECT_EQ(markup.find(outside.string()), std::string::npos) << "nor named by the markup handed out";

  const std::string entities = R"(<?xml version="1.0"?><!DOCTYPE svg [<!ATTLIST image href CDATA ")" +
                               outside.string() + R"(">]><svg xmlns="http://www.w3.org/2000/svg" width="4" )"
                               R"(height="4"><image width="4" height="4"/></svg>)";
  EXPECT_EQ(JQImage::decode({entities.begin(), entities.end()}), nullptr)
      << "declarations that could name a file make no picture";
}

TEST_F(HostileFigureTest, SvgIsFilteredHoweverItIsDressed)
{
  // Figures, covers and fixed-layout pages are all decoded here.
  const auto outside = fixture.root() / "private.png";
  std::ofstream(outside, std::ios::binary) << pngOf(8, 8, Qt::red);
  for (const auto& picture : hostile::picturesShowing(outside.string(), 8)) {
    const auto image = JQImage::decode({picture.bytes.begin(), picture.bytes.end()});
    if (!image)
      continue; // no picture at all is safe too
    EXPECT_TRUE(image->isSvg()) << picture.how;
    const auto drawn = pictureOf(*image);
    ASSERT_FALSE(drawn.isNull()) << picture.how;
    EXPECT_EQ(qAlpha(drawn.pixel(drawn.width() / 2, drawn.height() / 2)), 0) << picture.how << ": the file is drawn";
    const std::string markup(image->getFallbackImageData().begin(), image->getFallbackImageData().end());
    EXPECT_EQ(markup.find(outside.string()), std::string::npos) << picture.how;
  }
}

// The page estimate counts the characters of the chapters' text outside markup, a
// space for each run of white space, a page for each 2,200 begun. The filler that
// brings a one-chapter book to just over a page is found first; each text then stands
// in for that many filler characters, neither more nor less.
int estimatedPagesWith(const std::filesystem::path& file, const std::string& body)
{
  TestEpub epub;
  epub.chapters = 1;
  epub.chapterBody = body;
  epub.write(file);
  return static_cast<int>(PackageReader::read(file.string()).estimatedPages);
}

TEST(PageEstimate, EachTextCountsItsCharactersOutsideMarkupAndOneSpaceForARunOfWhiteSpace)
{
  TemporaryDirectory folder("estimate");
  const auto file = folder.path() / "book.epub";
  int low = 0;
  int high = 2200;
  ASSERT_EQ(estimatedPagesWith(file, ""), 1);
  ASSERT_EQ(estimatedPagesWith(file, std::string(high, 'x')), 2);
  while (high - low > 1) {
    const int middle = (low + high) / 2;
    (estimatedPagesWith(file, std::string(middle, 'x')) == 1 ? low : high) = middle;
  }
  const int fillerToTheNextPage = high;
  const struct {
    const char* text;
    int characters;
  } cases[] = {
      {"<p>plain</p>", 5},
      {"a  \n\t b", 3},
      {"a\f\vb", 3},
      {" <i> </i>  <b>\n</b>", 1},
      {"<b>\xC3\xA9t\xC3\xA9</b>", 3},
      {"a > b", 3},
      {"a<!-- a long comment -->b<br/>c", 3},
      {"<span class=\"far\">\xE2\x80\x94</span>", 1},
  };
  for (const auto& sample : cases) {
    const std::string text = sample.text;
    const int filler = fillerToTheNextPage - sample.characters;
    EXPECT_EQ(estimatedPagesWith(file, text + std::string(filler - 1, 'x')), 1) << text;
    EXPECT_EQ(estimatedPagesWith(file, text + std::string(filler, 'x')), 2) << text;
  }
}

} // namespace
