#include "core/mac/ui/popups/Popovers.h"

#include "core/mac/ui/accessibility/Announce.h"
#include "core/mac/ui/views/ArrowColorBackgroundView.h"
#include "platform/appkit/views/NSView.h"
#include "platform/appkit/views/NSViewController.h"
#include "platform/appkit/views/NSWindow.h"
#include "platform/appkit/views/make.h"
#include "platform/foundation/Localization.h"
#include "platform/foundation/MainThread.h"
#include "platform/foundation/StringFormat.h"

Popovers::Popovers(PopoversStyle popupType, const std::shared_ptr<NSViewController>& viewController,
                   std::optional<std::string> title, std::shared_ptr<NSView> sourceView,
                   std::optional<NSRectEdge> preferredEdge, std::shared_ptr<NSButton> tintButton,
                   std::shared_ptr<NSImage> tintImage, std::shared_ptr<NSColor> tintColor,
                   std::shared_ptr<NSColor> untintColor)
    : tintButton(std::move(tintButton)), tintImage(std::move(tintImage)), tintColor(std::move(tintColor)),
      untintColor(std::move(untintColor)), sourceView(sourceView), viewController_(viewController),
      popupType_(popupType), title_(std::move(title)), preferredEdge_(preferredEdge.value_or(NSRectEdge::minX))
{
}

Popovers::~Popovers() = default;

void Popovers::show(std::optional<NSRect> rect)
{
  assertMainThread("Popovers.show");
  popover_ = std::make_shared<NSPopover>();
  popover_->setDelegate(std::dynamic_pointer_cast<NSPopoverDelegate>(shared_from_this()));
  popover_->setBehavior(popupType_ == PopoversStyle::transient ? NSPopoverBehavior::transient
                                                               : NSPopoverBehavior::applicationDefined);
  popover_->setAnimates(true);
  auto controller = viewController_.get();
  if (auto popupController = std::dynamic_pointer_cast<PopupsViewController>(controller))
    popupController->setPopupsDelegate(std::dynamic_pointer_cast<PopupsProtocol>(shared_from_this()));
  popover_->setContentViewController(controller);
  const auto source = sourceView.get();
  if (!source || !source->window())
    return;
  popover_->show(rect.value_or(source->bounds()), source, preferredEdge_);
  // The frame view behind the content shows through the bubble and its arrow.
  if (auto window = controller ? controller->view()->window() : nullptr)
    if (auto content = window->contentView())
      if (auto frameView = content->superview()) {
        auto background = make<ArrowColorBackgroundView>(frameView->bounds());
        background->setAutoresizingMask({NSAutoresizingMaskOptions::width | NSAutoresizingMaskOptions::height});
        frameView->addSubview(background, NSWindowOrderingMode::below, nullptr);
      }
  if (title_ && !title_->empty())
    announce(String::format(NSLocalizedString("%@ popup opened"), *title_));
}

void Popovers::tintSourceButton() { tint_.tint(tintButton, tintImage, tintColor); }

void Popovers::untintSourceButton() { tint_.untint(untintColor); }

void Popovers::close()
{
  if (popover_)
    popover_->close();
  untintSourceButton();
}

void Popovers::popoverWillClose(const Notification&)
{
  untintSourceButton();
  if (auto delegate = willCloseDelegate.get())
    delegate->popupWillClose();
}
