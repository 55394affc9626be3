#include "core/mac/ui/controllers/RoundWrapperViewController.h"

#include "core/mac/ui/views/BasicView.h"
#include "core/mac/ui/views/LayoutConstraintHelpers.h"
#include "platform/appkit/graphics/NSColor.h"
#include "platform/appkit/graphics/NSShadow.h"
#include "platform/appkit/views/NSLayoutAnchor.h"
#include "platform/appkit/views/NSLayoutConstraint.h"
#include "platform/appkit/views/make.h"
#include "platform/foundation/MainThread.h"

#include <algorithm>

void RoundWrapperViewController::loadView()
{
  auto root = make<BasicView>(NSCoder{});
  root->setFrame({0, 0, 260, 320});
  auto content = make<BasicView>(NSCoder{});
  content->setTranslatesAutoresizingMaskIntoConstraints(false);
  root->addSubview(content);
  auto width = content->widthAnchor().constraintEqualToConstant(240);
  auto height = content->heightAnchor().constraintEqualToConstant(300);
  NSLayoutConstraint::activate({width, height, content->centerXAnchor().constraintEqualTo(root->centerXAnchor()),
                                content->centerYAnchor().constraintEqualTo(root->centerYAnchor())});
  setView(root);
  theView_ = root;
  contentView_ = content;
  contentViewWidthConstraint_ = width;
  contentViewHeightConstraint_ = height;
}

void RoundWrapperViewController::viewDidLoad()
{
  NSViewController::viewDidLoad();
  auto content = contentView();
  content->setCornerRadius(4);
  for (const auto& view : {theView_, content}) {
    view->setBackgroundColor(NSColor::clear());
    view->setBorderColor(NSColor::clear());
  }
  auto shadow = std::make_shared<NSShadow>();
  shadow->setShadowColor(NSColor::colorWithCalibratedRed(0, 0, 0, 0.2));
  shadow->setShadowOffset({4, -4});
  shadow->setShadowBlurRadius(4);
  view()->setShadow(shadow);
}

void RoundWrapperViewController::setContent(const std::shared_ptr<NSViewController>& controller, CGFloat width,
                                            CGFloat height)
{
  assertMainThread("RoundWrapperViewController.setContent");
  if ((!controller && !contentVC_) || (controller && contentVC_ && controller->isEqual(contentVC_.get())))
    return;
  contentVC_ = controller;
  if (!controller)
    return;
  const auto& children = childViewControllers();
  if (std::none_of(children.begin(), children.end(), [&](const auto& child) { return child->isEqual(controller.get()); }))
    addChild(controller);
  contentViewWidthConstraint()->setConstant(width);
  contentViewHeightConstraint()->setConstant(height);
  auto content = contentView();
  auto hosted = controller->view();
  content->setFrameSize({width, height});
  hosted->setFrameSize({width, height});
  content->setSubviews({});
  content->addSubview(hosted);
  addFullViewConstraints(hosted, content);
  hosted->setFrame({NSZeroPoint, content->frame().size});
}
