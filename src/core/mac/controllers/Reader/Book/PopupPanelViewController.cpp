#include "core/mac/controllers/Reader/Book/PopupPanelViewController.h"

#include "core/mac/ui/views/BasicView.h"
#include "platform/appkit/graphics/NSColor.h"
#include "platform/appkit/views/NSLayoutConstraint.h"
#include "platform/appkit/views/make.h"

namespace {
constexpr CGFloat initialSide = 200;
}

PopupPanelViewController::PopupPanelViewController(const NSCoder& coder) : PanelStackViewController(coder) {}

void PopupPanelViewController::loadView()
{
  const CGFloat outer = initialSide + 2 * borderSize;
  theView_ = make<BasicView>(NSRect{0, 0, outer, outer});
  auto content = make<BasicView>(NSRect{borderSize, borderSize, initialSide, initialSide});
  content->setTranslatesAutoresizingMaskIntoConstraints(false);
  theView_->addSubview(content);
  auto width = content->widthAnchor().constraintEqualToConstant(initialSide);
  auto height = content->heightAnchor().constraintEqualToConstant(initialSide);
  NSLayoutConstraint::activate({content->leadingAnchor().constraintEqualTo(theView_->leadingAnchor(), borderSize),
                                content->topAnchor().constraintEqualTo(theView_->topAnchor(), borderSize), width,
                                height});
  contentView_ = content;
  contentViewWidthConstraint_ = width;
  contentViewHeightConstraint_ = height;
  setView(theView_);
}

void PopupPanelViewController::viewDidLoad()
{
  theView_->setBackgroundColor(NSColor::clear());
  theView_->setBorderColor(NSColor::clear());
  contentView()->setBackgroundColor(NSColor::clear());
  contentView()->setBorderColor(NSColor::clear());
  PanelStackViewController::viewDidLoad();
}

void PopupPanelViewController::resizeToContent(CGFloat width, CGFloat height)
{
  contentViewWidthConstraint()->setConstant(width);
  contentViewHeightConstraint()->setConstant(height);
  contentView()->setFrameSize({width, height});
  view()->setFrameSize({width + 2 * borderSize, height + 2 * borderSize});
}

std::shared_ptr<NSView> PopupPanelViewController::panelContainer() { return contentView(); }

void PopupPanelViewController::insertPushed(const Panel& panel, const Panel&, CGFloat width, CGFloat)
{
  auto panelView = panel->view();
  panelView->setFrameOrigin({width, 0});
  contentView()->addSubview(panelView);
}

void PopupPanelViewController::insertRevealed(const Panel& panel, const Panel&, CGFloat, CGFloat)
{
  auto panelView = panel->view();
  panelView->setFrameOrigin({-panelView->frame().width(), 0});
  contentView()->addSubview(panelView);
}
