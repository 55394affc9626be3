#include "core/mac/controllers/Home Redesign/Shelfs/LibraryView.h"

#include "core/mac/controllers/Home Redesign/Home/OnBoarding/OnBoardingView.h"
#include "core/mac/controllers/Home Redesign/Shelfs/LibraryBookCardView.h"
#include "core/mac/controllers/Home Redesign/Shelfs/LibraryToolbar.h"
#include "core/mac/controllers/Home Redesign/Shelfs/NullLibraryView.h"
#include "core/mac/ui/PaletteColors.h"
#include "core/mac/util/UserState.h"
#include "core/shared/viewmodels/library_v2/LibraryViewModel_V2.h"
#include "platform/appkit/app/HostingContext.h"
#include "platform/appkit/app/NSHostingView.h"
#include "platform/appkit/app/PlainButton.h"
#include "platform/appkit/controls/NSTextField.h"
#include "platform/appkit/graphics/NSFont.h"
#include "platform/appkit/views/make.h"
#include "platform/foundation/Localization.h"
#include "platform/foundation/StringFormat.h"
#include "platform/reactive/AnyCancellable.h"
#include "platform/reactive/operators/Skip.h"

#include <algorithm>

namespace {

std::shared_ptr<NSFont> scaled(const std::string& name, CGFloat size, const EnvironmentValues& environment)
{
  const CGFloat points = ScaledMetric(size).value(environment);
  const auto font = NSFont::fontWithName(name, points);
  return font ? font : NSFont::systemFont(points);
}

std::shared_ptr<NSTextField> leadingText(const std::string& string, std::shared_ptr<NSFont> font)
{
  auto field = NSTextField::labelWithString(string);
  field->setFont(std::move(font));
  field->setTextColor(paletteNormalText());
  return field;
}

// The page column, inset on every side: the parts above the grid at their fitting
// heights, full width, down from the top; the grid, or the empty-shelf view, takes
// what is left. It keeps the page following its shelf's list while it lives.
class LibraryPage : public NSView {
public:
  using NSView::NSView;
  bool isFlipped() const override { return true; }
  void resizeSubviews(NSSize) override { layOut(); }
  void setFrame(NSRect frame) override
  {
    NSView::setFrame(frame);
    layOut();
  }
  void layOut()
  {
    const CGFloat inset = Declarative::defaultPadding;
    const CGFloat width = std::max<CGFloat>(0, bounds().width() - 2 * inset);
    CGFloat y = inset;
    for (const auto& part : top) {
      const CGFloat height = part->fittingSize().height;
      part->setFrame({inset, y, width, height});
      y += height + Declarative::defaultSpacing;
    }
    if (fill)
      fill->setFrame({inset, y, width, std::max<CGFloat>(0, bounds().height() - inset - y)});
  }
  void add(const std::shared_ptr<NSView>& part)
  {
    top.push_back(part);
    addSubview(part);
  }

  std::vector<std::shared_ptr<NSView>> top;
  std::shared_ptr<NSView> fill;
  Cancellables subscriptions;
};

} // namespace

LibraryView::LibraryView(std::shared_ptr<LibraryViewModel_V2> viewModel, std::shared_ptr<UserState> userState,
                         BehaviorSubject<std::optional<BookList>> bookList,
                         std::shared_ptr<LibraryViewModel_V2> libraryViewModel,
                         std::shared_ptr<LibraryCoordinator> libraryCoordinator, std::string appBrand,
                         std::optional<std::string> groupName, bool shopNowEnabled,
                         std::vector<AdaptiveGridView::Columns> columns)
    : viewModel(std::move(viewModel)), userState(std::move(userState)), bookList(std::move(bookList)),
      libraryViewModel(std::move(libraryViewModel)), libraryCoordinator(std::move(libraryCoordinator)),
      appBrand(std::move(appBrand)), groupName(std::move(groupName)), shopNowEnabled(shopNowEnabled),
      columns(std::move(columns))
{
}

std::shared_ptr<NSView> LibraryView::makeView(HostingContext& context)
{
  context.observe(*viewModel);
  context.observe(*userState);
  const auto& environment = context.environment();
  auto page = make<LibraryPage>(NSRect{0, 0, 1000, 720});
  // The toolbar's store button has nothing to do on this page.
  page->add(LibraryToolbar([] {}, shopNowEnabled).makeView(context));
  const auto& books = bookList.value();
  if (!books || books->empty()) {
    page->fill = NullLibraryView(PassthroughSubject<void>(), PassthroughSubject<void>(), groupName).makeView(context);
    page->addSubview(page->fill);
  } else {
    // The page reads the library banner's flag, which the banner's close button does
    // not set: closing it here leaves it here.
    if (!userState->hasUserSeen11_0_LibraryOnBoarding.value())
      page->add(OnBoardingView(userState, appBrand).makeView(context));
    page->add(leadingText(groupName.value_or(NSLocalizedString("My Library")), scaled("Roboto-Medium", 32, environment)));
    const auto count = books->size();
    page->add(leadingText(count == 1 ? NSLocalizedString("1 Title")
                                     : String::format(NSLocalizedString("%d Titles"), static_cast<int>(count)),
                          scaled("Roboto-Medium", 13, environment)));
    const auto column = columns.empty() ? AdaptiveGridView::Columns{LibraryBookCardView::width, std::nullopt, gridSpacing}
                                        : columns.front();
    auto grid = make<AdaptiveGridView>(NSRect{0, 0, 1000, 400}, column, gridSpacing, gridSpacing);
    grid->setHasVerticalScroller(false);
    grid->setDrawsBackground(false);
    const BookList shown = *books;
    const auto model = libraryViewModel;
    const auto library = libraryCoordinator;
    grid->setItems(shown.size(), [shown, model, library](std::size_t index) -> std::shared_ptr<NSView> {
      auto root = std::make_shared<LibraryBookCardView>(shown[index], model, library);
      // The card sizes itself as it is made; its host takes that size for the grid to
      // place it by (a host first fits what it hosts to its own bounds).
      HostingContext measuring([] {});
      const NSSize size = root->makeView(measuring)->frame().size;
      auto card = make<NSHostingView>(root);
      card->setFrameSize(size);
      return card;
    });
    page->fill = grid;
    page->addSubview(grid);
  }
  // A new list alone is announced by neither object the page observes.
  bookList.skip(1)
      .sink([&context](const std::optional<BookList>&) { context.setNeedsUpdate(); })
      .store(page->subscriptions);
  page->layOut();
  return page;
}
