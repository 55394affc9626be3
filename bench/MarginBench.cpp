// The margin beside the page, expanded, with 400 notes on 40 pages of a fixture book:
//  - a full reload of the same report, every card taken from the pool and refreshed
//    (goal: under 40 ms). Baseline: 800 plain views given new frames;
//  - one page-scroll report (goal: under 0.5 ms). Baseline: the page found among the 40
//    by a binary search and a plain clip view over 800 plain views, in a window of the
//    margin's size, scrolled to it, and the buttons in view counted;
//  - a width change, every card laid out again (goal: under 20 ms). Baseline: 400 plain
//    wrapping labels of the same notes given the new width, measured and placed again.
#include "Baseline.h"
#include "BenchSession.h"

#include "core/mac/controllers/Reader/Book/ReaderPanelScenes.h"
#include "core/mac/controllers/Reader/Margin/GutterViewController.h"
#include "core/shared/viewmodels/BookViewModel.h"
#include "platform/appkit/app/NSStoryboard.h"
#include "platform/appkit/controls/NSClipView.h"
#include "platform/appkit/controls/NSScrollView.h"
#include "platform/appkit/controls/NSTextField.h"
#include "platform/appkit/views/NSWindow.h"
#include "platform/appkit/views/make.h"
#include "platform/lexivane/base/JQObserverConnection.h"
#include "platform/lexivane/books/JQHighlightCollection.h"
#include "platform/lexivane/books/JQHighlighter.h"
#include "platform/lexivane/library/LexivaneLibraryService.h"
#include "platform/lexivane/viewer/JQCallbackForContentPointsOfInterest.h"
#include "platform/lexivane/viewer/JQContentPointOfInterestSet.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

const std::filesystem::path fixtureLibrary = std::filesystem::path(LEXISHELF_FIXTURES_DIR) / "library";
constexpr const char* bookId = "9791000900001";
constexpr int pageCount = 40;
constexpr int notesPerPage = 10;
constexpr double pageHeight = 900;

class Points : public JQContentPointOfInterestSet {
public:
  std::shared_ptr<JQObserverConnection>
  observeChanges(const std::shared_ptr<JQCallbackForContentPointsOfInterest>& observer) override
  {
    callback = observer;
    return std::make_shared<JQObserverConnection>([] {});
  }
  void setAskwynEnrichmentCollection(const std::shared_ptr<const JQAskwynEnrichmentCollection>&) override {}
  void setAskwynEnrichmentStatusCollection(const std::shared_ptr<JQAskwynEnrichmentStatusCollection>&) override {}
  void setScrollHeight(double) override {}
  void setScrollPos(double) override {}
  std::shared_ptr<JQCallbackForContentPointsOfInterest> callback;
};

std::string noteText(int id, int index)
{
  return "Note " + std::to_string(id) + (index % 3 == 0 ? " with a second line\nof text" : "");
}

// The expanded margin of the fixture book in a window, told of 400 notes once.
struct Margin {
  Margin() : bench(fixtureLibrary, "contents")
  {
    registerReaderPanelScenes();
    const auto book = LexivaneLibraryService().getBook(bookId);
    if (!book)
      return;
    model = std::make_shared<BookViewModel>(book);
    margin = std::dynamic_pointer_cast<GutterViewController>(
        make<NSStoryboard>("Gutter")->instantiateController("GutterViewController"));
    margin->loadViewIfNeeded();
    window = make<NSWindow>(NSRect{0, 0, 434, 900});
    margin->view()->setFrame({0, 0, 434, 900});
    window->setContentView(margin->view());
    margin->populate(nullptr, model, nullptr, nullptr);
    margin->observePointsOfInterest(points);
    margin->setExpanded(true, 300);
    margin->finishExpandCollapse(true);
    const auto highlighter = std::make_shared<JQHighlighter>(JQHighlighter::Fields{.guid = "mine", .label = "Ideas"},
                                                             std::weak_ptr<HighlighterStore>());
    std::vector<JQHighlightCollection::Record> records;
    for (int page = 0; page < pageCount; ++page) {
      pages.push_back({page, page * pageHeight, pageHeight, page == pageCount - 1});
      for (int index = 0; index < notesPerPage; ++index) {
        const int id = page * notesPerPage + index + 1;
        JQHighlightCollection::Record record;
        record.id = id;
        record.note = noteText(id, index);
        record.highlighter = highlighter;
        record.hexColor = "#f4ed75";
        record.darkHexColor = "#837900";
        records.push_back(record);
        notes.emplace_back(page * pageHeight + index * 85.0, JQHighlightToken(id), "#f4ed75", "#837900", false, page);
      }
    }
    collection = std::make_shared<JQHighlightCollection>(bookId, records, std::weak_ptr<AnnotationStore>());
    points->callback->heightChanged(pageCount * pageHeight);
    reload();
  }
  void reload() { points->callback->reloaded(notes, collection, {}, nullptr, pages); }
  bool ready() const { return margin && margin->buttonMap().size() == pageCount * notesPerPage; }

