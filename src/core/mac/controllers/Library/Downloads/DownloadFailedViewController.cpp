#include "core/mac/controllers/Library/Downloads/DownloadFailedViewController.h"

#include "core/mac/ui/PaletteColors.h"
#include "core/mac/ui/buttons/BasicButton.h"
#include "core/mac/ui/popups/PopupLook.h"
#include "core/mac/ui/popups/PopupWindows.h"
#include "core/mac/ui/views/BasicView.h"
#include "platform/appkit/app/NSApplication.h"
#include "platform/appkit/controls/NSImageView.h"
#include "platform/appkit/controls/NSTextField.h"
#include "platform/appkit/graphics/NSColor.h"
#include "platform/appkit/graphics/NSFont.h"
#include "platform/appkit/graphics/NSImage.h"
#include "platform/appkit/views/NSWindow.h"
#include "platform/appkit/views/make.h"
#include "platform/foundation/Localization.h"
#include "platform/foundation/MainThread.h"

namespace {

constexpr const char* failedText = "Download failed. Please try again.";

} // namespace

DownloadFailedViewController::DownloadFailedViewController(const NSCoder& coder) : NSViewController(coder) {}

DownloadFailedViewController::~DownloadFailedViewController() = default;

void DownloadFailedViewController::loadView()
{
  auto root = make<BasicView>(NSCoder{});
  root->setFrame({0, 0, 320, 64});
  auto card = make<BasicView>(NSCoder{});
  card->setFrame({4, 6, 312, 54});
  auto icon = make<NSImageView>(NSRect{14, 15, 24, 24});
  auto text = NSTextField::labelWithString("");
  text->setFont(NSFont::systemFont(13));
  text->setFrame({48, 18, 220, 18});
  auto close = make<BasicButton>(NSCoder{});
  close->setBordered(false);
  close->setImagePosition(NSCellImagePosition::imageOnly);
  close->setFrame({278, 15, 24, 24});
  card->addSubview(icon);
  card->addSubview(text);
  card->addSubview(close);
  root->addSubview(card);
  setView(root);
  theView_ = root;
  innerView_ = card;
  image_ = icon;
  label_ = text;
  closeButton_ = close;
}

void DownloadFailedViewController::viewDidLoad()
{
  assertMainThread("DownloadFailedViewController.viewDidLoad");
  NSViewController::viewDidLoad();
  const auto card = innerView();
  theView_->setCornerRadius(4);
  card->setCornerRadius(4);
  theView_->setBackgroundColor(NSColor::clear());
  card->setBackgroundColor(paletteDefaultBackground());
  const auto shadow = popupShadow(paletteDropShadowStyle10Percent(), {2, -2}, 2);
  card->setShadow(shadow);
  view()->setShadow(shadow);
  image()->setImage(NSImage::imageNamed("red-error"));
  const auto close = closeButton();
  close->setImage(NSImage::imageNamed("x_medium_icon"));
  close->setBackgroundColor(NSColor::clear());
  close->setAccessibilityLabel(NSLocalizedString("Close Panel"));
  close->setToolTip(NSLocalizedString("Close Panel"));
  close->setImageScaling(NSImageScaling::scaleProportionallyDown);
  label()->setStringValue(NSLocalizedString(failedText));
}

void DownloadFailedViewController::bindCloseButton()
{
  subscriptions_.clear();
  const std::weak_ptr<DownloadFailedViewController> weakSelf =
      std::static_pointer_cast<DownloadFailedViewController>(shared_from_this());
  subscriptions_.push_back(closeButton()->pressed().sink(weakSelf, [](DownloadFailedViewController& self) {
    if (self.currentPopup_)
      self.currentPopup_->close();
  }));
}

void DownloadFailedViewController::showPopup()
{
  assertMainThread("DownloadFailedViewController.showPopup");
  if (currentPopup_)
    currentPopup_->close();
  const auto close = closeButton();
  close->removeMouseTracking();
  close->trackCircleOnMouseOver();
  bindCloseButton();

  const NSSize size = theView_->frame().size;
  auto window = NSApp->mainWindow();
  if (!window) {
    const auto windows = NSApp->windows();
    if (!windows.empty())
      window = windows.front();
  }
  NSPoint origin{0, 0};
  if (window) {
    const NSRect frame = window->frame();
    origin = {frame.minX() + (frame.width() - size.width) * 0.5, frame.minY() + (frame.height() - size.height) * 0.5};
  }
  currentPopup_ = make<PopupWindows>(PopupWindowStyle::modalNoTitleBar,
                                     std::static_pointer_cast<NSViewController>(shared_from_this()),
                                     NSLocalizedString(failedText), nullptr, nullptr, nullptr, nullptr, nullptr,
                                     std::nullopt, NSRect{origin, size}, std::nullopt);
  // Held here: the modal session may end with a newer notice already stored.
  const auto popup = currentPopup_;
  popup->show();
}
