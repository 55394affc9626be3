#pragma once

#include "platform/appkit/app/DeclarativeView.h"
#include "platform/appkit/graphics/AppKitTypes.h"

#include <memory>

class BookViewModel;
class LibraryCoordinator;
class LibraryViewModel_V2;

// The declarative recent-activity card: the book's cover, its options button, title,
// edition and one button whose title follows the download state and which opens,
// downloads or stops downloading the book. It is drawn again whenever the book
// announces a change.
class RecentActivityBookCardView : public DeclarativeView {
public:
  static constexpr CGFloat inset = 12;
  static constexpr CGFloat height = 152;

  RecentActivityBookCardView(std::shared_ptr<BookViewModel> viewModel,
                             std::shared_ptr<LibraryViewModel_V2> libraryViewModel,
                             std::shared_ptr<LibraryCoordinator> libraryCoordinator);

  std::shared_ptr<NSView> makeView(HostingContext& context) override;

  const std::shared_ptr<BookViewModel> viewModel;
  const std::shared_ptr<LibraryViewModel_V2> libraryViewModel;
  const std::shared_ptr<LibraryCoordinator> libraryCoordinator;
};
