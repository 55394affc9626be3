#include "core/mac/controllers/Home Redesign/Home/OnBoarding/SideloadingOnboardingViewController.h"

#include "core/mac/coordinators/Reader/HelpAndOnboardingCoordinator.h"
#include "core/mac/ui/PaletteColors.h"
#include "core/mac/ui/SharedStatics.h"
#include "core/mac/ui/buttons/BigButton.h"
#include "core/mac/ui/images/BasicImageView.h"
#include "core/mac/ui/text/BasicTextField.h"
#include "core/mac/ui/text/NSAttributedStringMeasuring.h"
#include "core/mac/ui/views/Placed.h"
#include "core/mac/ui/views/ScrollWheelView.h"
#include "platform/appkit/accessibility/NSAccessibilityConstants.h"
#include "platform/appkit/graphics/NSFont.h"
#include "platform/appkit/graphics/NSImage.h"
#include "platform/appkit/graphics/NSShadow.h"
#include "platform/appkit/text/NSAttributedString.h"
#include "platform/appkit/text/NSParagraphStyle.h"
#include "platform/appkit/views/NSLayoutConstraint.h"
#include "platform/appkit/views/make.h"
#include "platform/foundation/Localization.h"

namespace {

// The card without the instructions: heading, note, picture and button with their gaps.
constexpr CGFloat cardTop = 32, headerHeight = 28, noteGap = 8, noteHeight = 22, imageGap = 16, imageHeight = 120,
                  imageWidth = 160, descriptionGap = 16, buttonGap = 24, buttonWidth = 181, buttonHeight = 44,
                  cardBottom = 32;
constexpr CGFloat cardHeight = cardTop + headerHeight + noteGap + noteHeight + imageGap + imageHeight +
                               descriptionGap + buttonGap + buttonHeight + cardBottom;

std::shared_ptr<BasicTextField> newNoteLabel()
{
  auto field = BasicTextField::label({0, 0, SideloadingOnboardingViewController::descriptionWidth, 22});
  field->setMaximumNumberOfLines(0);
  return field;
}

} // namespace

SideloadingOnboardingViewController::SideloadingOnboardingViewController(const NSCoder& coder)
    : NSViewController(coder), centerParagraphStyle_(std::make_shared<NSMutableParagraphStyle>())
{
}

SideloadingOnboardingViewController::~SideloadingOnboardingViewController() = default;

// The scene: the card fills the root; its parts are centred one under the other, the
// texts 24 points in from its edges.
void SideloadingOnboardingViewController::loadView()
{
  auto root = make<ScrollWheelView>(NSRect{0, 0, panelWidth, cardHeight});
  auto inner = make<BasicView>(NSRect{0, 0, panelWidth, cardHeight});
  inner->setAutoresizingMask(NSAutoresizingMaskOptions{NSAutoresizingMaskOptions::width |
                                                       NSAutoresizingMaskOptions::height});
  root->addSubview(inner);
  auto header = placed(inner, newNoteLabel());
  auto note = placed(inner, newNoteLabel());
  auto image = placed(inner, make<BasicImageView>(NSRect{0, 0, imageWidth, imageHeight}));
  auto description = placed(inner, newNoteLabel());
  auto button = placed(inner, make<BigButton>(NSRect{0, 0, buttonWidth, buttonHeight}));
  const auto descriptionHeight = description->heightAnchor().constraintEqualToConstant(0);
  const auto buttonWidthConstraint = button->widthAnchor().constraintGreaterThanOrEqualToConstant(buttonWidth);
  const auto buttonHeightConstraint = button->heightAnchor().constraintEqualToConstant(buttonHeight);
  const CGFloat margin = (panelWidth - descriptionWidth) / 2;
  NSLayoutConstraint::activate({
      header->topAnchor().constraintEqualTo(inner->topAnchor(), cardTop),
      header->leadingAnchor().constraintEqualTo(inner->leadingAnchor(), margin),
      header->trailingAnchor().constraintEqualTo(inner->trailingAnchor(), -margin),
      header->heightAnchor().constraintEqualToConstant(headerHeight),
      note->topAnchor().constraintEqualTo(header->bottomAnchor(), noteGap),
      note->leadingAnchor().constraintEqualTo(header->leadingAnchor()),
      note->trailingAnchor().constraintEqualTo(header->trailingAnchor()),
      note->heightAnchor().constraintEqualToConstant(noteHeight),
      image->topAnchor().constraintEqualTo(note->bottomAnchor(), imageGap),
      image->centerXAnchor().constraintEqualTo(inner->centerXAnchor()),
      image->widthAnchor().constraintEqualToConstant(imageWidth),
      image->heightAnchor().constraintEqualToConstant(imageHeight),
      description->topAnchor().constraintEqualTo(image->bottomAnchor(), descriptionGap),
      description->leadingAnchor().constraintEqualTo(header->leadingAnchor()),
      description->trailingAnchor().constraintEqualTo(header->trailingAnchor()),
      descriptionHeight,
      button->topAnchor().constraintEqualTo(description->bottomAnchor(), buttonGap),
      button->centerXAnchor().constraintEqualTo(inner->centerXAnchor()),
      buttonWidthConstraint,
      buttonHeightConstraint,
  });
  setView(root);
  theView_ = root;
  innerView_ = inner;
  headerLabel_ = header;
  noteLabel_ = note;
  imageView_ = image;
  descriptionLabel_ = description;
  descriptionLabelHeightConstraint_ = descriptionHeight;
  closeButton_ = button;
  closeButtonWidthConstraint_ = buttonWidthConstraint;
  closeButtonHeightConstraint_ = buttonHeightConstraint;
}

