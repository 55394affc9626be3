#include "core/shared/viewmodels/FigureListViewModel.h"

#include "core/shared/viewmodels/FigureThumbnailViewModel.h"
#include "core/shared/viewmodels/FigureViewModel.h"
#include "core/shared/viewmodels/TableOfContentsItemViewModel.h"
#include "platform/foundation/MainScheduler.h"
#include "platform/logging/LogCapture.h"
#include "platform/reactive/operators/Skip.h"
#include "support/lexivane/AwaitTask.h"
#include "support/lexivane/FakeFigures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

void settleFigures() { VirtualScheduler::current().runUntilIdle(); }

std::vector<std::string> errors(const LogCapture& capture)
{
  std::vector<std::string> found;
  for (const auto& line : capture.lines())
    if (line.level == "error")
      found.push_back(line.message);
  return found;
}

std::shared_ptr<JQImage> raster() { return std::make_shared<JQImage>(false, Data{1, 2, 3}, Data{9}, 1, 1); }
std::shared_ptr<JQImage> vector() { return std::make_shared<JQImage>(true, Data{4, 5}, Data{'<', 's'}, 1, 1); }

std::shared_ptr<FakeFigureCollection> threeFigures()
{
  return std::make_shared<FakeFigureCollection>(std::vector<FakeFigureCollection::Figure>{
      {"Figure 1", "Body 1", "alt 1", figureAt(1, 10), "images/one.png"},
      {"Figure 2", "", "alt 2", figureAt(2, 5), "images/two.svg"},
      {"Figure 3", "", "", std::nullopt, "images/three.png"},
  });
}

std::vector<std::string> titles(const FigureListViewModel::Figures& figures)
{
  std::vector<std::string> list;
  for (const auto& figure : figures)
    list.push_back(figure->captionTitle);
  return list;
}

} // namespace

TEST(FigureViewModel, ReadsItsTextsAndPlaceFromTheCollection)
{
  const auto collection = threeFigures();
  FigureViewModel first(collection, JQFigureToken{0});
  EXPECT_EQ(first.captionTitle, "Figure 1");
  EXPECT_EQ(first.captionBody, "Body 1");
  EXPECT_EQ(first.altText, "alt 1");
  EXPECT_EQ(first.location, figureAt(1, 10));
  EXPECT_EQ(first.imagePath(), "images/one.png");
  FigureViewModel unplaced(collection, JQFigureToken{2});
  EXPECT_TRUE(unplaced.location.isEmpty()) << "an empty place, never none";
  collection->figures[0].imagePath = "images/moved.png";
  EXPECT_EQ(first.imagePath(), "images/moved.png") << "asked afresh";
  EXPECT_EQ(first.thumbnailViewModel(), first.thumbnailViewModel()) << "made once";
}

TEST(FigureViewModel, FetchesTheImageOfItsKindWhileActive)
{
  const auto collection = threeFigures();
  collection->images[0] = raster();
  collection->images[1] = vector();
  struct Case {
    std::int32_t token;
    bool raster;
  };
  for (const auto& c : {Case{0, true}, Case{1, false}}) {
    SCOPED_TRACE(c.token);
    auto figure = std::make_shared<FigureViewModel>(collection, JQFigureToken{c.token});
    figure->setActive(true);
    settleFigures();
    EXPECT_EQ(figure->figureImageData.value().has_value(), c.raster);
    EXPECT_EQ(figure->figureSvgData.value().has_value(), !c.raster);
    if (c.raster)
      EXPECT_EQ(*figure->figureImageData.value(), (Data{1, 2, 3}));
    else
      EXPECT_EQ(*figure->figureSvgData.value(), (Data{'<', 's'})) << "the vector source";
  }
}

