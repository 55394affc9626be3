#include "core/mac/controllers/Reader/Askwyn/AskwynGutterItemViewController.h"

#include "core/mac/coordinators/Reader/AskwynCoordinator.h"
#include "core/mac/ui/PaletteColors.h"
#include "core/mac/ui/buttons/BasicButton.h"
#include "core/mac/ui/views/BasicView.h"
#include "core/shared/viewmodels/AskwynViewModel.h"
#include "platform/appkit/views/make.h"
#include "platform/foundation/MainThread.h"

namespace {
constexpr CGFloat cardHeight = 96;
}

AskwynGutterItemViewController::AskwynGutterItemViewController(const NSCoder& coder)
    : GutterCardsViewController(coder)
{
}

void AskwynGutterItemViewController::loadView()
{
  theView_ = make<BasicView>(NSRect{0, 0, 206, cardHeight});
  auto button = make<BasicButton>(NSRect{16, 16, 174, 28});
  theView_->addSubview(button);
  viewInPanelButton_ = button;
  theView_->setCornerRadius(10);
  theView_->setBackgroundColor(paletteAllOnes());
  setView(theView_);
}

void AskwynGutterItemViewController::configure(const std::shared_ptr<AskwynCoordinator>& delegate,
                                               JQAskwynEnrichmentToken token, ActionMethod actionMethod,
                                               FocusMethod focusMethod)
{
  assertMainThread("AskwynGutterItemViewController::configure");
  loadViewIfNeeded();
  subscriptions_.clear();
  delegate_ = delegate;
  token_ = token;
  actionMethod_ = std::move(actionMethod);
  focusMethod_ = std::move(focusMethod);
  std::weak_ptr<AskwynGutterItemViewController> weakThis =
      std::static_pointer_cast<AskwynGutterItemViewController>(shared_from_this());
  viewInPanelButton()
      ->pressed()
      .sink([weakThis] {
        if (const auto self = weakThis.lock(); self && self->actionMethod_)
          self->actionMethod_(self->token_);
      })
      .store(subscriptions_);
  viewInPanelButton()
      ->focusChange()
      .sink([weakThis](bool) {
        if (const auto self = weakThis.lock(); self && self->focusMethod_)
          self->focusMethod_();
      })
      .store(subscriptions_);
  update(token);
}

std::string AskwynGutterItemViewController::update(JQAskwynEnrichmentToken token)
{
  token_ = token;
  const auto delegate = delegate_.lock();
  const std::string title = delegate ? delegate->askwynViewModel()->actionTitle(token) : std::string();
  viewInPanelButton()->setTitle(title);
  viewInPanelButton()->setAccessibilityLabel(delegate ? delegate->askwynViewModel()->accessibilityLabel(token)
                                                      : std::string());
  return title;
}

CGFloat AskwynGutterItemViewController::resizeToWidth(CGFloat width)
{
  view()->setFrameSize({width, view()->frame().height()});
  return view()->frame().height();
}

std::shared_ptr<NSView> AskwynGutterItemViewController::focusView() { return viewInPanelButton(); }
