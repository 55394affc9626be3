#include "core/mac/controllers/Reader/Askwyn/AskwynGutterItemViewController.h"

#include "core/mac/coordinators/Reader/AskwynCoordinator.h"
#include "core/mac/ui/NSColorFromHex.h"
#include "core/mac/ui/PaletteColors.h"
#include "core/mac/ui/boxes/BasicBox.h"
#include "core/mac/ui/buttons/BasicButton.h"
#include "core/mac/ui/text/BasicTextField.h"
#include "core/mac/ui/views/BasicView.h"
#include "platform/appkit/graphics/NSColor.h"
#include "platform/appkit/graphics/NSFont.h"
#include "platform/appkit/graphics/NSShadow.h"
#include "platform/appkit/text/NSAttributedString.h"
#include "platform/appkit/text/NSParagraphStyle.h"
#include "platform/appkit/views/NSLayoutAnchor.h"
#include "platform/appkit/views/NSLayoutConstraint.h"
#include "platform/appkit/views/make.h"
#include "platform/reactive/operators/Merge.h"
#include "platform/foundation/MainThread.h"

namespace {

constexpr CGFloat cardWidth = 206;
constexpr CGFloat cardHeight = 96;
constexpr CGFloat itemTextLeading = 24;
constexpr CGFloat textTrailing = 12;

NSAutoresizingMaskOptions mask(unsigned flags) { return NSAutoresizingMaskOptions{flags}; }

} // namespace

AskwynGutterItemViewController::AskwynGutterItemViewController(const NSCoder& coder)
    : GutterCardsViewController(coder), normalDropShadow_(std::make_shared<NSShadow>()),
      hoverDropShadow_(std::make_shared<NSShadow>()),
      wrappingParagraphStyle_(std::make_shared<NSMutableParagraphStyle>()), progressFont_(NSFont::systemFont(12))
{
}

AskwynGutterItemViewController::~AskwynGutterItemViewController() = default;

std::weak_ptr<AskwynGutterItemViewController> AskwynGutterItemViewController::weakSelf()
{
  return std::static_pointer_cast<AskwynGutterItemViewController>(shared_from_this());
}

// The card's scene: the content fills the card, the status line runs down its leading
// edge, the status sits at the top and the button below it (39 points down with a
// status, 20 without).
void AskwynGutterItemViewController::loadView()
{
  theView_ = make<BasicView>(NSRect{0, 0, cardWidth, cardHeight});
  const unsigned wide = NSAutoresizingMaskOptions::width;
  auto content = make<BasicView>(NSRect{0, 0, cardWidth, cardHeight});
  content->setAutoresizingMask(mask(wide | NSAutoresizingMaskOptions::height));
  theView_->addSubview(content);
  auto line = make<BasicBox>(NSRect{10, 12, 4, cardHeight - 24});
  line->setAutoresizingMask(mask(NSAutoresizingMaskOptions::height));
  // The status colour is the box's background, which only a layer shows.
  line->setWantsLayer(true);
  theView_->addSubview(line);
  const CGFloat textWidth = cardWidth - itemTextLeading - textTrailing;
  auto status = BasicTextField::label(NSRect{itemTextLeading, cardHeight - 16 - 18, textWidth, 18});
  status->setAutoresizingMask(mask(wide | NSAutoresizingMaskOptions::minYMargin));
  theView_->addSubview(status);
  auto textView = make<BasicView>(NSRect{itemTextLeading, 12, textWidth, 20});
  textView->setAutoresizingMask(mask(wide));
  auto textField = BasicTextField::label(NSRect{4, 2, textWidth - 8, 16});
  textView->addSubview(textField);
  theView_->addSubview(textView);
  auto button = make<BasicButton>(NSRect{itemTextLeading, 12, textWidth, 40});
  button->setTranslatesAutoresizingMaskIntoConstraints(false);
  theView_->addSubview(button);
  auto top = button->topAnchor().constraintEqualTo(theView_->topAnchor(), buttonTopWithStatus);
  NSLayoutConstraint::activate({top,
                                button->leadingAnchor().constraintEqualTo(theView_->leadingAnchor(), itemTextLeading),
                                button->trailingAnchor().constraintEqualTo(theView_->trailingAnchor(), -textTrailing),
                                button->heightAnchor().constraintEqualToConstant(40)});
  // The texts are only read: the keyboard reaches the set through its margin button.
  status->setAcceptsFirst(false);
  textField->setAcceptsFirst(false);
  colorLine_ = line;
  statusLabel_ = status;
  enrichmentTextView_ = textView;
  enrichmentTextField_ = textField;
  viewInPanelButton_ = button;
  viewInPanelTopConstraint_ = top;
  contentView_ = content;
  setView(theView_);
}

