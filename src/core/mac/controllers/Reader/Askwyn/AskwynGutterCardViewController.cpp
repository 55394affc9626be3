#include "core/mac/controllers/Reader/Askwyn/AskwynGutterCardViewController.h"

#include "core/mac/coordinators/Reader/AskwynCoordinator.h"
#include "core/mac/ui/NSColorFromHex.h"
#include "core/mac/ui/PaletteColors.h"
#include "core/mac/ui/StandardFonts.h"
#include "core/mac/ui/boxes/BasicBox.h"
#include "core/mac/ui/buttons/TintedImageButton.h"
#include "core/mac/ui/images/BasicImageView.h"
#include "core/mac/ui/images/TintedImageView.h"
#include "core/mac/ui/text/BasicTextField.h"
#include "core/mac/ui/text/NSAttributedStringMeasuring.h"
#include "core/mac/ui/views/BasicView.h"
#include "platform/appkit/accessibility/NSAccessibilityConstants.h"
#include "platform/appkit/graphics/NSColor.h"
#include "platform/appkit/graphics/NSFont.h"
#include "platform/appkit/graphics/NSImage.h"
#include "platform/appkit/text/NSAttributedString.h"
#include "platform/appkit/views/NSLayoutAnchor.h"
#include "platform/appkit/views/NSLayoutConstraint.h"
#include "platform/appkit/views/make.h"
#include "platform/foundation/Localization.h"

#include <cmath>

namespace {

constexpr CGFloat defaultWidth = 260;
constexpr CGFloat cardPadding = 16;
constexpr CGFloat textLeading = 40;
constexpr CGFloat hintLeading = 52;
constexpr CGFloat cardCloseSide = 24;
// Layout widths are the card area's width less these.
constexpr CGFloat headerInset = 77;
constexpr CGFloat descriptionInset = 106;
constexpr CGFloat hintInset = 68;

void style(BasicTextField& field, const std::string& text, const std::shared_ptr<NSFont>& font,
           const std::shared_ptr<NSColor>& color)
{
  field.setTextColor(color);
  field.setFont(font);
  field.setAttributedStringValue(NSAttributedString(
      text, {{NSAttributedString::Key::font, font}, {NSAttributedString::Key::foregroundColor, color}}));
}

} // namespace

AskwynGutterCardViewController::AskwynGutterCardViewController(const NSCoder& coder) : NSViewController(coder) {}

AskwynGutterCardViewController::~AskwynGutterCardViewController() = default;

std::weak_ptr<AskwynGutterCardViewController> AskwynGutterCardViewController::weakSelf()
{
  return std::static_pointer_cast<AskwynGutterCardViewController>(shared_from_this());
}

void AskwynGutterCardViewController::loadView()
{
  theView_ = make<BasicView>(NSRect{0, 0, defaultWidth, 240});
  auto box = make<BasicBox>(NSRect{0, 0, defaultWidth, 240});
  auto inner = make<BasicView>(NSRect{0, 0, defaultWidth, 240});
  theView_->addSubview(box);
  theView_->addSubview(inner);
  auto star = make<BasicImageView>(NSRect{cardPadding, 0, 16, 16});
  auto header = BasicTextField::label();
  auto close = make<TintedImageButton>(NSRect{0, 0, cardCloseSide, cardCloseSide});
  close->setBordered(false); // the cross alone on the card, no bezel round it
  auto description = BasicTextField::label();
  for (const std::shared_ptr<NSView>& view : {std::shared_ptr<NSView>(star), std::shared_ptr<NSView>(header),
                                             std::shared_ptr<NSView>(close), std::shared_ptr<NSView>(description)})
    inner->addSubview(view);
  headerTextFieldHeightConstraint_ = header->heightAnchor().constraintEqualToConstant(16);
  descriptionTextFieldHeightConstraint_ = description->heightAnchor().constraintEqualToConstant(32);
  for (int index = 0; index < 3; ++index) {
    auto dot = make<TintedImageView>(NSRect{textLeading, 0, 6, 6});
    auto hint = BasicTextField::label();
    inner->addSubview(dot);
    inner->addSubview(hint);
    dots_[index] = dot;
    hints_[index] = hint;
    hintHeights_[index] = hint->heightAnchor().constraintEqualToConstant(16);
  }
  innerBox_ = box;
  innerView_ = inner;
  starImageView_ = star;
  headerTextField_ = header;
  closeButton_ = close;
  descriptionTextField_ = description;
  setView(theView_);
}

