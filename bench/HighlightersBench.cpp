// The account's highlighters and the selection menu's swatches.
//  - 200 highlighters delivered by the framework, ordered (active, recent use, label)
//    and their record saved. Baseline: the same list sorted by label.
//  - The menu's swatch row built for 40 highlighters (a new list each time) and the
//    menu placed on screen; then built again from the unchanged list. Baseline: a bare
//    popup of 40 swatches built, placed and shown; unchanged, the 40 labels and colour
//    texts read and the kept popup placed and shown again.
#include "Baseline.h"
#include "core/mac/controllers/Reader/ContextMenuViewController.h"
#include "core/mac/controllers/Reader/ReaderScenes.h"
#include "core/mac/ui/UIKitScenes.h"
#include "core/shared/dependencies/StorageEntityDependency/AnonymousUserStorageEntityClient.h"
#include "core/shared/dependencies/UserServiceClient.h"
#include "core/shared/viewmodels/HighlighterListViewModel.h"
#include "platform/appkit/app/NSStoryboard.h"
#include "platform/appkit/graphics/NSPlatformSettings.h"
#include "platform/appkit/views/make.h"
#include "platform/dependencies/DependencyScope.h"
#include "platform/foundation/MainScheduler.h"
#include "platform/lexivane/books/JQHighlighter.h"
#include "platform/lexivane/viewer/JQPopupMenuLocation.h"
#include "platform/reactive/PassthroughSubject.h"

#include <benchmark/benchmark.h>

#include <QColor>
#include <QGridLayout>
#include <QIcon>
#include <QPixmap>
#include <QToolButton>
#include <QWidget>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace {

std::vector<std::shared_ptr<JQHighlighter>> highlighters(int count, int generation)
{
  std::vector<std::shared_ptr<JQHighlighter>> list;
  for (int i = 0; i < count; ++i)
    list.push_back(std::make_shared<JQHighlighter>(
        JQHighlighter::Fields{.guid = "g" + std::to_string(i),
                              .label = "Topic " + std::to_string((i * 37 + generation) % count),
                              .color = JQHighlighterColorEnum{i % 10},
                              .active = i == generation % count,
                              .subscribed = i % 7 == 3},
        std::weak_ptr<HighlighterStore>()));
  return list;
}

void BM_TwoHundredHighlightersDeliveredOrderedAndSaved(benchmark::State& state)
{
  PassthroughSubject<std::vector<std::shared_ptr<JQHighlighter>>> delivered;
  auto values = DependencyValues::current();
  UserServiceClient service;
  service.observeHighlighters = [&] { return delivered.eraseToAnyPublisher(); };
  values.set(service);
  values.set(DependencyKey<AnonymousUserStorageEntityClient>::inMemoryValue());
  DependencyScope scope(values);
  const auto model = HighlighterListViewModel::make();
  std::vector<std::vector<std::shared_ptr<JQHighlighter>>> lists;
  for (int generation = 0; generation < 8; ++generation)
    lists.push_back(highlighters(200, generation));
  std::size_t next = 0;
  for (auto _ : state) {
    delivered.send(lists[next]);
    next = (next + 1) % lists.size();
  }
  if (model->allHighlighters.value().size() != 200)
    state.SkipWithError("the list was not delivered");

  next = 0;
  runBaseline(state, [&] {
    auto copy = lists[next];
    std::stable_sort(copy.begin(), copy.end(),
                     [](const auto& lhs, const auto& rhs) { return lhs->getLabel() < rhs->getLabel(); });
    benchmark::DoNotOptimize(copy);
    next = (next + 1) % lists.size();
  });
}
BENCHMARK(BM_TwoHundredHighlightersDeliveredOrderedAndSaved)->Unit(benchmark::kMillisecond)->UseRealTime();