void AskwynGutterItemViewController::configure(const std::shared_ptr<AskwynCoordinator>& delegate,
                                               JQAskwynEnrichmentToken token, ActionMethod actionMethod,
                                               FocusMethod focusMethod)
{
  assertMainThread("AskwynGutterItemViewController.configure");
  loadViewIfNeeded();
  focusMethod_ = std::move(focusMethod);
  actionMethod_ = std::move(actionMethod);
  token_ = token;
  delegate_ = delegate;
  theView_->setCornerRadius(10);
  // Entered and exited, always, in the visible rectangle (0x281), marked as the view's own.
  theView_->addOwnTrackingArea();
  for (const auto& shadow : {normalDropShadow_, hoverDropShadow_})
    shadow->setShadowColor(paletteDropShadow());
  normalDropShadow_->setShadowOffset({0, -2});
  normalDropShadow_->setShadowBlurRadius(10);
  hoverDropShadow_->setShadowOffset({0, -4});
  hoverDropShadow_->setShadowBlurRadius(4);
  theView_->setShadow(normalDropShadow_);
  contentView()->setCornerRadius(10);
  contentView()->setUseBasicFocusMe(true);
  enrichmentTextView()->setBackgroundColor(NSColor::clear());
  enrichmentTextView()->setBorderColor(fromHex("#DADADA"));
  enrichmentTextView()->setBorderWidth(1);
  enrichmentTextView()->setCornerRadius(8);
  viewInPanelButton()->setBackgroundColor(NSColor::clear());
  viewInPanelButton()->setAcceptsFirst(false);
  wrappingParagraphStyle_->setAlignment(NSTextAlignment::natural);
  wrappingParagraphStyle_->setLineBreakMode(NSLineBreakMode::byWordWrapping);
  const auto line = colorLine();
  line->setBorderColor(NSColor::clear());
  line->setBorderWidth(0);
  line->setBoxType(NSBoxType::custom);
  auto frame = line->frame();
  line->setFrame({frame.origin.x, frame.origin.y, 4, frame.height()});
  line->setAcceptsFirst(false);
  line->setAccessibilityRole("");
  contentView()->setBackgroundColor(paletteAllOnes());
  update(token);
}

std::string AskwynGutterItemViewController::update(JQAskwynEnrichmentToken token)
{
  const auto delegate = delegate_.lock();
  if (!delegate)
    return "";
  const auto color = delegate->statusColor(token);
  colorLine()->setBackgroundColor(color);
  const auto status = delegate->statusText(token);
  colorLine()->setToolTip(status);
  colorLine()->setAccessibilityLabel(status);
  const auto label = statusLabel();
  if (status) {
    label->setAttributedStringValue(NSAttributedString(*status, {{NSAttributedString::Key::paragraphStyle,
                                                                  wrappingParagraphStyle_},
                                                                 {NSAttributedString::Key::foregroundColor, color},
                                                                 {NSAttributedString::Key::font, NSFont::systemFont(11)}}));
    label->setToolTip(*status);
    label->setAccessibilityHelp(*status);
    label->setHidden(false);
  } else {
    label->setHidden(true);
  }
  enrichmentTextField()->setHidden(true);
  enrichmentTextView()->setHidden(true);
  const auto title = delegate->actionTitle(token);
  const auto spoken = delegate->accessibilityLabel(token);
  theView_->setAccessibilityLabel(spoken);
  viewInPanelButton()->setAttributedTitle(
      NSAttributedString(title, {{NSAttributedString::Key::paragraphStyle, wrappingParagraphStyle_},
                                 {NSAttributedString::Key::foregroundColor, paletteBrightText()},
                                 {NSAttributedString::Key::font, NSFont::systemFont(13)}}));
  viewInPanelButton()->setToolTip(spoken);
  viewInPanelTopConstraint()->setConstant(label->isHidden() ? buttonTopWithoutStatus : buttonTopWithStatus);
  bindEvents();
  return title;
}

void AskwynGutterItemViewController::bindEvents()
{
  subscriptions_.clear();
  const auto weak = weakSelf();
  Observable<void>::merge(viewInPanelButton()->pressed(), contentView()->pressed())
      .sink(weak,
            [](AskwynGutterItemViewController& self) {
              if (self.actionMethod_)
                self.actionMethod_(self.token_);
            })
      .store(subscriptions_);
  theView_->enteredTrackingArea()
      .sink(weak, [](AskwynGutterItemViewController& self) { self.theView_->setShadow(self.hoverDropShadow_); })
      .store(subscriptions_);
  theView_->leftTrackingArea()
      .sink(weak, [](AskwynGutterItemViewController& self) { self.theView_->setShadow(self.normalDropShadow_); })
      .store(subscriptions_);
  Observable<bool>::merge(viewInPanelButton()->focusChange(), contentView()->focusChange())
      .sink(weak,
            [](AskwynGutterItemViewController& self, bool) {
              if (self.focusMethod_)
                self.focusMethod_();
            })
      .store(subscriptions_);
}

CGFloat AskwynGutterItemViewController::resizeToWidth(CGFloat width)
{
  view()->setFrameSize({width, view()->frame().height()});
  return view()->frame().height();
}

std::shared_ptr<NSView> AskwynGutterItemViewController::focusView() { return viewInPanelButton(); }
