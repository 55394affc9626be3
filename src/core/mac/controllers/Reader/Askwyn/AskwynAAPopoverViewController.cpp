#include "core/mac/controllers/Reader/Askwyn/AskwynAAPopoverViewController.h"

#include "core/mac/ui/PaletteColors.h"
#include "core/mac/ui/StandardFonts.h"
#include "core/mac/ui/buttons/TintedImageButton.h"
#include "core/mac/ui/images/BasicImageView.h"
#include "core/mac/ui/popups/Popovers.h"
#include "core/mac/ui/text/BasicTextField.h"
#include "core/mac/ui/text/NSAttributedStringMeasuring.h"
#include "core/mac/ui/views/BasicView.h"
#include "platform/appkit/graphics/NSColor.h"
#include "platform/appkit/graphics/NSFont.h"
#include "platform/appkit/graphics/NSImage.h"
#include "platform/appkit/text/NSAttributedString.h"
#include "platform/appkit/views/NSPopover.h"
#include "platform/appkit/views/make.h"
#include "platform/foundation/Localization.h"

#include <cmath>

namespace {

constexpr CGFloat popoverWidth = 300;
constexpr CGFloat padding = 16;
constexpr CGFloat closeSide = 24;
constexpr CGFloat textWidth = popoverWidth - 2 * padding;

} // namespace

void AskwynPowerFeaturePopoverViewController::buildView(const std::shared_ptr<BasicButton>& closeButton,
                                                        CGFloat extraHeight)
{
  auto root = make<BasicView>(NSRect{0, 0, popoverWidth, 120 + extraHeight});
  auto star = make<BasicImageView>(NSRect{padding, 0, 16, 16});
  auto header = BasicTextField::label();
  auto description = BasicTextField::label();
  root->addSubview(star);
  root->addSubview(header);
  root->addSubview(description);
  root->addSubview(closeButton);
  // An image button: the cross alone on the popover's ground, no bezel round it.
  closeButton->setBordered(false);
  closeView_ = closeButton;
  starImageView_ = star;
  headerTextField_ = header;
  descriptionTextField_ = description;
  setView(root);
}

void AskwynPowerFeaturePopoverViewController::viewDidLoad()
{
  NSViewController::viewDidLoad();
  const auto header = NSLocalizedString("POWER FEATURE");
  const auto description = descriptionText();
  headerTextField()->setToolTip(header);
  descriptionTextField()->setToolTip(description);
  starImageView()->setImage(NSImage::imageNamed("star fill"));
  starImageView()->setAccessibilityRole("");
  headerTextField()->setAttributedStringValue(NSAttributedString(
      header, {{NSAttributedString::Key::font, boldSystemFont12()},
               {NSAttributedString::Key::foregroundColor, paletteUnselectedButton()}}));
  styleCloseButton();
  descriptionTextField()->setAttributedStringValue(NSAttributedString(
      description, {{NSAttributedString::Key::font, systemFont13()},
                    {NSAttributedString::Key::foregroundColor, paletteBrightText()}}));

  // Top to bottom: star and header with the close button, then the description; the
  // subclass's extra row sits below.
  const auto root = view();
  const CGFloat descriptionHeight = std::ceil(height(descriptionTextField()->attributedStringValue(), textWidth, 0));
  const CGFloat extra = root->frame().height() - 120;
  const CGFloat total = padding + 20 + 8 + descriptionHeight + padding + extra;
  root->setFrameSize({popoverWidth, total});
  starImageView()->setFrame({padding, total - padding - 16, 16, 16});
  headerTextField()->setFrame({padding + 22, total - padding - 18, textWidth - 22 - closeSide, 18});
  descriptionTextField()->setFrame({padding, padding + extra, textWidth, descriptionHeight});
  closeView_.get()->setFrame({popoverWidth - padding / 2 - closeSide, total - padding / 2 - closeSide, closeSide,
                              closeSide});
}

void AskwynPowerFeaturePopoverViewController::present(const std::shared_ptr<NSView>& anchor, NSRectEdge edge)
{
  if (currentPopup_) {
    if (const auto popover = currentPopup_->popover())
      popover->close();
    currentPopup_->untintSourceButton();
  }
  currentPopup_ = std::make_shared<Popovers>(PopoversStyle::transient,
                                             std::static_pointer_cast<NSViewController>(shared_from_this()),
                                             NSLocalizedString("POWER FEATURE"), anchor, edge);
  currentPopup_->tintSourceButton();
  currentPopup_->show();
}

void AskwynPowerFeaturePopoverViewController::hide()
{
  if (!currentPopup_)
    return;
  if (const auto popover = currentPopup_->popover())
    popover->close();
  currentPopup_->untintSourceButton();
}

void AskwynPowerFeaturePopoverViewController::dismiss()
{
  if (!currentPopup_)
    return;
  if (const auto popover = currentPopup_->popover())
    popover->setAnimates(false);
  hide();
  currentPopup_.reset();
}

// MARK: The feature popover

AskwynAAPopoverViewController::AskwynAAPopoverViewController(const NSCoder& coder)
    : AskwynPowerFeaturePopoverViewController(coder)
{
}

void AskwynAAPopoverViewController::loadView()
{
  auto close = make<TintedImageButton>(NSRect{0, 0, closeSide, closeSide});
  buildView(close, 0);
  closeButton_ = close;
}

std::string AskwynAAPopoverViewController::descriptionText() const
{
  return NSLocalizedString("Askwyn practice questions are enabled for this book! Select the Askwyn icon to see your "
                           "question progress and jump to questions in the book.");
}

void AskwynAAPopoverViewController::styleCloseButton()
{
  const auto close = closeButton();
  close->setToolTip(NSLocalizedString("Close"));
  close->setAccessibilityLabel(NSLocalizedString("Close"));
  close->setAccessibilityHelp(std::nullopt);
  close->setBaseImage({NSImage::imageNamed("x"), paletteBrighterText(), std::nullopt});
  close->setBackgroundColor(NSColor::clear());
}

void AskwynAAPopoverViewController::bindActions()
{
  subscriptions_.clear();
  closeButton()->pressed().sink(std::weak_ptr<NSObject>(shared_from_this()), [](NSObject& self) {
    static_cast<AskwynAAPopoverViewController&>(self).hide();
  }).store(subscriptions_);
}

void AskwynAAPopoverViewController::show(const std::shared_ptr<NSView>& at)
{
  loadViewIfNeeded();
  bindActions();
  present(at, NSRectEdge::minY);
}
