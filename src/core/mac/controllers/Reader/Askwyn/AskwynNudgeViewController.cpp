#include "core/mac/controllers/Reader/Askwyn/AskwynNudgeViewController.h"

#include "core/mac/controllers/Reader/Margin/GutterViewController.h"
#include "core/mac/coordinators/Reader/AskwynCoordinator.h"
#include "core/mac/ui/PaletteColors.h"
#include "core/mac/ui/StandardFonts.h"
#include "core/mac/ui/accessibility/Announce.h"
#include "core/mac/ui/boxes/BasicBox.h"
#include "core/mac/ui/buttons/TintedImageButton.h"
#include "core/mac/ui/images/NSImageHelpers.h"
#include "core/mac/ui/text/BasicTextField.h"
#include "core/mac/ui/views/BasicView.h"
#include "platform/appkit/controls/NSImageView.h"
#include "platform/appkit/graphics/NSColor.h"
#include "platform/appkit/graphics/NSFont.h"
#include "platform/appkit/graphics/NSImage.h"
#include "platform/appkit/graphics/NSShadow.h"
#include "platform/appkit/layers/CALayer.h"
#include "platform/appkit/text/NSAttributedString.h"
#include "platform/appkit/views/NSCursor.h"
#include "platform/appkit/views/make.h"
#include "platform/reactive/operators/Merge.h"
#include "platform/foundation/Localization.h"
#include "platform/foundation/MainThread.h"
#include "platform/foundation/StringFormat.h"
#include "platform/lexivane/viewer/JQContentPoiAskwyn.h"

namespace {

constexpr CGFloat nudgeWidth = 420;
constexpr CGFloat nudgeHeight = 64;
constexpr CGFloat buttonSide = 32;

NSAutoresizingMaskOptions nudgeMask(unsigned flags) { return NSAutoresizingMaskOptions{flags}; }

// The two top corners of an unflipped view.
CACornerMask topCorners() { return {CACornerMask::layerMinXMaxYCorner | CACornerMask::layerMaxXMaxYCorner}; }

// The open button as assistive technologies see it: once told to, it covers the status
// icon too, measured where both stand when asked. A frame worked out once would stay
// where the card was before the reader laid out its strip and slid it in.
class NudgeOpenButton : public TintedImageButton {
public:
  using TintedImageButton::TintedImageButton;

  void coverToo(const std::shared_ptr<NSView>& view) { covered_ = view; }

  NSRect accessibilityFrame() const override
  {
    const NSRect own = TintedImageButton::accessibilityFrame();
    auto covered = covered_.lock();
    return covered ? own.unionWith(covered->accessibilityFrame()) : own;
  }

private:
  std::weak_ptr<NSView> covered_;
};

} // namespace

AskwynNudgeViewController::AskwynNudgeViewController(const NSCoder& coder)
    : NSViewController(coder), upArrowImage_(rotated(NSImage::imageNamed("chevron_left_small"), 270))
{
}

AskwynNudgeViewController::~AskwynNudgeViewController() = default;

std::weak_ptr<AskwynNudgeViewController> AskwynNudgeViewController::weakSelf()
{
  return std::static_pointer_cast<AskwynNudgeViewController>(shared_from_this());
}

