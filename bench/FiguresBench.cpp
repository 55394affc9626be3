// The figures feature: a figure viewer opened at a figure until its image is drawn (a
// PNG and an SVG figure) and the next figure shown, against decoding the PNG and
// rendering the SVG alone; a first and a cached vector render of the image handler,
// against the renderer alone and a map lookup; the generated book of 500 figures (the
// fixtures' account "figures") listed and grouped under its 50 chapters through the
// framework, against placing each figure by a binary search over the chapter starts; a
// zoom step on a 4,096-pixel figure, against setting the scroll view's magnification
// alone; the figure chooser's first screen over 500 figures in 50 chapters, against as
// many plain image buttons as it shows.
#include "Baseline.h"
#include "BenchSession.h"
#include "core/mac/controllers/Library/FigurePickerViewControllerDataSource.h"
#include "core/mac/controllers/Reader/FigureViewer/FigureChooserCollectionViewItem.h"
#include "core/mac/controllers/Reader/FigureViewer/FigureChooserHeaderView.h"
#include "core/mac/controllers/Reader/FigureViewer/FigureViewViewController.h"
#include "core/mac/controllers/Reader/FigureViewer/FigureViewerScenes.h"
#include "core/mac/controllers/Reader/FigureViewer/FigureViewerViewController.h"
#include "core/mac/controllers/Reader/FigureViewer/JQImageHandler.h"
#include "core/mac/ui/UIKitScenes.h"
#include "core/mac/ui/images/DragSourceImageView.h"
#include "core/mac/ui/scroll/BasicScrollView.h"
#include "core/mac/ui/tables/JQCollectionView.h"
#include "platform/appkit/controls/NSButton.h"
#include "platform/appkit/controls/NSScrollView.h"
#include "core/shared/viewmodels/BookViewModel.h"
#include "core/shared/viewmodels/FigureListViewModel.h"
#include "platform/appkit/graphics/NSImage.h"
#include "platform/appkit/views/NSWindow.h"
#include "platform/appkit/views/make.h"
#include "platform/foundation/MainScheduler.h"
#include "platform/foundation/TaskHandle.h"
#include "platform/webkit/SVGRenderer.h"
#include "support/PngOf.h"
#include "support/lexivane/FakeFigures.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <thread>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

void settle() { VirtualScheduler::current().runUntilIdle(); }

Data bytes(const std::string& text) { return Data(text.begin(), text.end()); }

// A diagram of the kind books carry: shapes and labels in a 600 x 400 viewBox.
std::string diagram(int variant)
{
  std::string svg = R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 600 400">)";
  for (int i = 0; i < 40; ++i)
    svg += "<rect x=\"" + std::to_string(10 + i * 14) + "\" y=\"" + std::to_string(20 + (i * 37 + variant) % 300) +
           "\" width=\"12\" height=\"60\" fill=\"#3366aa\"/>";
  svg += R"(<path d="M10 380 L590 380" stroke="black"/><text x="20" y="30">Tides )" + std::to_string(variant) +
         "</text></svg>";
  return svg;
}

std::shared_ptr<JQImage> pngFigure(int width, int height)
{
  const auto png = pngOf(width, height);
  return std::make_shared<JQImage>(false, Data(png.begin(), png.end()), Data(), width, height);
}

std::shared_ptr<JQImage> svgFigure(int variant)
{
  return std::make_shared<JQImage>(true, Data(), bytes(diagram(variant)), 600, 400);
}

// A book of `count` figures spread over `chapters` chapters, one spine item each.
std::shared_ptr<FakeFigureBook> bookOf(int count, int chapters)
{
  std::vector<FakeFigureCollection::Figure> figures;
  for (int i = 0; i < count; ++i)
    figures.push_back({"Figure " + std::to_string(i + 1), "", "", figureAt(1 + i * chapters / count, i * 10),
                       "images/f" + std::to_string(i) + ".png"});
  std::vector<std::string> titles;
  std::vector<std::int32_t> spines;
  for (int c = 0; c < chapters; ++c) {
    titles.push_back("Chapter " + std::to_string(c + 1));
    spines.push_back(c + 1);
  }
  auto book = std::make_shared<FakeFigureBook>("Tides");
  book->figures = std::make_shared<FakeFigureCollection>(std::move(figures));
  book->toc = tableOfContents(titles, spines);
  return book;
}

