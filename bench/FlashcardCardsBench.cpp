// The card list of an open deck of 1,000 cards, 200 of them with a figure front, in the
// workbook's flashcards tab (340 x 900): a new card list delivered and drawn, with only
// the rows in view made and their figures' loads started; the tab made wider or
// narrower and drawn again; and a card saved from its row, from Save through the
// deck's reload to the list drawn again (the deck's editors made for every card, the
// rows' figure loads started). The figures' pictures come later and are not timed.
// Each reports its plainest baseline, measured in the same run, and the ratio: as many
// plain boxes with a label or a picture as the list made, drawn; the same boxes resized;
// and the same boxes after the deck's records were copied into one editor each.
#include "Baseline.h"
#include "ReadyFlashcards.h"

#include "core/mac/controllers/Reader/Flashcards/FlashcardCardItemCellView.h"
#include "core/mac/controllers/Reader/Flashcards/FlashcardCardsViewController.h"
#include "core/mac/controllers/Reader/Flashcards/WorkbookFlashcardsViewController.h"
#include "core/mac/controllers/Reader/Book/ReaderPanelScenes.h"
#include "core/mac/controllers/Reader/ReaderScenes.h"
#include "core/mac/coordinators/Reader/FlashcardPanelCoordinator.h"
#include "core/mac/ui/UIKitScenes.h"
#include "core/mac/ui/buttons/BasicButton.h"
#include "core/mac/ui/tables/BasicTableView.h"
#include "core/shared/dependencies/UserServiceClient.h"
#include "core/shared/viewmodels/BookViewModel.h"
#include "core/shared/viewmodels/FlashcardCardViewModel.h"
#include "core/shared/viewmodels/FlashcardDeckViewModel.h"
#include "core/shared/viewmodels/FlashcardEditCardViewModel.h"
#include "platform/appkit/controls/NSImageView.h"
#include "platform/appkit/controls/NSTextField.h"
#include "platform/appkit/graphics/NSImage.h"
#include "platform/appkit/views/NSView.h"
#include "platform/appkit/views/NSWindow.h"
#include "platform/appkit/views/make.h"
#include "platform/dependencies/WithDependencies.h"
#include "platform/foundation/Data.h"
#include "platform/foundation/MainScheduler.h"
#include "platform/lexivane/base/JQImage.h"
#include "support/PngOf.h"
#include "support/lexivane/FakeFigures.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QFrame>
#include <QLabel>
#include <QPixmap>
#include <QVBoxLayout>
#include <QWidget>

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

constexpr int cardCount = 1'000;
// Every fifth card has a figure front.
constexpr int figureEvery = 5;
constexpr CGFloat tabWidth = 340;
constexpr CGFloat wideTabWidth = 420;
constexpr CGFloat tabHeight = 900;
// More rows made than fit twice into the tab means the list made rows out of view.
constexpr long mostRowsInView = 2 * long(tabHeight / FlashcardCardItemCellView::viewingCardHeight);

void advance(double seconds) { VirtualScheduler::current().advance(seconds); }

std::string figurePath(int card) { return "images/f" + std::to_string(card / figureEvery) + ".png"; }

std::string frontText(int card)
{
  // Every seventh front is long enough to be clipped to five lines, with "more".
  if (card % 7 == 3)
    return "Tide " + std::to_string(card) +
           ": the band of shore between the highest and the lowest tides, covered and uncovered twice a day; its "
           "animals and plants live by the rhythm of the water, and each level holds its own kinds, from barnacles "
           "high up to kelp and anemones near the lowest water mark, where the sea leaves them only at spring tides.";
  return "Front of card " + std::to_string(card);
}

JQFlashcardDeckRecord deckRecord()
{
  JQFlashcardDeckRecord deck;
  deck.uuid = "deck";
  deck.title = "Everything";
  deck.cardCount = cardCount;
  for (int i = 0; i < cardCount; ++i) {
    JQFlashcardCardRecord card{"card-" + std::to_string(i), deck.uuid, {0, frontText(i)},
                               {0, "Back of card " + std::to_string(i)}, {}};
    if (i % figureEvery == 0)
      card.front = {1, figurePath(i), {{0, "A rock pool"}, {1, "Figure " + std::to_string(i / figureEvery)}, {2, ""}}};
    if (i % 2 == 0)
      card.proficiencies.push_back({"mark-" + std::to_string(i), deck.uuid, card.uuid, i % 4 == 0 ? 100 : 0, Date()});
    if (!card.proficiencies.empty())
      deck.latestProficiencies.push_back(card.proficiencies.front());
    deck.cards.push_back(std::move(card));
  }
  return deck;
}

