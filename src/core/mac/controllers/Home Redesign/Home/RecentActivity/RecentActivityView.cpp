#include "core/mac/controllers/Home Redesign/Home/RecentActivity/RecentActivityView.h"

#include "core/mac/controllers/Home Redesign/Home/HomeStacks.h"
#include "core/mac/controllers/Home Redesign/Home/RecentActivity/RecentActivityBookCardView.h"
#include "core/mac/coordinators/Library/LibraryCoordinator.h"
#include "core/mac/ui/PaletteColors.h"
#include "core/mac/ui/declarative/TextButton.h"
#include "core/shared/viewmodels/library_v2/LibraryViewModel_V2.h"
#include "platform/appkit/app/HostingContext.h"
#include "platform/appkit/app/PlainButton.h"
#include "platform/appkit/controls/NSTextField.h"
#include "platform/appkit/graphics/NSFont.h"
#include "platform/appkit/views/NSLayoutConstraint.h"
#include "platform/appkit/views/NSStackView.h"
#include "platform/appkit/views/make.h"
#include "platform/foundation/Localization.h"
#include "platform/reactive/AnyCancellable.h"
#include "platform/reactive/operators/Skip.h"

namespace {

// The row's view, which keeps the row following the coordinator's list while it lives.
class RecentActivityRow : public NSView {
public:
  using NSView::NSView;
  Cancellables subscriptions;
};

} // namespace

RecentActivityView::RecentActivityView(std::shared_ptr<LibraryViewModel_V2> viewModel,
                                       std::shared_ptr<LibraryCoordinator> libraryCoordinator)
    : viewModel(std::move(viewModel)), libraryCoordinator(std::move(libraryCoordinator))
{
}

std::shared_ptr<NSView> RecentActivityView::makeView(HostingContext& context)
{
  using namespace HomeStacks;
  context.observe(*viewModel);
  const auto books = libraryCoordinator ? libraryCoordinator->unfilteredBooklist.value().value_or(
                                              LibraryCoordinator::BookList())
                                        : LibraryCoordinator::BookList();
  std::vector<std::shared_ptr<NSView>> header{fixedSpace(14, 0),
                                              text(NSLocalizedString("Recent Activity"), NSFont::systemFont(32), 600),
                                              flexibleSpace()};
  if (books.size() >= 3) {
    const std::weak_ptr<LibraryViewModel_V2> library = viewModel;
    header.push_back(sized(make<TextButton>(NSLocalizedString("View All Books"), 181, 26, paletteThemeColor6A(),
                                            [library] {
                                              if (const auto model = library.lock())
                                                model->selectedTab = Tab::myLibrary;
                                            })));
    header.push_back(fixedSpace(14, 0));
  }
  std::vector<std::shared_ptr<NSView>> cards;
  if (!books.empty()) {
    cards.push_back(RecentActivityBookCardView(books[0], viewModel, libraryCoordinator).makeView(context));
    cards.push_back(padded(fixedSpace(16, 0), Declarative::defaultPadding));
  }
  if (books.size() >= 2)
    cards.push_back(RecentActivityBookCardView(books[1], viewModel, libraryCoordinator).makeView(context));

  auto rowView = make<RecentActivityRow>(NSRect{});
  auto content = padded(column({row(header), row(cards)}, true), margin);
  content->setTranslatesAutoresizingMaskIntoConstraints(false);
  rowView->addSubview(content);
  NSLayoutConstraint::activate({content->leadingAnchor().constraintEqualTo(rowView->leadingAnchor()),
                                content->trailingAnchor().constraintEqualTo(rowView->trailingAnchor()),
                                content->topAnchor().constraintEqualTo(rowView->topAnchor()),
                                content->bottomAnchor().constraintEqualTo(rowView->bottomAnchor())});
  // A new list alone changes nothing the library model announces.
  if (libraryCoordinator)
    libraryCoordinator->unfilteredBooklist.skip(1)
        .sink([&context](const std::optional<LibraryCoordinator::BookList>&) { context.setNeedsUpdate(); })
        .store(rowView->subscriptions);
  return rowView;
}