struct ViewerRun {
  explicit ViewerRun(std::shared_ptr<FakeFigureBook> book) : book(std::move(book))
  {
    registerUIKitScenes();
    registerFigureViewerScenes();
    model = std::make_shared<BookViewModel>(this->book);
    viewer = make<FigureViewerViewController>(NSCoder{});
    window = make<NSWindow>(NSRect{0, 0, 700, 560});
    window->setContentViewController(viewer);
    window->makeKeyAndOrderFront({});
  }
  ~ViewerRun() { window->close(); }
  std::shared_ptr<FakeFigureBook> book;
  std::shared_ptr<BookViewModel> model;
  std::shared_ptr<FigureViewerViewController> viewer;
  std::shared_ptr<NSWindow> window;
};

void openViewer(benchmark::State& state, bool vector)
{
  auto book = bookOf(3, 1);
  auto& collection = static_cast<FakeFigureCollection&>(*book->figures);
  for (int i = 0; i < 3; ++i) {
    auto image = vector ? svgFigure(i) : pngFigure(1200, 800);
    collection.images[i] = image;
    book->imagesByPath[collection.figures[std::size_t(i)].imagePath] = image;
  }
  int variant = 100;
  for (auto _ : state) {
    state.PauseTiming();
    if (vector) // a figure the handler has not drawn yet
      book->imagesByPath["images/f0.png"] = svgFigure(variant++);
    ViewerRun run(book);
    state.ResumeTiming();
    run.viewer->configure(nullptr, run.model, nullptr, nullptr, book, collection.figures[0].location,
                          collection.figures[0].imagePath, "");
    settle();
    benchmark::DoNotOptimize(run.viewer->figureViewVC()->imageView()->image());
    state.PauseTiming();
    run.window->layoutIfNeeded();
    run.window->contentView()->display();
    state.ResumeTiming();
  }
  const auto png = pngFigure(1200, 800);
  runBaseline(state, [&] {
    if (vector)
      benchmark::DoNotOptimize(SVGRenderer::render(bytes(diagram(variant++)), {0, 0}));
    else
      benchmark::DoNotOptimize(NSImage::initWithData(png->getPNGData()));
  });
}

void BM_ViewImageToFirstImagePng(benchmark::State& state) { openViewer(state, false); }
BENCHMARK(BM_ViewImageToFirstImagePng)->UseRealTime()->Unit(benchmark::kMillisecond);

void BM_ViewImageToFirstImageSvg(benchmark::State& state) { openViewer(state, true); }
BENCHMARK(BM_ViewImageToFirstImageSvg)->UseRealTime()->Unit(benchmark::kMillisecond);

void BM_NextFigure(benchmark::State& state)
{
  auto book = bookOf(200, 10);
  auto& collection = static_cast<FakeFigureCollection&>(*book->figures);
  for (int i = 0; i < collection.count(); ++i)
    collection.images[i] = pngFigure(1200, 800);
  book->imagesByPath[collection.figures[0].imagePath] = collection.images[0];
  ViewerRun run(book);
  run.viewer->configure(nullptr, run.model, nullptr, nullptr, book, collection.figures[0].location,
                        collection.figures[0].imagePath, "");
  settle();
  for (auto _ : state) {
    if (!run.viewer->figureIndex || *run.viewer->figureIndex + 1 >= run.viewer->figureVMs.size()) {
      state.PauseTiming();
      run.viewer->figureIndex = 0;
      state.ResumeTiming();
    }
    run.viewer->showNextFigure();
    settle();
    benchmark::DoNotOptimize(run.viewer->figureViewVC()->imageView()->image());
  }
  const auto png = pngFigure(1200, 800);
  runBaseline(state, [&] { benchmark::DoNotOptimize(NSImage::initWithData(png->getPNGData())); });
}
BENCHMARK(BM_NextFigure)->UseRealTime()->Unit(benchmark::kMillisecond);