// The flashcards tab of a book with figures in a window, its deck opened and listed.
struct OpenDeck {
  OpenDeck()
  {
    registerUIKitScenes();
    registerReaderScenes();
    registerReaderPanelScenes();
    book = std::make_shared<FakeFigureBook>("Tides");
    book->_containsFigures = true;
    // Pictures come well after they are asked for: a timed step only starts their loads.
    book->imageDelay = 5;
    const auto png = pngOf(480, 320);
    const auto picture = std::make_shared<JQImage>(false, Data(png.begin(), png.end()), Data(), 480, 320);
    for (int i = 0; i < cardCount; i += figureEvery)
      book->imagesByPath[figurePath(i)] = picture;
    service = std::make_shared<ReadyFlashcards>();
    service->deck = deckRecord();
    bookViewModel = std::make_shared<BookViewModel>(book);
    withDependencies(
        [this](DependencyValues& values) {
          UserServiceClient user;
          user.flashcards = [service = service] { return std::shared_ptr<Flashcards>(service); };
          setUserService(values, user);
        },
        [this] {
          panel = FlashcardPanelCoordinator::make({{}, bookViewModel, {}, {}, {}, {}});
          auto record = service->deck;
          record.cards.clear();
          deck = FlashcardDeckViewModel::make(service, record, {}, book);
        });
    window = make<NSWindow>(NSRect{0, 0, tabWidth, tabHeight});
    const auto& tab = panel->workbookFlashcardsVC();
    tab->view()->setFrame({0, 0, tabWidth, tabHeight});
    window->contentView()->addSubview(tab->view());
    window->makeKeyAndOrderFront(nullptr);
    panel->openDeckViewModel(deck, false);
    advance(3);
    draw();
    advance(6);
  }
  ~OpenDeck() { window->close(); }

  FlashcardCardsViewController& list() const { return *panel->flashcardCardsViewController(); }
  long rows() const { return list().table()->numberOfRows(); }
  long madeRows() const { return list().table()->numberOfMadeRows(); }
  void draw() const
  {
    window->layoutIfNeeded();
    window->contentView()->display();
  }
  // New models of the deck's cards, as its reload makes them.
  FlashcardDeckViewModel::Cards cardModels() const
  {
    FlashcardDeckViewModel::Cards cards;
    for (const auto& card : service->deck.cards)
      cards.push_back(std::make_shared<FlashcardCardViewModel>(service, card, book, book->id()));
    return cards;
  }

  std::shared_ptr<FakeFigureBook> book;
  std::shared_ptr<ReadyFlashcards> service;
  std::shared_ptr<BookViewModel> bookViewModel;
  std::shared_ptr<FlashcardPanelCoordinator> panel;
  std::shared_ptr<FlashcardDeckViewModel> deck;
  std::shared_ptr<NSWindow> window;
};

// The plainest list: `count` boxes of a card row's size in a window of the tab's size,
// each with its card's front as a wrapping label or the placeholder picture.
struct PlainRows {
  explicit PlainRows(long count) : count(count)
  {
    window = make<NSWindow>(NSRect{0, 0, tabWidth, tabHeight});
    window->makeKeyAndOrderFront(nullptr);
  }
  ~PlainRows() { window->close(); }
  std::shared_ptr<NSView> build() const
  {
    auto rows = make<NSView>(NSRect{0, 0, tabWidth, tabHeight});
    rows->setAutoresizingMask(NSAutoresizingMaskOptions{NSAutoresizingMaskOptions::width});
    const CGFloat rowHeight = FlashcardCardItemCellView::viewingCardHeight + 2 * FlashcardCardItemCellView::rowMargin;
    for (long i = 0; i < count; ++i) {
      auto box = make<NSView>(NSRect{6, CGFloat(i) * rowHeight + 6, tabWidth - 12,
                                       FlashcardCardItemCellView::viewingCardHeight});
      box->setAutoresizingMask(NSAutoresizingMaskOptions{NSAutoresizingMaskOptions::width});
      std::shared_ptr<NSView> content;
      if (i % figureEvery == 0) {
        auto image = make<NSImageView>(NSRect{20, 25, tabWidth - 52, 116});
        image->setImage(picture);
        content = image;
      } else {
        content = NSTextField::wrappingLabelWithString(frontText(int(i)));
        content->setFrame({20, 35, tabWidth - 52, 95});
      }
      content->setAutoresizingMask(NSAutoresizingMaskOptions{NSAutoresizingMaskOptions::width});
      box->addSubview(content);
      rows->addSubview(box);
    }
    return rows;
  }
  void draw() const
  {
    window->layoutIfNeeded();
    window->contentView()->display();
  }
  // Made, drawn and taken away.
  void show() const
  {
    const auto rows = build();
    window->contentView()->addSubview(rows);
    draw();
    rows->removeFromSuperview();
  }

  long count;
  std::shared_ptr<NSImage> picture = FlashcardCardItemCellView::placeholderImage();
  std::shared_ptr<NSWindow> window;
};

