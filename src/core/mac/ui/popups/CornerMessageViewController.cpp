#include "core/mac/ui/popups/CornerMessageViewController.h"

#include "core/mac/ui/PaletteColors.h"
#include "core/mac/ui/buttons/BasicButton.h"
#include "core/mac/ui/popups/PopupLook.h"
#include "core/mac/ui/popups/PopupWindows.h"
#include "core/mac/ui/views/BasicView.h"
#include "platform/appkit/app/NSApplication.h"
#include "platform/appkit/controls/NSTextField.h"
#include "platform/appkit/graphics/NSBezierPath.h"
#include "platform/appkit/graphics/NSColor.h"
#include "platform/appkit/graphics/NSFont.h"
#include "platform/appkit/graphics/NSGraphicsContext.h"
#include "platform/appkit/graphics/NSImage.h"
#include "platform/appkit/graphics/NSShadow.h"
#include "platform/appkit/views/NSWindow.h"
#include "platform/appkit/views/make.h"
#include "platform/foundation/Localization.h"

namespace {

constexpr CGFloat cardWidth = 280;
constexpr CGFloat cardHeight = 72;
constexpr CGFloat closeSide = 22;

} // namespace

CornerMessageViewController::CornerMessageViewController(const NSCoder& coder) : NSViewController(coder) {}

CornerMessageViewController::~CornerMessageViewController() = default;

void CornerMessageViewController::loadView()
{
  // The root leaves room for the close button over the card's top-left corner and for
  // the card's shadow.
  auto root = make<BasicView>(NSCoder{});
  root->setFrame({0, 0, cardWidth + 12, cardHeight + 12});
  auto card = make<BasicView>(NSCoder{});
  card->setFrame({8, 4, cardWidth, cardHeight});
  auto title = NSTextField::labelWithString("");
  title->setFont(NSFont::boldSystemFont(13));
  title->setFrame({14, cardHeight - 30, cardWidth - 28, 18});
  auto description = NSTextField::wrappingLabelWithString("");
  description->setSelectable(false);
  description->setFont(NSFont::systemFont(12));
  description->setFrame({14, 10, cardWidth - 28, 30});
  card->addSubview(title);
  card->addSubview(description);
  auto close = make<BasicButton>(NSCoder{});
  close->setBordered(false);
  close->setImagePosition(NSCellImagePosition::imageOnly);
  close->setFrame({0, cardHeight + 12 - closeSide, closeSide, closeSide});
  root->addSubview(card);
  root->addSubview(close);
  setView(root);
  theView_ = root;
  innerView_ = card;
  titleTextField_ = title;
  descriptionTextField_ = description;
  closeButton_ = close;
}

void CornerMessageViewController::viewDidLoad()
{
  NSViewController::viewDidLoad();
  theView_->addOwnTrackingArea();
  auto card = innerView();
  card->setCornerRadius(10);
  auto close = closeButton();
  close->setToolTip(NSLocalizedString("Close"));
  close->setAccessibilityLabel(NSLocalizedString("Close"));
  close->setAccessibilityHelp(std::nullopt);
  theView_->setBackgroundColor(NSColor::clear());
  card->setBackgroundColor(paletteDefaultBackground());
  card->setShadow(popupShadow(paletteDropShadow(), {0, -2}, 2));
  titleTextField()->setTextColor(paletteBrightText());
  descriptionTextField()->setTextColor(paletteBrightText());
  close->setImage(makeCloseImage(paletteDropShadowStyle10Percent(), paletteDeleteBackground()));
  bindEvents();
}

void CornerMessageViewController::bindEvents()
{
  subscriptions_.clear();
  std::weak_ptr<CornerMessageViewController> weakSelf =
      std::static_pointer_cast<CornerMessageViewController>(shared_from_this());
  subscriptions_.push_back(closeButton()->pressed().sink(weakSelf, [](CornerMessageViewController& self) {
    if (self.currentPopup_)
      self.currentPopup_->close();
  }));
  subscriptions_.push_back(theView_->enteredTrackingArea().sink(
      weakSelf, [](CornerMessageViewController& self) { self.closeButton()->setHidden(false); }));
  subscriptions_.push_back(theView_->leftTrackingArea().sink(
      weakSelf, [](CornerMessageViewController& self) { self.closeButton()->setHidden(true); }));
}

void CornerMessageViewController::show(const std::string& title, const std::string& description)
{
  closeButton()->setHidden(true);
  if (currentPopup_)
    currentPopup_->close();
  titleTextField()->setStringValue(title);
  descriptionTextField()->setStringValue(description);
  currentPopup_ = make<PopupWindows>(PopupWindowStyle::noTitleBar,
                                     std::static_pointer_cast<NSViewController>(shared_from_this()), title);
  const auto windows = NSApp->windows();
  if (windows.empty())
    return;
  const NSRect frame = windows.front()->frame();
  const NSSize size = view()->frame().size;
  const CGFloat x = theView_->userInterfaceLayoutDirection() == NSUserInterfaceLayoutDirection::rightToLeft
                        ? frame.minX() + 20
                        : frame.minX() + (frame.size.width - size.width) - 20;
  const CGFloat y = frame.minY() + (frame.size.height - size.height) - 16;
  currentPopup_->showAt({x, y});
}

std::shared_ptr<NSImage> CornerMessageViewController::makeCloseImage(const std::shared_ptr<NSColor>& shadowColor,
                                                                     const std::shared_ptr<NSColor>& fillColor)
{
  auto image = std::make_shared<NSImage>(NSSize{closeSide, closeSide});
  image->lockFocus();
  auto context = NSGraphicsContext::current();
  context->saveGraphicsState();
  popupShadow(shadowColor, {0.5, -0.5}, 1)->set();
  fillColor->setFill();
  NSBezierPath::bezierPathWithOvalInRect({1, 1, 20, 20}).fill();
  context->restoreGraphicsState();
  if (auto cross = NSImage::imageNamed("IconsMiscellaneousx small")) {
    const NSSize size = cross->size();
    // Centred by its width both ways, as the icon is square.
    const CGFloat at = (closeSide - size.width) / 2;
    cross->draw(NSRect{at, at, size.width, size.height});
  }
  image->unlockFocus();
  return image;
}