TEST(FigureViewModel, FetchesOnlyWhenNoBytesAreHeldAndDropsThemWhenInactive)
{
  const auto collection = threeFigures();
  collection->images[0] = raster();
  auto figure = std::make_shared<FigureViewModel>(collection, JQFigureToken{0});
  figure->setActive(true);
  settleFigures();
  ASSERT_EQ(collection->imageLoads, 1);
  figure->loadImageIfNeeded();
  settleFigures();
  EXPECT_EQ(collection->imageLoads, 1) << "bytes present: no fetch";
  figure->setActive(false);
  EXPECT_FALSE(figure->figureImageData.value());
  EXPECT_FALSE(figure->figureSvgData.value());
  figure->setActive(true);
  settleFigures();
  EXPECT_EQ(collection->imageLoads, 2);
  EXPECT_TRUE(figure->figureImageData.value());
}

TEST(FigureViewModel, LogsAFailedOrMissingImageAndKeepsItsBytes)
{
  const auto collection = threeFigures();
  collection->failing = {0};
  struct Case {
    std::int32_t token;
    std::vector<std::string> logged;
  };
  for (const auto& c : {Case{0, {"Load figure failed", "No figure image found"}}, Case{1, {"No figure image found"}}}) {
    SCOPED_TRACE(c.token);
    LogCapture capture;
    auto figure = std::make_shared<FigureViewModel>(collection, JQFigureToken{c.token});
    figure->setActive(true);
    settleFigures();
    EXPECT_EQ(errors(capture), c.logged);
    EXPECT_FALSE(figure->figureImageData.value());
    EXPECT_FALSE(figure->figureSvgData.value());
  }
}

TEST(FigureThumbnailViewModel, AsksTheCollectionEachTimeAndLogsAFailure)
{
  const auto collection = threeFigures();
  collection->thumbnails[0] = raster();
  collection->failing = {1};
  FigureThumbnailViewModel good(collection, JQFigureToken{0});
  EXPECT_EQ(awaitTask(good.loadThumbnail()), collection->thumbnails[0]);
  EXPECT_EQ(awaitTask(good.loadThumbnail()), collection->thumbnails[0]);
  EXPECT_EQ(collection->thumbnailLoads, 2);
  LogCapture capture;
  FigureThumbnailViewModel bad(collection, JQFigureToken{1});
  EXPECT_EQ(awaitTask(bad.loadThumbnail()), nullptr);
  EXPECT_EQ(errors(capture), std::vector<std::string>{"Load figure failed"});
}

TEST(FigureListViewModel, LoadsFiguresAndChaptersWhenActivatedAndGroupsThem)
{
  auto book = std::make_shared<FakeFigureBook>();
  book->figures = threeFigures();
  book->toc = tableOfContents({"One", "Two", "Three"}, {1, 2, 3});
  book->tocDelay = 0.5;
  auto list = std::make_shared<FigureListViewModel>(book);
  settleFigures();
  EXPECT_EQ(book->figureLoads, 0) << "nothing before it is active";
  std::vector<bool> loading;
  auto watch = list->isLoading.publisher().sink([&](bool value) { loading.push_back(value); });
  int groupings = 0;
  auto count = list->figuresByChapter.publisher().sink([&](const auto&) { ++groupings; });
  list->setActive(true);
  EXPECT_TRUE(list->isLoading.value());
  VirtualScheduler::current().advance(0.1);
  EXPECT_EQ(titles(list->items.value()), (std::vector<std::string>{"Figure 1", "Figure 2", "Figure 3"}));
  EXPECT_TRUE(list->isLoadingTOC.value());
  EXPECT_TRUE(list->isLoading.value()) << "while the chapters load";
  EXPECT_TRUE(list->figuresByChapter.value().empty()) << "no grouping without chapters";
  settleFigures();
  EXPECT_FALSE(list->isLoading.value());
  EXPECT_EQ(loading.front(), false);
  EXPECT_EQ(loading.back(), false);
  const auto& chapters = list->figuresByChapter.value();
  ASSERT_EQ(chapters.size(), 2u) << "the chapter without figures is left out";
  EXPECT_EQ(chapters[0].tocItem->title(), "One");
  EXPECT_EQ(titles(chapters[0].figures), std::vector<std::string>{"Figure 1"});
  EXPECT_EQ(chapters[1].tocItem->title(), "Two");
  EXPECT_EQ(titles(chapters[1].figures), std::vector<std::string>{"Figure 2"});
  EXPECT_NE(chapters[0].figures[0], list->items.value()[0]) << "the grouping makes its own models";
  EXPECT_EQ(groupings, 2) << "the start value and one grouping";
}

