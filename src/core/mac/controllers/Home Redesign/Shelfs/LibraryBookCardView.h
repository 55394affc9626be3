#pragma once

#include "platform/appkit/app/DeclarativeView.h"
#include "platform/appkit/graphics/AppKitTypes.h"

#include <memory>

class BookViewModel;
class LibraryCoordinator;
class LibraryViewModel_V2;
class NSView;

// The declarative card of one library book, 220 points wide: the cover, a row with the
// resource kinds and the options button, the title (two lines at most) and the edition
// (one line). It keeps no state; the book's changes evaluate it again, and it marks
// the book active when it comes on screen.
class LibraryBookCardView : public DeclarativeView {
public:
  static constexpr CGFloat width = 220;
  static constexpr CGFloat coverHeight = 292;
  static constexpr CGFloat iconSize = 18;
  static constexpr CGFloat spacing = 6;
  static constexpr CGFloat inset = 4;

  LibraryBookCardView(std::shared_ptr<BookViewModel> viewModel, std::shared_ptr<LibraryViewModel_V2> libraryViewModel,
                      const std::shared_ptr<LibraryCoordinator>& libraryCoordinator);

  std::shared_ptr<NSView> makeView(HostingContext& context) override;

private:
  std::shared_ptr<BookViewModel> viewModel_;
  std::shared_ptr<LibraryViewModel_V2> libraryViewModel_;
  std::weak_ptr<LibraryCoordinator> libraryCoordinator_;
};
