#pragma once

#include "platform/appkit/app/DeclarativeView.h"
#include "platform/appkit/app/EnvironmentValues.h"

#include <memory>

class BookViewModel;
class NSView;

// The declarative cover of a book: its picture filling the card (the default cover
// until one is loaded), one button over it that opens, downloads or stops downloading
// the book, and in the top trailing corner the download ring or, for a book on the
// device, a check mark on a white disc. It follows the book's published cover and
// download state, asks for the cover once when it is made (the book shares one load
// among all its views) and marks the book active when it comes on screen. The three
// sizes grow with the text size; the paddings and the corner radius do not.
class BookCoverView : public DeclarativeView {
public:
  static constexpr CGFloat cornerRadius = 4;
  static constexpr CGFloat badgeInset = 6;
  static constexpr CGFloat discPadding = 2;

  BookCoverView(std::shared_ptr<BookViewModel> viewModel, CGFloat cardWidth, CGFloat cardHeight, CGFloat iconSize);

  std::shared_ptr<NSView> makeView(HostingContext& context) override;
  bool updateView(NSView& view, HostingContext& context) override;

  const std::shared_ptr<BookViewModel>& viewModel() const { return viewModel_; }

private:
  void loadCover() const;

  std::shared_ptr<BookViewModel> viewModel_;
  ScaledMetric cardWidth_;
  ScaledMetric cardHeight_;
  ScaledMetric iconSize_;
};
