#include "core/mac/controllers/Reader/Askwyn/AskwynGutterCardViewController.h"

#include "core/mac/ui/PaletteColors.h"
#include "core/mac/ui/buttons/BasicButton.h"
#include "core/mac/ui/views/BasicView.h"
#include "platform/appkit/views/make.h"

namespace {
constexpr CGFloat cardHeight = 120;
constexpr CGFloat closeSide = 32;
} // namespace

AskwynGutterCardViewController::AskwynGutterCardViewController(const NSCoder& coder) : NSViewController(coder) {}

void AskwynGutterCardViewController::loadView()
{
  theView_ = make<BasicView>(NSRect{0, 0, 260, cardHeight});
  auto close = make<BasicButton>(NSRect{260 - closeSide - 8, cardHeight - closeSide - 8, closeSide, closeSide});
  theView_->addSubview(close);
  closeButton_ = close;
  setView(theView_);
}

void AskwynGutterCardViewController::configure(const std::shared_ptr<AskwynCoordinator>& coordinator)
{
  coordinator_ = coordinator;
}

void AskwynGutterCardViewController::layout(CGFloat forWidth)
{
  loadViewIfNeeded();
  view()->setFrameSize({forWidth, cardHeight});
  closeButton()->setFrameOrigin({forWidth - closeSide - 8, cardHeight - closeSide - 8});
}