TEST(FigureListViewModel, RegroupsWhenEitherPartArrivesAndReloadsOnEachActivation)
{
  auto book = std::make_shared<FakeFigureBook>();
  book->figures = threeFigures();
  book->toc = tableOfContents({"One", "Two"}, {1, 2});
  auto list = std::make_shared<FigureListViewModel>(book);
  list->setActive(true);
  settleFigures();
  const auto firstItems = list->items.value();
  std::vector<std::size_t> groupings;
  auto count = list->figuresByChapter.publisher().dropFirst().sink(
      [&](const std::vector<FiguresInTOCItem>& chapters) { groupings.push_back(chapters.size()); });
  list->setActive(false);
  book->figuresDelay = 1.0;
  book->toc = tableOfContents({"Only"}, {1});
  list->setActive(true);
  settleFigures();
  EXPECT_EQ(book->tocLoads, 2);
  EXPECT_EQ(book->figureLoads, 2);
  ASSERT_EQ(list->items.value().size(), 3u);
  EXPECT_NE(list->items.value()[0], firstItems[0]) << "new view models";
  EXPECT_EQ(groupings, (std::vector<std::size_t>{1, 1})) << "once when the chapters came, once for the figures";
  EXPECT_EQ(titles(list->figuresByChapter.value()[0].figures), (std::vector<std::string>{"Figure 1", "Figure 2"}));
}

TEST(FigureListViewModel, KeepsWhatItHadWhenALoadFailsOrGivesNothing)
{
  auto book = std::make_shared<FakeFigureBook>();
  book->figures = threeFigures();
  book->toc = tableOfContents({"One", "Two"}, {1, 2});
  auto list = std::make_shared<FigureListViewModel>(book);
  list->setActive(true);
  settleFigures();
  ASSERT_EQ(list->figuresByChapter.value().size(), 2u);
  const auto collection = list->figureCollection.value();

  list->setActive(false);
  book->figuresFail = true;
  book->tocFails = true;
  {
    LogCapture capture;
    list->setActive(true);
    settleFigures();
    auto logged = errors(capture);
    std::sort(logged.begin(), logged.end());
    EXPECT_EQ(logged, (std::vector<std::string>{"Load book figures failed", "Load book table of contents failed"}));
  }
  EXPECT_EQ(list->figureCollection.value(), collection);
  EXPECT_EQ(list->items.value().size(), 3u);
  EXPECT_FALSE(list->isLoading.value()) << "also after failures";

  list->setActive(false);
  book->figuresFail = false;
  book->tocFails = false;
  book->figures = nullptr;
  book->toc = nullptr;
  list->setActive(true);
  settleFigures();
  EXPECT_TRUE(list->items.value().empty());
  EXPECT_EQ(list->figureCollection.value(), nullptr);
  EXPECT_TRUE(list->tocItems.value()) << "a missing table of contents keeps the last one";
  EXPECT_EQ(list->figuresByChapter.value().size(), 2u) << "no grouping without a collection";
}

TEST(FigureListViewModel, ABookWithoutChaptersListsItsFiguresUngrouped)
{
  auto book = std::make_shared<FakeFigureBook>();
  book->figures = threeFigures();
  auto list = std::make_shared<FigureListViewModel>(book);
  list->setActive(true);
  settleFigures();
  EXPECT_EQ(list->items.value().size(), 3u);
  EXPECT_TRUE(list->figuresByChapter.value().empty());
}
