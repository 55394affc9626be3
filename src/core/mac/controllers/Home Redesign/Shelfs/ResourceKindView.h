#pragma once

#include "platform/appkit/app/DeclarativeView.h"
#include "platform/appkit/graphics/AppKitTypes.h"

#include <memory>

class BookViewModel;

// The declarative row of a title's resource-kind chips: one outlined capsule per kind
// the book names, in the kinds' declaration order, a kind named twice shown once. It
// follows the book's changes.
class ResourceKindView : public DeclarativeView {
public:
  static constexpr CGFloat horizontalPadding = 16, verticalPadding = 8, frameHeight = 40;

  explicit ResourceKindView(std::shared_ptr<BookViewModel> viewModel) : viewModel_(std::move(viewModel)) {}

  std::shared_ptr<NSView> makeView(HostingContext& context) override;

private:
  std::shared_ptr<BookViewModel> viewModel_;
};