void AskwynGutterCardViewController::viewDidLoad()
{
  NSViewController::viewDidLoad();
  innerBox()->setAccessibilityLabel(NSLocalizedString("Libravo Askwyn Help"));
  innerBox()->setAcceptsFirst(false);
  starImageView()->setImage(NSImage::imageNamed("star fill"));
  starImageView()->setAccessibilityRole("");

  const auto header = NSLocalizedString("POWER FEATURE");
  style(*headerTextField(), header, boldSystemFont12(), paletteUnselectedButton());
  headerTextField()->setToolTip(header);
  headerTextField()->setAccessibilityRole(NSAccessibilityPopoverRole);

  const auto description = NSLocalizedString("Prep and practice with Libravo Askwyn!");
  style(*descriptionTextField(), description, NSFont::boldSystemFont(26), fromHex("#425BA1"));
  descriptionTextField()->setToolTip(description);

  const std::string hints[] = {
      NSLocalizedString("Practice questions\u2014generated right from your textbook\u2014appear as icons in the margin "
                        "as you read"),
      NSLocalizedString("Launch questions to prep, practice and stay focused on your course material!"),
      NSLocalizedString("Never miss a question. Track your progress in the Askwyn Question Progress panel.")};
  for (int index = 0; index < 3; ++index) {
    const auto field = hints_[index].get();
    style(*field, hints[index], systemFont13(), paletteBrightText());
    if (index < 2)
      field->setToolTip(hints[index]);
    field->setAcceptsFirst(false);
    const auto dot = dots_[index].get();
    dot->setBaseImage({NSImage::imageNamed("circle.fill"), paletteBrightText()});
    dot->setAccessibilityRole("");
  }

  const auto close = closeButton();
  close->setBaseImage({NSImage::imageNamed("x"), paletteUnselectedButton(), std::nullopt});
  close->setBackgroundColor(NSColor::clear());
  close->setToolTip(NSLocalizedString("Close Libravo Askwyn Help"));
  close->setAccessibilityLabel(NSLocalizedString("Close Libravo Askwyn Help"));
  close->setAccessibilityHelp(std::nullopt);
  close->setAcceptsFirst(false);
  close->setUseBasicFocusMe(false);
  headerTextField()->setAcceptsFirst(false);
  descriptionTextField()->setAcceptsFirst(false);
  layout(defaultWidth);
}

void AskwynGutterCardViewController::bindActions()
{
  subscriptions_.clear();
  closeButton()->pressed().sink(weakSelf(), [](AskwynGutterCardViewController& self) {
    if (const auto coordinator = self.askwynCoordinator.lock())
      coordinator->closeGutterCard();
  }).store(subscriptions_);
}

// Texts run top to bottom: the header beside the star and the close button, the
// description, then each hint after its dot.
void AskwynGutterCardViewController::layout(CGFloat forWidth)
{
  loadViewIfNeeded();
  const auto measure = [](const BasicTextField& field, CGFloat width) {
    return std::ceil(height(field.attributedStringValue(), width, 0));
  };
  headerTextFieldHeightConstraint_->setConstant(measure(*headerTextField(), forWidth - headerInset));
  descriptionTextFieldHeightConstraint_->setConstant(measure(*descriptionTextField(), forWidth - descriptionInset));
  for (int index = 0; index < 3; ++index)
    hintHeights_[index]->setConstant(measure(*hints_[index].get(), forWidth - hintInset));

  const CGFloat headerHeight = headerTextFieldHeightConstraint_->constant();
  const CGFloat descriptionHeight = descriptionTextFieldHeightConstraint_->constant();
  CGFloat total = cardPadding + headerHeight + 8 + descriptionHeight + 12 + cardPadding;
  for (int index = 0; index < 3; ++index)
    total += hintHeights_[index]->constant() + (index < 2 ? 8 : 0);
  theView_->setFrameSize({forWidth, total});
  innerBox()->setFrame({0, 0, forWidth, total});
  innerView_.get()->setFrame({0, 0, forWidth, total});

  CGFloat top = total - cardPadding;
  headerTextField()->setFrame({textLeading, top - headerHeight, forWidth - headerInset, headerHeight});
  starImageView()->setFrame({cardPadding, top - 16, 16, 16});
  closeButton()->setFrame(
      {forWidth - cardPadding / 2 - cardCloseSide, top - cardCloseSide + 4, cardCloseSide, cardCloseSide});
  top -= headerHeight + 8;
  descriptionTextField()->setFrame({textLeading, top - descriptionHeight, forWidth - descriptionInset,
                                    descriptionHeight});
  top -= descriptionHeight + 12;
  for (int index = 0; index < 3; ++index) {
    const CGFloat hintHeight = hintHeights_[index]->constant();
    hints_[index].get()->setFrame({hintLeading, top - hintHeight, forWidth - hintInset, hintHeight});
    dots_[index].get()->setFrame({textLeading, top - 11, 6, 6});
    top -= hintHeight + 8;
  }
}