struct MenuScene {
  MenuScene()
  {
    NSPlatformSettings::shared().setScreens({{{0, 0, 1440, 900}, {0, 0, 1440, 875}, 1}});
    registerUIKitScenes();
    registerReaderScenes();
    menu = std::dynamic_pointer_cast<ContextMenuViewController>(
        make<NSStoryboard>("Highlighters")->instantiateController("ContextMenuViewController"));
    menu->loadViewIfNeeded();
    menu->configure(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, false);
    location = std::make_shared<JQPopupMenuLocation>(nullptr, NSRect{});
  }
  void build(const std::vector<std::shared_ptr<JQHighlighter>>& list)
  {
    menu->buildMenu(nullptr, location, std::nullopt, std::string("tide"), list.front(), list, {});
    menu->updateHighlighters(list);
    menu->showHighlightPopup({300, 400});
    VirtualScheduler::current().runUntilIdle();
  }
  std::shared_ptr<ContextMenuViewController> menu;
  std::shared_ptr<JQPopupMenuLocation> location;
};

void readAll(const std::vector<std::shared_ptr<JQHighlighter>>& list)
{
  std::size_t characters = 0;
  for (const auto& highlighter : list)
    characters += highlighter->getLabel().size() + highlighter->getHexColor().size();
  benchmark::DoNotOptimize(characters);
}

// The same menu the plainest way: a bare popup of one colour swatch button a
// highlighter, with its label as tooltip, ten to a row, sized and placed.
struct PlainSwatches {
  QWidget popup{nullptr, Qt::Popup};
  void build(const std::vector<std::shared_ptr<JQHighlighter>>& list)
  {
    delete popup.layout();
    for (auto* child : popup.findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
      delete child;
    auto* grid = new QGridLayout(&popup);
    int index = 0;
    for (const auto& highlighter : list) {
      auto* swatch = new QToolButton(&popup);
      QPixmap colour(18, 18);
      const auto hex = highlighter->getHexColor();
      colour.fill(QColor(QString::fromStdString(hex.starts_with('#') ? hex : "#" + hex)));
      swatch->setIcon(QIcon(colour));
      swatch->setToolTip(QString::fromStdString(highlighter->getLabel()));
      grid->addWidget(swatch, index / 10, index % 10);
      ++index;
    }
    place();
  }
  // Sized, placed and shown with its first swatch focused, as the menu is.
  void place()
  {
    popup.adjustSize();
    popup.move(300, 400);
    popup.show();
    if (auto* first = popup.findChild<QToolButton*>())
      first->setFocus();
  }
};

void BM_MenuWithFortyHighlightersBuiltAndPlaced(benchmark::State& state)
{
  MenuScene scene;
  std::vector<std::vector<std::shared_ptr<JQHighlighter>>> lists;
  for (int generation = 0; generation < 4; ++generation)
    lists.push_back(highlighters(40, generation));
  std::size_t next = 0;
  for (auto _ : state) {
    scene.build(lists[next]);
    next = (next + 1) % lists.size();
  }
  if (scene.menu->sortedHighlighters().size() != 40)
    state.SkipWithError("the swatches were not built");
  scene.menu->closeHighlightPopup();
  next = 0;
  PlainSwatches plain;
  runBaseline(state, [&] {
    plain.build(lists[next]);
    next = (next + 1) % lists.size();
  });
}
BENCHMARK(BM_MenuWithFortyHighlightersBuiltAndPlaced)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_MenuWithFortyHighlightersUnchanged(benchmark::State& state)
{
  MenuScene scene;
  const auto list = highlighters(40, 0);
  scene.build(list);
  const auto builds = scene.menu->swatchBuilds();
  for (auto _ : state)
    scene.build(list);
  if (scene.menu->swatchBuilds() != builds)
    state.SkipWithError("an unchanged list rebuilt the swatches");
  scene.menu->closeHighlightPopup();
  // Unchanged, the plain popup keeps its swatches and is placed again.
  PlainSwatches plain;
  plain.build(list);
  runBaseline(state, [&] {
    readAll(list);
    plain.place();
  });
}
BENCHMARK(BM_MenuWithFortyHighlightersUnchanged)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
