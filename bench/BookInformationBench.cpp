// A book shown in the library's information panel: the first time (the panel, its
// storyboards and tabs made) and again (the panel reused for another book), each beside
// a plain window of the same parts filled the plainest way.

#include "Baseline.h"

#include "core/mac/app/InstantiateControllerOrFail.h"
#include "core/mac/controllers/Library/LibraryPageScenes.h"
#include "core/mac/controllers/Library/ViewPanel/ViewPanelViewController.h"
#include "core/mac/ui/UIKitScenes.h"
#include "core/shared/dependencies/LocationsClient.h"
#include "core/shared/dependencies/mocks/MockBook.h"
#include "core/shared/viewmodels/BookViewModel.h"
#include "platform/appkit/app/NSStoryboard.h"
#include "platform/appkit/controls/NSButton.h"
#include "platform/appkit/controls/NSImageView.h"
#include "platform/appkit/controls/NSTextField.h"
#include "platform/appkit/graphics/NSBezierPath.h"
#include "platform/appkit/graphics/NSColor.h"
#include "platform/appkit/graphics/NSImage.h"
#include "platform/appkit/views/NSWindow.h"
#include "platform/appkit/views/make.h"
#include "platform/dependencies/DependencyScope.h"
#include "platform/foundation/MainScheduler.h"
#include "platform/lexivane/books/JQBookMetadata.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

namespace {

std::vector<std::uint8_t> coverPng()
{
  NSImage picture(NSSize{300, 400});
  picture.lockFocus();
  NSColor::systemGreen()->setFill();
  NSBezierPath::bezierPathWithRect({0, 0, 300, 400}).fill();
  picture.unlockFocus();
  return picture.tiffRepresentation();
}

std::shared_ptr<BookViewModel> book(const std::string& id)
{
  JQBookMetadata::Fields fields;
  fields.bookIdentifier = id;
  fields.title = "The Tides of the North Sea";
  fields.titleNoEdition = fields.title;
  fields.author = "Ada Byron; Mary Somerville";
  fields.publisher = "Harbour Press";
  fields.publicationDate = "2021";
  fields.url = "https://books.example/" + id;
  auto model = std::make_shared<BookViewModel>(
      std::make_shared<MockBook>(true, std::make_shared<JQBookMetadata>(std::move(fields))));
  model->downloadState() = DownloadState::bookOnDevice();
  model->coverItem() = BookCoverItem{coverPng(), true};
  return model;
}

// The panel's scenes, and no accessibility pages to ask for.
DependencyValues withoutAccessibilityPages()
{
  registerUIKitScenes();
  registerLibraryPageScenes();
  auto values = DependencyValues::current();
  LocationsClient locations;
  locations.getAccessibilityPanelBaseUrl = []() -> Task<LocationsClient::Address> { co_return std::nullopt; };
  values.set(locations);
  return values;
}

struct Panel {
  Panel()
  {
    panel = instantiateControllerOrFail<ViewPanelViewController>(*storyboard);
    panel->loadViewIfNeeded();
    panel->configureCloseButton(nullptr);
    window->contentView()->addSubview(panel->view());
  }
  void show(const std::shared_ptr<BookViewModel>& model)
  {
    panel->showDetails(model, BookDetailTabType::info);
    VirtualScheduler::current().advance(0); // the cover arrives
    window->layoutIfNeeded();
  }
  std::shared_ptr<NSStoryboard> storyboard = make<NSStoryboard>("ViewPanel");
  std::shared_ptr<NSWindow> window = make<NSWindow>(NSRect{0, 0, 1000, 700});
  std::shared_ptr<ViewPanelViewController> panel;
};

// The same parts, filled the plainest way: a cover, a title, six rows, two buttons.
struct PlainPanel {
  PlainPanel()
  {
    cover = make<NSImageView>(NSRect{600, 520, 110, 146});
    window->contentView()->addSubview(cover);
    for (int i = 0; i < 13; ++i) {
      labels.push_back(NSTextField::labelWithString(""));
      labels.back()->setFrame({600 + (i % 2) * 80.0, 480 - 20.0 * i, 300, 17});
      window->contentView()->addSubview(labels.back());
    }
    for (int i = 0; i < 2; ++i) {
      buttons.push_back(make<NSButton>(NSRect{600, 100 + 40.0 * i, 200, 32}));
      window->contentView()->addSubview(buttons.back());
    }
  }
  void show(const std::shared_ptr<BookViewModel>& model)
  {
    cover->setImage(NSImage::initWithData(model->coverItem().value()->pngData));
    const std::vector<std::string> texts{model->titleNoEdition(), "Author(s)", model->getAuthor(), "Publisher",
                                         *model->getPublisher(), "Copyright", *model->getPublicationDate(), "Format",
                                         model->formatName().value_or(""), "ZPID", model->bookIdentifier(), "URL",
                                         model->urlString()};
    for (std::size_t i = 0; i < texts.size(); ++i)
      labels[i]->setStringValue(texts[i]);
    buttons[0]->setTitle("Check for Book Updates");
    buttons[1]->setTitle("Remove from Device");
    window->layoutIfNeeded();
  }
  std::shared_ptr<NSWindow> window = make<NSWindow>(NSRect{0, 0, 1000, 700});
  std::shared_ptr<NSImageView> cover;
  std::vector<std::shared_ptr<NSTextField>> labels;
  std::vector<std::shared_ptr<NSButton>> buttons;
};

void BM_BookShownTheFirstTime(benchmark::State& state)
{
  DependencyScope places{withoutAccessibilityPages()};
  const auto model = book("978-1");
  for (auto _ : state) {
    Panel first;
    first.show(model);
  }
  runBaseline(state, [&] {
    PlainPanel plain;
    plain.show(model);
  });
}
BENCHMARK(BM_BookShownTheFirstTime)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_BookShownAgain(benchmark::State& state)
{
  DependencyScope places{withoutAccessibilityPages()};
  const std::shared_ptr<BookViewModel> books[] = {book("978-1"), book("978-2")};
  Panel reused;
  reused.show(books[1]);
  int next = 0;
  for (auto _ : state)
    reused.show(books[next++ % 2]);
  PlainPanel plain;
  int plainNext = 0;
  runBaseline(state, [&] { plain.show(books[plainNext++ % 2]); });
}
BENCHMARK(BM_BookShownAgain)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
