#include "core/mac/controllers/Reader/Askwyn/AskwynUnavilableToastViewController.h"

#include "core/mac/coordinators/Reader/AskwynCoordinator.h"
#include "core/mac/ui/PaletteColors.h"
#include "core/mac/ui/StandardFonts.h"
#include "core/mac/ui/buttons/BasicButton.h"
#include "core/mac/ui/buttons/TintedImageButton.h"
#include "core/mac/ui/images/BasicImageView.h"
#include "core/mac/ui/popups/PopupWindows.h"
#include "core/mac/ui/text/BasicTextField.h"
#include "core/mac/ui/views/BasicView.h"
#include "platform/appkit/graphics/NSColor.h"
#include "platform/appkit/graphics/NSFont.h"
#include "platform/appkit/graphics/NSImage.h"
#include "platform/appkit/graphics/NSShadow.h"
#include "platform/appkit/text/NSAttributedString.h"
#include "platform/appkit/views/NSWindow.h"
#include "platform/appkit/views/NSWindowController.h"
#include "platform/appkit/views/make.h"
#include "platform/foundation/Localization.h"
#include "platform/foundation/URL.h"

namespace {

constexpr CGFloat toastWidth = 340;
constexpr CGFloat toastHeight = 118;
constexpr CGFloat toastPadding = 16;

NSAttributedString toastStyled(const std::string& text, const std::shared_ptr<NSFont>& font)
{
  return NSAttributedString(text, {{NSAttributedString::Key::font, font},
                                   {NSAttributedString::Key::foregroundColor, paletteBrightText()}});
}

} // namespace

AskwynUnavilableToastViewController::AskwynUnavilableToastViewController(const NSCoder& coder)
    : NSViewController(coder)
{
}

AskwynUnavilableToastViewController::~AskwynUnavilableToastViewController() = default;

std::weak_ptr<AskwynUnavilableToastViewController> AskwynUnavilableToastViewController::weakSelf()
{
  return std::static_pointer_cast<AskwynUnavilableToastViewController>(shared_from_this());
}

void AskwynUnavilableToastViewController::loadView()
{
  theView_ = make<BasicView>(NSRect{0, 0, toastWidth, toastHeight});
  auto inner = make<BasicView>(NSRect{0, 0, toastWidth, toastHeight});
  theView_->addSubview(inner);
  auto image = make<BasicImageView>(NSRect{toastPadding, toastHeight - toastPadding - 22, 22, 22});
  auto header = BasicTextField::label(
      NSRect{toastPadding + 30, toastHeight - toastPadding - 22, toastWidth - 2 * toastPadding - 62, 22});
  auto close =
      make<TintedImageButton>(NSRect{toastWidth - toastPadding / 2 - 24, toastHeight - toastPadding / 2 - 24, 24, 24});
  auto description = BasicTextField::label(NSRect{toastPadding + 30, 40, toastWidth - 2 * toastPadding - 30, 40});
  auto moreInfo = make<BasicButton>(NSRect{toastPadding + 30, 12, 100, 22});
  for (const std::shared_ptr<NSView>& view :
       {std::shared_ptr<NSView>(image), std::shared_ptr<NSView>(header), std::shared_ptr<NSView>(close),
        std::shared_ptr<NSView>(description), std::shared_ptr<NSView>(moreInfo)})
    inner->addSubview(view);
  innerView_ = inner;
  errorImageView_ = image;
  headerTextField_ = header;
  closeButton_ = close;
  descriptionTextField_ = description;
  moreInfoButton_ = moreInfo;
  setView(theView_);
}