void BM_FirstVectorRender(benchmark::State& state)
{
  JQImageHandler handler;
  int variant = 1000;
  for (auto _ : state) {
    auto made = handler.makeImage(svgFigure(variant++));
    settle();
    benchmark::DoNotOptimize(made);
  }
  runBaseline(state, [&] { benchmark::DoNotOptimize(SVGRenderer::render(bytes(diagram(variant++)), {0, 0})); });
}
BENCHMARK(BM_FirstVectorRender)->UseRealTime()->Unit(benchmark::kMillisecond);

void BM_CachedVectorRender(benchmark::State& state)
{
  JQImageHandler handler;
  const auto figure = svgFigure(7);
  {
    auto first = handler.makeImage(figure);
    settle();
  }
  for (auto _ : state) {
    auto made = handler.makeImage(figure);
    benchmark::DoNotOptimize(made);
  }
  std::map<Data, std::shared_ptr<NSImage>> plain{{figure->getFallbackImageData(), nullptr}};
  runBaseline(state, [&] { benchmark::DoNotOptimize(plain.find(figure->getFallbackImageData())); });
}
BENCHMARK(BM_CachedVectorRender)->UseRealTime()->Unit(benchmark::kMicrosecond);

// The generated book of 500 figures, ten in each of its 50 chapters, on the device.
struct FiguresBook {
  FiguresBook() : bench(std::filesystem::path(LEXISHELF_FIXTURES_DIR) / "library", "figures")
  {
    book = LexivaneLibraryService().getBook(figuresBookId);
    if (book)
      awaitVoid(book->download(nullptr));
  }
  static constexpr const char* figuresBookId = "9791000900003";

  BenchSession bench;
  std::shared_ptr<Book> book;
};

// Lists the book's figures and groups them as the model does, waiting on the
// framework's worker threads; false when they never come as 50 chapters of 500.
bool listAndGroup(const std::shared_ptr<Book>& book)
{
  auto list = std::make_shared<FigureListViewModel>(book);
  list->setActive(true);
  for (int rounds = 0; rounds < 2'000'000; ++rounds) {
    settle();
    if (!list->isLoading.value() && list->figuresByChapter.value().size() == 50)
      return list->items.value().size() == 500;
    std::this_thread::sleep_for(std::chrono::microseconds(20));
  }
  return false;
}

void BM_FiveHundredFiguresListedAndGrouped(benchmark::State& state)
{
  FiguresBook fixture;
  if (!fixture.book) {
    state.SkipWithError("the 500-figure book is not in the fixtures");
    return;
  }
  const auto book = fixture.book;
  for (auto _ : state)
    if (!listAndGroup(book)) {
      state.SkipWithError("not 500 figures under 50 chapters");
      return;
    }
  const auto figures = await(book->getFigures({}));
  const auto toc = await(book->loadTableOfContents());
  if (!figures || !toc) {
    state.SkipWithError("no figures or contents for the baseline");
    return;
  }
  runBaseline(state, [&] {
    std::vector<JQBookLocation> starts;
    for (const auto& token : toc->tokens(1))
      if (const auto at = toc->getBookLocation(token))
        starts.push_back(*at);
    std::vector<std::vector<JQFigureToken>> groups(starts.size());
    for (const auto& token : figures->tokens()) {
      const auto at = figures->bookLocation(token);
      if (!at || starts.empty())
        continue;
      // The last chapter that starts at or before the figure.
      const auto after = std::upper_bound(starts.begin(), starts.end(), *at, [](const auto& figure, const auto& start) {
        return figure.compare(start) == 0;
      });
      groups[std::size_t(std::max<std::ptrdiff_t>(0, after - starts.begin() - 1))].push_back(token);
    }
    benchmark::DoNotOptimize(groups);
  });
}
BENCHMARK(BM_FiveHundredFiguresListedAndGrouped)->UseRealTime()->Unit(benchmark::kMillisecond);