void SideloadingOnboardingViewController::viewDidLoad()
{
  NSViewController::viewDidLoad();
  const auto inner = innerView();
  inner->setCornerRadius(11);
  theView_->setBackgroundColor(calibratedGrayStatic(0, 0.8));
  inner->setBackgroundColor(paletteAllOnes());
  auto shadow = std::make_shared<NSShadow>();
  shadow->setShadowColor(calibratedGrayStatic(0, 0.3));
  shadow->setShadowOffset({0, -2});
  shadow->setShadowBlurRadius(2);
  inner->setShadow(shadow);
  centerParagraphStyle_->setAlignment(NSTextAlignment::center);
  const auto attributes = [this](const std::shared_ptr<NSFont>& font, const std::shared_ptr<NSColor>& color) {
    return NSAttributedString::Attributes{
        {NSAttributedString::Key::paragraphStyle, std::shared_ptr<NSParagraphStyle>(centerParagraphStyle_)},
        {NSAttributedString::Key::font, font},
        {NSAttributedString::Key::foregroundColor, color}};
  };
  const auto heading = NSLocalizedString("You've sideloaded an ePub");
  headerLabel()->setAccessibilityRole(NSLocalizedString("heading level 1"));
  headerLabel()->setAttributedStringValue(
      NSAttributedString(heading, attributes(NSFont::systemFont(20), paletteBrighterText())));
  headerLabel()->setAccessibilityLabel(heading);
  noteLabel()->setAttributedStringValue(NSAttributedString(NSLocalizedString("Some features may not be available"),
                                                           attributes(NSFont::systemFont(16), paletteLightText())));
  const NSAttributedString instructions(NSLocalizedString("sideload_instruction_text"),
                                        attributes(NSFont::systemFont(16), paletteLightText()));
  descriptionLabel()->setAttributedStringValue(instructions);
  descriptionLabelHeightConstraint()->setConstant(height(instructions, descriptionWidth, 0));
  imageView()->setImage(NSImage::imageNamed("sideload_graphic"));
  closeButton()->setup(NSLocalizedString("Get Started!"), true, nullptr, closeButtonWidthConstraint_.get(),
                       closeButtonHeightConstraint_.get());
  closeButton()->setAccessibilityLabel(NSLocalizedString("Get Started!"));
  bindControls();
}

// The card as made, not as a window has since sized it: measuring again after a showing
// gives the same size.
NSSize SideloadingOnboardingViewController::fitDescription()
{
  return {panelWidth, cardHeight + descriptionLabelHeightConstraint()->constant()};
}

void SideloadingOnboardingViewController::bindControls()
{
  subscriptions_.clear();
  std::weak_ptr<SideloadingOnboardingViewController> weak =
      std::static_pointer_cast<SideloadingOnboardingViewController>(shared_from_this());
  closeButton()
      ->pressed()
      .sink(weak,
            [](SideloadingOnboardingViewController& self) {
              if (const auto presenter = self.helpAndOnboardingCoordinator.lock())
                presenter->dismissOnboardingAndFocusMenu();
            })
      .store(subscriptions_);
}
