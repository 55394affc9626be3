#include "core/mac/controllers/Home Redesign/Shelfs/ResourceKindView.h"

#include "core/mac/controllers/Home Redesign/Shelfs/ResourceKindViewController.h"
#include "core/mac/ui/PaletteColors.h"
#include "core/shared/viewmodels/BookViewModel.h"
#include "platform/appkit/app/HostingContext.h"
#include "platform/appkit/app/ShapeView.h"
#include "platform/appkit/controls/NSTextField.h"
#include "platform/appkit/graphics/NSFont.h"
#include "platform/appkit/views/NSStackView.h"
#include "platform/appkit/views/make.h"

#include <algorithm>
#include <array>

namespace {

constexpr std::array allKinds{ResourceKind::eBook};

// A capsule behind the kind's name, centred in a frame of the row's height.
std::shared_ptr<NSView> chip(ResourceKind kind)
{
  auto label = NSTextField::labelWithString(resourceKindTitle(kind));
  label->setFont(NSFont::systemFont(14, NSFont::Weight::regular));
  label->setTextColor(paletteHex000000());
  const NSSize text = label->intrinsicContentSize();
  const NSSize capsule{text.width + 2 * ResourceKindView::horizontalPadding,
                       text.height + 2 * ResourceKindView::verticalPadding};
  auto frame = make<NSView>(NSRect{0, 0, capsule.width, ResourceKindView::frameHeight});
  const CGFloat top = (ResourceKindView::frameHeight - capsule.height) / 2;
  auto shape = make<ShapeView>(NSRect{0, top, capsule.width, capsule.height}, ShapeView::Kind::capsule);
  shape->setFillColor(paletteThemeColor1A());
  shape->setStrokeColor(paletteThemeColor3A());
  shape->setLineWidth(1);
  frame->addSubview(shape);
  label->setFrame({ResourceKindView::horizontalPadding, top + ResourceKindView::verticalPadding, text.width,
                   text.height});
  frame->addSubview(label);
  frame->setTranslatesAutoresizingMaskIntoConstraints(false);
  frame->widthAnchor().constraintEqualToConstant(capsule.width)->setActive(true);
  frame->heightAnchor().constraintEqualToConstant(ResourceKindView::frameHeight)->setActive(true);
  return frame;
}

} // namespace

std::shared_ptr<NSView> ResourceKindView::makeView(HostingContext& context)
{
  context.observe(*viewModel_);
  auto row = make<NSStackView>(NSRect{0, 0, 0, frameHeight});
  row->setOrientation(NSUserInterfaceLayoutOrientation::horizontal);
  row->setAlignment(NSLayoutAttribute::centerY);
  const auto kinds = viewModel_->resourceKinds();
  for (const auto kind : allKinds)
    if (std::find(kinds.begin(), kinds.end(), kind) != kinds.end())
      row->addArrangedSubview(chip(kind));
  return row;
}
