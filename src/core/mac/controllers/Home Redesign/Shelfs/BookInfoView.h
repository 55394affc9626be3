#pragma once

#include "platform/appkit/app/DeclarativeView.h"
#include "platform/appkit/app/HorizontalAlignment.h"
#include "platform/appkit/graphics/AppKitTypes.h"

#include <memory>
#include <string>
#include <vector>

class BookViewModel;
class LibraryCoordinator;
class LibraryViewModel_V2;
class NSView;

// The declarative book information panel of one book: the cover, resource kinds,
// title and edition with a close button; the details (rows with an empty value are
// left out, the address row always shows, with Copy URL); and for a book on the
// device a divider with Check for Book Updates (not side-loaded) and Remove from
// Device, which removes the download at once and leaves the panel open. It follows
// every change its book publishes: in place while the same parts show (a download's
// progress reaches the cover; the keyboard focus stays), made anew when they change.
class BookInfoView : public DeclarativeView {
public:
  static constexpr CGFloat coverWidth = 120;
  static constexpr CGFloat coverHeight = 160;
  static constexpr CGFloat iconSize = 18;
  static constexpr CGFloat rowSpacing = 20;
  static constexpr long valueLines = 2;

  // The alignment of the detail rows' value column: any view's guide is its leading edge
  // unless it sets one. Each value sets its guide to its own leading edge, and the stack
  // of rows lines the guides up, so the values start in one column and each label ends
  // just before it.
  struct SecondElementAlignment {
    static CGFloat defaultValue(NSSize) { return 0; }
  };
  // Made from the identifier on first use and shared.
  static const HorizontalAlignment& secondElementAlignment();

  BookInfoView(std::shared_ptr<BookViewModel> viewModel, std::shared_ptr<LibraryViewModel_V2> libraryViewModel,
               const std::shared_ptr<LibraryCoordinator>& libraryCoordinator);

  std::shared_ptr<NSView> makeView(HostingContext& context) override;
  bool updateView(NSView& view, HostingContext& context) override;

  const std::shared_ptr<BookViewModel>& viewModel() const { return viewModel_; }
  // "Author(s)", "Publisher", "Copyright", "Format", "ZPID", localised.
  const std::vector<std::string>& labels() const { return labels_; }
  // The values behind the labels, in their order.
  std::vector<std::string> values() const;

private:
  std::shared_ptr<BookViewModel> viewModel_;
  std::shared_ptr<LibraryViewModel_V2> libraryViewModel_;
  std::weak_ptr<LibraryCoordinator> libraryCoordinator_;
  std::vector<std::string> labels_;
};
