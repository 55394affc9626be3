#include "core/mac/controllers/Library/ViewPanel/PanelFrame.h"

#include "core/mac/ui/boxes/BasicBox.h"
#include "core/mac/ui/views/BasicView.h"
#include "platform/appkit/views/NSLayoutAnchor.h"
#include "platform/appkit/views/NSLayoutConstraint.h"
#include "platform/appkit/views/make.h"

PanelFrame makePanelFrame(CGFloat panelWidth)
{
  constexpr CGFloat width = 1000, height = 700;
  auto root = make<BasicView>(NSRect{0, 0, width, height});
  auto closeArea = make<BasicView>(NSRect{0, 0, width - panelWidth, height});
  closeArea->setTranslatesAutoresizingMaskIntoConstraints(false);
  root->addSubview(closeArea);
  auto box = make<BasicBox>(NSRect{width - panelWidth, 0, panelWidth, height});
  box->setTranslatesAutoresizingMaskIntoConstraints(false);
  box->setBoxType(NSBoxType::custom);
  box->setBorderWidth(0);
  box->setContentViewMargins({0, 0});
  root->addSubview(box);
  auto boxView = make<BasicView>(NSRect{0, 0, panelWidth, height});
  box->setContentView(boxView);
  NSLayoutConstraint::activate({
      closeArea->leadingAnchor().constraintEqualTo(root->leadingAnchor()),
      closeArea->topAnchor().constraintEqualTo(root->topAnchor()),
      closeArea->bottomAnchor().constraintEqualTo(root->bottomAnchor()),
      closeArea->trailingAnchor().constraintEqualTo(box->leadingAnchor()),
      box->trailingAnchor().constraintEqualTo(root->trailingAnchor()),
      box->topAnchor().constraintEqualTo(root->topAnchor()),
      box->bottomAnchor().constraintEqualTo(root->bottomAnchor()),
      box->widthAnchor().constraintEqualToConstant(panelWidth),
  });
  return {root, closeArea, box, boxView};
}
