#include "core/mac/controllers/Reader/Book/PanelViewController2.h"

#include "core/mac/ui/views/BasicView.h"
#include "core/mac/ui/views/LayoutConstraintHelpers.h"
#include "platform/appkit/views/make.h"

PanelViewController2::PanelViewController2(const NSCoder& coder) : PanelStackViewController(coder) {}

void PanelViewController2::loadView()
{
  theView_ = make<BasicView>(NSRect{0, 0, 300, 400});
  setView(theView_);
}

PanelViewController2::Panel PanelViewController2::topPanel() const { return panelStack->top().value_or(nullptr); }

std::shared_ptr<NSView> PanelViewController2::panelContainer() { return view(); }

void PanelViewController2::insertPushed(const Panel& panel, const Panel& covered, CGFloat width, CGFloat height)
{
  auto panelView = panel->view();
  panelView->setFrame({width, 0, width, height});
  view()->addSubview(panelView, NSWindowOrderingMode::above, covered->view());
}

void PanelViewController2::insertRevealed(const Panel& panel, const Panel& popped, CGFloat width, CGFloat height)
{
  auto panelView = panel->view();
  panelView->setFrame({-width, 0, width, height});
  view()->addSubview(panelView, NSWindowOrderingMode::below, popped->view());
}

void PanelViewController2::tie(const Panel& panel) { addWidthHeightConstraints(panel->view(), view()); }