void AskwynNudgeViewController::loadView()
{
  theView_ = make<BasicView>(NSRect{0, 0, nudgeWidth, nudgeHeight});
  const unsigned wide = NSAutoresizingMaskOptions::width;
  const unsigned trailing = NSAutoresizingMaskOptions::minXMargin;
  auto box = make<BasicBox>(NSRect{0, 0, nudgeWidth, nudgeHeight});
  box->setAutoresizingMask(nudgeMask(wide | NSAutoresizingMaskOptions::height));
  auto frame = make<BasicView>(NSRect{0, 0, nudgeWidth, nudgeHeight});
  frame->setAutoresizingMask(nudgeMask(wide | NSAutoresizingMaskOptions::height));
  auto inner = make<BasicView>(NSRect{12, 0, nudgeWidth - 24, nudgeHeight - 6});
  inner->setAutoresizingMask(nudgeMask(wide));
  auto anchor = make<BasicView>(NSRect{nudgeWidth / 2 - 1, nudgeHeight - 6, 2, 2});
  anchor->setAutoresizingMask(
      nudgeMask(NSAutoresizingMaskOptions::minXMargin | NSAutoresizingMaskOptions::maxXMargin));
  auto image = make<NSImageView>(NSRect{16, 13, buttonSide, buttonSide});
  auto title = BasicTextField::label(NSRect{60, 29, nudgeWidth - 24 - 60 - 2 * buttonSide - 24, 22});
  auto status = BasicTextField::label(NSRect{60, 9, nudgeWidth - 24 - 60 - 2 * buttonSide - 24, 18});
  title->setAutoresizingMask(nudgeMask(wide));
  status->setAutoresizingMask(nudgeMask(wide));
  const CGFloat innerWidth = nudgeWidth - 24;
  auto open = make<NudgeOpenButton>(NSRect{innerWidth - 2 * buttonSide - 16, 13, buttonSide, buttonSide});
  auto close = make<TintedImageButton>(NSRect{innerWidth - buttonSide - 8, 13, buttonSide, buttonSide});
  open->setAutoresizingMask(nudgeMask(trailing));
  close->setAutoresizingMask(nudgeMask(trailing));
  theView_->addSubview(box);
  theView_->addSubview(frame);
  frame->addSubview(inner);
  frame->addSubview(anchor);
  for (const std::shared_ptr<NSView>& view : {std::shared_ptr<NSView>(image), std::shared_ptr<NSView>(title),
                                             std::shared_ptr<NSView>(status), std::shared_ptr<NSView>(open),
                                             std::shared_ptr<NSView>(close)})
    inner->addSubview(view);
  outerBox_ = box;
  boxView_ = frame;
  innerView_ = inner;
  tooltipAnchorView_ = anchor;
  imageView_ = image;
  titleTextField_ = title;
  statusTextField_ = status;
  openButton_ = open;
  closeButton_ = close;
  setView(theView_);
}

void AskwynNudgeViewController::viewDidLoad()
{
  NSViewController::viewDidLoad();
  theView_->setCornerRadius(12);
  theView_->layer()->setMaskedCorners(topCorners());
  theView_->setBackgroundColor(NSColor::clear());
  outerBox()->setAcceptsFirst(false);
  outerBox()->setBackgroundColor(NSColor::clear());
  tooltipAnchorView()->setBackgroundColor(NSColor::clear());

  const auto inner = innerView();
  inner->setCornerRadius(12);
  inner->layer()->setMaskedCorners(topCorners());
  inner->setShadow(std::make_shared<NSShadow>());
  inner->setShadowOpacity(shadowOpacity);
  inner->setShadowOffset({0, -4});
  inner->setShadowRadius(8);
  inner->setShadowColor(paletteDropShadowStyle10Percent());
  inner->setBackgroundColor(paletteAllOnes());
  inner->addOwnTrackingArea();

  imageView()->setAccessibilityRole("");
  imageView()->setImageScaling(NSImageScaling::scaleProportionallyDown);
  titleTextField()->setFont(systemFont15Medium());
  titleTextField()->setAccessibilityRole("");
  titleTextField()->setAcceptsFirst(false);
  titleTextField()->setTextColor(paletteBrightText());
  statusTextField()->setFont(systemFont13Medium());
  statusTextField()->setAccessibilityRole("");
  statusTextField()->setAcceptsFirst(false);
  statusTextField()->setTextColor(paletteUnselectedButton());

  const auto close = closeButton();
  close->setToolTip(NSLocalizedString("Close"));
  close->setAccessibilityLabel(NSLocalizedString("Close"));
  close->setAccessibilityHelp(std::nullopt);
  close->setBackgroundColor(NSColor::clear());
  close->setBaseImage({NSImage::imageNamed("x"), paletteBrightText(), std::nullopt});
  const auto open = openButton();
  open->setAccessibilityLabel(NSLocalizedString("Show Askwyn"));
  open->setAccessibilityHelp(std::nullopt);
  open->setBackgroundColor(NSColor::clear());
  open->setBaseImage({upArrowImage_, paletteBrightText(), std::nullopt});
}