  BenchSession bench;
  std::shared_ptr<BookViewModel> model;
  std::shared_ptr<GutterViewController> margin;
  std::shared_ptr<NSWindow> window;
  std::shared_ptr<Points> points = std::make_shared<Points>();
  std::vector<JQContentPoiNote> notes;
  std::vector<JQContentPoiPageBoundary> pages;
  std::shared_ptr<JQHighlightCollection> collection;
};

// Plain views as many as the margin's buttons and cards.
std::vector<std::shared_ptr<NSView>> plainViews(const std::shared_ptr<NSView>& parent, int count)
{
  std::vector<std::shared_ptr<NSView>> views;
  for (int index = 0; index < count; ++index) {
    views.push_back(make<NSView>(NSRect{0, 0, 36, 36}));
    parent->addSubview(views.back());
  }
  return views;
}

void BM_FullReloadWithPooledCards(benchmark::State& state)
{
  Margin margin;
  if (!margin.ready()) {
    state.SkipWithError("the margin did not take the notes");
    return;
  }
  for (auto _ : state)
    margin.reload();
  const auto parent = make<NSView>(NSRect{0, 0, 434, 36000});
  const auto views = plainViews(parent, 2 * pageCount * notesPerPage);
  double shift = 0;
  runBaseline(state, [&] {
    shift = shift > 0 ? 0 : 1;
    for (std::size_t index = 0; index < views.size(); ++index)
      views[index]->setFrame({22, index * 45.0 + shift, 36, 36});
  });
}
BENCHMARK(BM_FullReloadWithPooledCards)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_OnePageScrollReport(benchmark::State& state)
{
  Margin margin;
  if (!margin.ready()) {
    state.SkipWithError("the margin did not take the notes");
    return;
  }
  double y = 0;
  for (auto _ : state) {
    y = y > 30000 ? 0 : y + 37;
    margin.points->callback->scrolled(y);
  }
  auto scroll = make<NSScrollView>(NSRect{0, 0, 434, 900});
  const auto document = make<NSView>(NSRect{0, 0, 434, 36000});
  const auto views = plainViews(document, 2 * pageCount * notesPerPage);
  // The first 400 are the buttons, at their notes' places.
  for (std::size_t index = 0; index < std::size_t(pageCount * notesPerPage); ++index)
    views[index]->setFrame(
        {22, double(index / notesPerPage) * pageHeight + double(index % notesPerPage) * 85.0, 36, 36});
  scroll->setDocumentView(document);
  const auto window = make<NSWindow>(NSRect{0, 0, 434, 900});
  window->setContentView(scroll);
  std::vector<double> pageTops;
  for (const auto& page : margin.pages)
    pageTops.push_back(page.yLocation);
  double plainY = 0;
  runBaseline(state, [&] {
    plainY = plainY > 30000 ? 0 : plainY + 37;
    // The page under the new place, then the margin's place in it.
    const auto page = std::upper_bound(pageTops.begin(), pageTops.end(), plainY) - pageTops.begin() - 1;
    const double y = pageTops[std::size_t(std::max<long>(page, 0))] + std::fmod(plainY, pageHeight);
    scroll->contentView()->scrollTo({0, y});
    scroll->reflectScrolledClipView(*scroll->contentView());
    // The buttons now in view counted, as the margin tells how many are.
    const NSRect visible = scroll->documentVisibleRect();
    int inView = 0;
    for (std::size_t index = 0; index < std::size_t(pageCount * notesPerPage); ++index) {
      const NSRect frame = views[index]->frame();
      inView += frame.minY() < visible.maxY() && frame.maxY() > visible.minY() ? 1 : 0;
    }
    benchmark::DoNotOptimize(inView);
  });
}
BENCHMARK(BM_OnePageScrollReport)->Unit(benchmark::kMicrosecond)->UseRealTime();

void BM_WidthChange(benchmark::State& state)
{
  Margin margin;
  if (!margin.ready()) {
    state.SkipWithError("the margin did not take the notes");
    return;
  }
  bool wide = false;
  for (auto _ : state) {
    wide = !wide;
    margin.margin->updateWidth(wide ? 360 : 300);
  }
  const auto parent = make<NSView>(NSRect{0, 0, 434, 36000});
  std::vector<std::shared_ptr<NSTextField>> labels;
  for (int id = 1; id <= pageCount * notesPerPage; ++id) {
    labels.push_back(NSTextField::wrappingLabelWithString(noteText(id, (id - 1) % notesPerPage)));
    parent->addSubview(labels.back());
  }
  bool plainWide = false;
  runBaseline(state, [&] {
    plainWide = !plainWide;
    const double width = plainWide ? 266.0 : 206.0;
    double y = 0;
    for (const auto& label : labels) {
      label->setPreferredMaxLayoutWidth(width);
      const double height = label->intrinsicContentSize().height;
      label->setFrame({58, y, width, height});
      y += height + 8;
    }
  });
}
BENCHMARK(BM_WidthChange)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