// The same boxes in bare Qt: framed boxes in a column that follows the width, each with
// its card's front as a wrapping label or a picture of the placeholder's size.
struct BareRows {
  explicit BareRows(long count)
  {
    window.resize(int(tabWidth), int(tabHeight));
    rows = new QWidget(&window);
    auto* column = new QVBoxLayout(rows);
    column->setContentsMargins(6, 6, 6, 6);
    column->setSpacing(int(2 * FlashcardCardItemCellView::rowMargin));
    const NSSize size = FlashcardCardItemCellView::placeholderImage()->size();
    QPixmap picture(int(size.width), int(size.height));
    picture.fill(Qt::gray);
    for (long i = 0; i < count; ++i) {
      auto* box = new QFrame;
      box->setFrameShape(QFrame::Box);
      box->setFixedHeight(int(FlashcardCardItemCellView::viewingCardHeight));
      auto* inside = new QVBoxLayout(box);
      inside->setContentsMargins(20, 25, 12, 25);
      auto* content = new QLabel;
      if (i % figureEvery == 0) {
        content->setPixmap(picture);
        content->setAlignment(Qt::AlignCenter);
      } else {
        content->setText(QString::fromStdString(frontText(int(i))));
        content->setWordWrap(true);
      }
      inside->addWidget(content);
      column->addWidget(box);
    }
    column->addStretch();
    rows->resize(window.size());
    window.show();
    // Exposed, or nothing is drawn.
    QCoreApplication::processEvents();
  }
  // Laid out at the width and drawn.
  void resize(CGFloat width)
  {
    rows->resize(int(width), int(tabHeight));
    window.repaint();
  }

  QWidget window;
  QWidget* rows;
};

void BM_CardListShown(benchmark::State& state)
{
  OpenDeck open;
  if (open.rows() != cardCount) {
    state.SkipWithError("the deck's cards were not listed");
    return;
  }
  const FlashcardDeckViewModel::Cards lists[] = {open.cardModels(), open.cardModels()};
  int next = 0;
  long made = 0;
  for (auto _ : state) {
    open.deck->_filteredCards.accept(lists[next]);
    next = 1 - next;
    // The list reaches the table once it has stood for 1 second.
    advance(1.01);
    open.draw();
    state.PauseTiming();
    made = open.madeRows();
    advance(6);
    state.ResumeTiming();
  }
  state.counters["rows_made"] = double(made);
  if (open.rows() != cardCount || made == 0 || made > mostRowsInView) {
    state.SkipWithError("not only the rows in view were made");
    return;
  }
  PlainRows plain(made);
  runBaseline(state, [&] { plain.show(); });
}
BENCHMARK(BM_CardListShown)->UseRealTime()->Unit(benchmark::kMillisecond);

void BM_WidthChange(benchmark::State& state)
{
  OpenDeck open;
  const auto tab = open.panel->workbookFlashcardsVC()->view();
  bool wide = false;
  for (auto _ : state) {
    wide = !wide;
    tab->setFrameSize({wide ? wideTabWidth : tabWidth, tabHeight});
    open.draw();
  }
  const auto row = open.list().cardRow(0);
  if (!row || row->frame().width() < (wide ? wideTabWidth : tabWidth) - 40) {
    state.SkipWithError("the rows did not follow the width");
    return;
  }
  BareRows plain(open.madeRows());
  // The same boxes resized, laid out and drawn by bare widgets.
  runBaseline(state, [&] {
    wide = !wide;
    plain.resize(wide ? wideTabWidth : tabWidth);
  });
}
BENCHMARK(BM_WidthChange)->UseRealTime()->Unit(benchmark::kMillisecond);

void BM_CardSaved(benchmark::State& state)
{
  OpenDeck open;
  long editors = 0;
  int saves = 0;
  for (auto _ : state) {
    state.PauseTiming();
    // The first card, a figure card, in edit mode with a changed back.
    const auto row = open.list().cardRow(0);
    if (!row) {
      state.SkipWithError("no first row");
      break;
    }
    row->showHover();
    row->editButton()->firePressed();
    advance(1.5);
    const auto back = row->backTextView();
    open.window->makeFirstResponder(back);
    back->setSelectedRange({0, back->string().size()});
    back->insertText("Saved back " + std::to_string(++saves));
    state.ResumeTiming();
    row->saveButton()->firePressed();
    // The answer, the deck's reload 1 second later, its list 1 second after that.
    advance(2.5);
    open.draw();
    state.PauseTiming();
    editors = long(open.deck->_editCards.value().size());
    advance(6);
    state.ResumeTiming();
  }
  if (state.error_occurred())
    return;
  state.counters["editors"] = double(editors);
  const auto shown = open.list().cardRow(0);
  if (open.service->deck.cards.front().back.value != "Saved back " + std::to_string(saves) || !shown ||
      shown->inEditMode() || editors != cardCount) {
    state.SkipWithError("the card was not saved through an editor of every card");
    return;
  }
  PlainRows plain(open.madeRows());
  const auto& records = open.service->deck.cards;
  runBaseline(state, [&] {
    std::vector<std::pair<JQFlashcardContentRecord, JQFlashcardContentRecord>> editing;
    editing.reserve(records.size());
    for (const auto& card : records)
      editing.emplace_back(card.front, card.back);
    editing.front().second.value = "Saved back";
    benchmark::DoNotOptimize(editing);
    plain.show();
  });
}
BENCHMARK(BM_CardSaved)->UseRealTime()->Unit(benchmark::kMillisecond);

} // namespace