void AskwynNudgeViewController::viewDidAppear()
{
  NSViewController::viewDidAppear();
  // The spoken Open control covers the icon too.
  if (auto open = std::dynamic_pointer_cast<NudgeOpenButton>(openButton()))
    open->coverToo(imageView());
}

void AskwynNudgeViewController::setDelegate(const std::weak_ptr<AskwynCoordinator>& delegate)
{
  askwynCoordinatorDelegate_ = delegate;
}

std::string AskwynNudgeViewController::populate(const JQContentPoiAskwyn& poi,
                                                const std::shared_ptr<GutterViewController>& gutter)
{
  assertMainThread("AskwynNudgeViewController.populate");
  loadViewIfNeeded();
  token_ = poi.enrichment();
  const auto coordinator = askwynCoordinatorDelegate_.lock();
  const auto token = *token_;
  const std::int32_t status = coordinator ? coordinator->state(token) : 0;
  const JQContentPoiAskwyn shown(poi.yLocationBottom(), token, status, poi.type(), poi.contentsCount());
  auto icon = gutter ? gutter->studyQuestionIcon(shown) : nullptr;
  imageView()->setImage(icon ? icon : NSImage::imageNamed("askwyn-summative-complete"));

  const std::string label = coordinator ? coordinator->accessibilityLabel(token) : std::string();
  imageView()->setToolTip(label);
  openButton()->setToolTip(label);

  const std::string title = coordinator ? coordinator->questionSetTitle(token) : std::string();
  titleTextField()->setAttributedStringValue(
      NSAttributedString(title, {{NSAttributedString::Key::font, systemFont16Medium()},
                                 {NSAttributedString::Key::foregroundColor, paletteBrightText()}}));
  titleTextField()->setToolTip(label);

  const std::string statusText = coordinator ? coordinator->statusText(token).value_or("") : std::string();
  const auto statusColor = coordinator ? coordinator->statusColor(token) : paletteUnselectedButton();
  statusTextField()->setAttributedStringValue(
      NSAttributedString(statusText, {{NSAttributedString::Key::font, systemFont13Medium()},
                                      {NSAttributedString::Key::foregroundColor, statusColor}}));
  statusTextField()->setToolTip(label);

  const auto toastLabel = String::format(NSLocalizedString("%@ toast"), title);
  outerBox()->setAccessibilityLabel(toastLabel);
  const auto closeLabel = String::format("%@ %@", NSLocalizedString("Close"), toastLabel);
  closeButton()->setToolTip(closeLabel);
  closeButton()->setAccessibilityLabel(closeLabel);
  closeButton()->setAccessibilityHelp(std::nullopt);

  bindActions();
  announce(statusText.empty()
               ? String::format(NSLocalizedString("Libravo Askwyn %@ available"), title)
               : String::format(NSLocalizedString("Libravo Askwyn %@ available (%@)"), title, statusText));
  return title;
}

void AskwynNudgeViewController::bindActions()
{
  subscriptions_.clear();
  const auto weak = weakSelf();
  Observable<void>::merge(openButton()->pressed(), innerView()->pressed())
      .sink(weak,
            [](AskwynNudgeViewController& self) {
              const auto delegate = self.askwynCoordinatorDelegate_.lock();
              if (!self.token_ || !delegate)
                return;
              const auto token = *self.token_;
              delegate->closeNudge(token);
              delegate->openPanel(token);
            })
      .store(subscriptions_);
  closeButton()->pressed().sink(weak, [](AskwynNudgeViewController& self) {
    if (const auto delegate = self.askwynCoordinatorDelegate_.lock(); delegate && self.token_)
      delegate->closeNudge(*self.token_);
  }).store(subscriptions_);
  innerView()->enteredTrackingArea().sink(weak, [](AskwynNudgeViewController& self) {
    const auto inner = self.innerView();
    inner->setShadowOpacity(hoverShadowOpacity);
    inner->addCursorRect(inner->bounds(), NSCursor::pointingHand());
  }).store(subscriptions_);
  innerView()->leftTrackingArea().sink(weak, [](AskwynNudgeViewController& self) {
    const auto inner = self.innerView();
    inner->setShadowOpacity(shadowOpacity);
    inner->discardCursorRects();
  }).store(subscriptions_);
}