void AskwynUnavilableToastViewController::viewDidLoad()
{
  NSViewController::viewDidLoad();
  theView_->setCornerRadius(8);
  theView_->setBorderWidth(1);
  theView_->setShadow(std::make_shared<NSShadow>());
  theView_->setShadowOpacity(0.8f);
  theView_->setShadowOffset({0, 0});
  theView_->setShadowRadius(6);
  theView_->setBackgroundColor(paletteDefaultBackground());
  theView_->setBorderColor(paletteDefaultBackground());
  theView_->setShadowColor(paletteDropShadowStyle10Percent());

  errorImageView()->setImage(NSImage::imageNamed("exclamationmark triangle"));
  const auto header = NSLocalizedString("Askwyn Update");
  headerTextField()->setFont(systemFont16Medium());
  headerTextField()->setTextColor(paletteBrightText());
  headerTextField()->setAttributedStringValue(toastStyled(header, systemFont16Medium()));
  headerTextField()->setToolTip(header);
  const auto description = NSLocalizedString("Askwyn practice questions have been disabled for this book.");
  descriptionTextField()->setFont(systemFont16());
  descriptionTextField()->setTextColor(paletteBrightText());
  descriptionTextField()->setAttributedStringValue(toastStyled(description, systemFont16()));
  descriptionTextField()->setToolTip(description);
  const auto close = closeButton();
  close->setBaseImage({NSImage::imageNamed("x"), paletteBrighterText(), std::nullopt});
  close->setToolTip(NSLocalizedString("Close"));
  close->setAccessibilityLabel(NSLocalizedString("Close"));
  close->setAccessibilityHelp(std::nullopt);
  const auto moreInfo = NSLocalizedString("More Info");
  NSAttributedString::Attributes link{{NSAttributedString::Key::font, systemFont16()},
                                      {NSAttributedString::Key::foregroundColor, paletteLinkText()}};
  link[NSAttributedString::Key::link] = *URL::parse("about:blank");
  moreInfoButton()->setAttributedTitle(NSAttributedString(moreInfo, link));
  moreInfoButton()->setToolTip(moreInfo);
  moreInfoButton()->setBackgroundColor(NSColor::clear());
}

void AskwynUnavilableToastViewController::bindActions()
{
  subscriptions_.clear();
  const auto weak = weakSelf();
  closeButton()->pressed().sink(weak, [](AskwynUnavilableToastViewController& self) { self.close(); })
      .store(subscriptions_);
  moreInfoButton()->pressed().sink(weak, [](AskwynUnavilableToastViewController& self) {
    if (const auto coordinator = self.askwynCoordinator_.lock(); coordinator && coordinator->bookPanelsCoordinator())
      coordinator->showPreferences();
  }).store(subscriptions_);
}

void AskwynUnavilableToastViewController::close()
{
  if (const auto popup = currentPopup_) {
    currentPopup_.reset();
    popup->close();
  }
}

void AskwynUnavilableToastViewController::popupWillClose() { currentPopup_.reset(); }

void AskwynUnavilableToastViewController::show(const std::shared_ptr<NSView>& in,
                                               const std::shared_ptr<AskwynCoordinator>& coordinator)
{
  loadViewIfNeeded();
  if (currentPopup_) {
    if (const auto controller = currentPopup_->windowController())
      if (const auto window = controller->window())
        window->orderFrontRegardless();
    return;
  }
  askwynCoordinator_ = coordinator;
  bindActions();
  currentPopup_ = std::make_shared<PopupWindows>(PopupWindowStyle::childPopup,
                                                 std::static_pointer_cast<NSViewController>(shared_from_this()),
                                                 NSLocalizedString("Askwyn Update"), in);
  currentPopup_->willCloseDelegate =
      weak<PopupsWillCloseProtocol>(std::static_pointer_cast<PopupsWillCloseProtocol>(weakSelf().lock()));
  const auto window = in ? in->window() : nullptr;
  if (!window)
    return;
  const auto frame = window->frame();
  const auto toast = theView_->frame();
  const CGFloat y = frame.minY() + frame.height() - toast.height() - topInset;
  const bool rightToLeft = theView_->userInterfaceLayoutDirection() == NSUserInterfaceLayoutDirection::rightToLeft;
  const CGFloat x = rightToLeft ? frame.minX() + edgeInset : frame.minX() + frame.width() - toast.width() - edgeInset;
  currentPopup_->showAt({x, y});
}