void BM_ZoomStepOnALargeFigure(benchmark::State& state)
{
  auto book = bookOf(1, 1);
  auto& collection = static_cast<FakeFigureCollection&>(*book->figures);
  collection.images[0] = pngFigure(4096, 4096);
  book->imagesByPath[collection.figures[0].imagePath] = collection.images[0];
  ViewerRun run(book);
  run.viewer->configure(nullptr, run.model, nullptr, nullptr, book, collection.figures[0].location,
                        collection.figures[0].imagePath, "");
  settle();
  auto area = run.viewer->figureViewVC();
  bool in = true;
  for (auto _ : state) {
    if (in)
      area->zoomIn();
    else
      area->zoomOut();
    in = !in;
    run.window->layoutIfNeeded();
    run.window->contentView()->display();
  }
  auto plain = area->figureScrollView();
  runBaseline(state, [&] {
    plain->setMagnification(in ? 1.25 : 1.0);
    in = !in;
  });
}
BENCHMARK(BM_ZoomStepOnALargeFigure)->UseRealTime()->Unit(benchmark::kMillisecond);

void BM_ChooserFirstScreenOfFiveHundredTiles(benchmark::State& state)
{
  registerUIKitScenes();
  const auto book = bookOf(500, 50);
  auto& collection = static_cast<FakeFigureCollection&>(*book->figures);
  for (int i = 0; i < collection.count(); ++i)
    collection.thumbnails[i] = pngFigure(120, 80);
  auto list = std::make_shared<FigureListViewModel>(book);
  list->setActive(true);
  settle();
  const auto chapters = list->figuresByChapter.value();
  auto window = make<NSWindow>(NSRect{0, 0, 600, 600});
  window->makeKeyAndOrderFront({});
  std::size_t shown = 0;
  for (auto _ : state) {
    auto grid = make<JQCollectionView>(NSRect{0, 0, 600, 600});
    grid->register_([] { return make<FigureChooserCollectionViewItem>(); }, FigureChooserCollectionViewItem::identifier);
    grid->register_([] { return make<FigureChooserHeaderView>(NSRect{0, 0, 600, 28}); },
                    NSCollectionView::elementKindSectionHeader, FigureChooserHeaderView::identifier);
    auto source = std::make_shared<FigurePickerViewControllerDataSource>();
    grid->setDataSource(source);
    grid->setDelegate(source);
    auto scroll = make<NSScrollView>(NSRect{0, 0, 600, 600});
    scroll->setDocumentView(grid);
    window->contentView()->addSubview(scroll);
    source->configure(chapters, grid, [](const IndexPath&) {});
    settle();
    window->layoutIfNeeded();
    window->contentView()->display();
    shown = grid->visibleItems().size();
    state.PauseTiming();
    scroll->removeFromSuperview();
    state.ResumeTiming();
  }
  state.counters["tiles_shown"] = double(shown);
  const auto thumbnail = pngFigure(120, 80);
  runBaseline(state, [&] {
    auto plain = make<NSView>(NSRect{0, 0, 600, 600});
    for (std::size_t i = 0; i < shown; ++i) {
      auto button = make<NSButton>(NSRect{CGFloat(i % 6) * 90, CGFloat(i / 6) * 90, 84, 84});
      button->setImage(NSImage::initWithData(thumbnail->getPNGData()));
      plain->addSubview(button);
    }
    window->contentView()->addSubview(plain);
    window->layoutIfNeeded();
    window->contentView()->display();
    plain->removeFromSuperview();
  });
}
BENCHMARK(BM_ChooserFirstScreenOfFiveHundredTiles)->UseRealTime()->Unit(benchmark::kMillisecond);

} // namespace
