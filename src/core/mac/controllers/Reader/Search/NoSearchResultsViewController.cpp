#include "core/mac/controllers/Reader/Search/NoSearchResultsViewController.h"

#include "core/mac/app/InstantiateControllerOrFail.h"

#include "core/mac/ui/NSColorFromHex.h"
#include "core/mac/ui/PaletteColors.h"
#include "core/mac/ui/StandardFonts.h"
#include "core/mac/ui/images/NSImageHelpers.h"
#include "core/mac/ui/text/NSAttributedStringMeasuring.h"
#include "core/mac/ui/text/StyledText.h"
#include "core/mac/ui/views/FlippedBasicView.h"
#include "core/mac/ui/views/Placed.h"
#include "platform/appkit/controls/NSImageView.h"
#include "platform/appkit/controls/NSTextField.h"
#include "platform/appkit/graphics/NSFont.h"
#include "platform/appkit/graphics/NSImage.h"
#include "platform/appkit/text/NSAttributedString.h"
#include "platform/appkit/text/NSParagraphStyle.h"
#include "platform/appkit/views/NSLayoutAnchor.h"
#include "platform/appkit/views/NSLayoutConstraint.h"
#include "platform/appkit/app/NSStoryboard.h"
#include "platform/appkit/views/make.h"
#include "platform/foundation/Localization.h"

namespace {

// Heading and instructions sit 20 points in from each side; the tip's texts start 96
// points in and end 40 in (the box 20 in, the text 76 into the box, 20 from its end).
constexpr CGFloat side = 20;
constexpr CGFloat tipTextLeading = 76;

void setConstant(NSLayoutConstraint& constraint, CGFloat value)
{
  if (constraint.constant() != value)
    constraint.setConstant(value);
}

} // namespace

NoSearchResultsViewController::NoSearchResultsViewController(const NSCoder& coder) : NSViewController(coder) {}

std::shared_ptr<NoSearchResultsViewController> NoSearchResultsViewController::loadedFromStoryboard()
{
  auto controller = instantiateControllerOrFail<NoSearchResultsViewController>(*make<NSStoryboard>("Search"));
  controller->loadViewIfNeeded();
  return controller;
}

void NoSearchResultsViewController::loadView()
{
  auto root = make<FlippedBasicView>(NSRect{0, 0, 340, 480});
  auto inner = placed(root, make<FlippedBasicView>(NSRect{0, 0, 340, 480}));
  auto header = placed(inner, NSTextField::wrappingLabelWithString(""));
  auto instructions = placed(inner, NSTextField::wrappingLabelWithString(""));
  auto tip = placed(inner, make<FlippedBasicView>(NSRect{0, 0, 300, 120}));
  auto imageBackground = placed(tip, make<BasicView>(NSRect{0, 0, 56, 56}));
  auto image = placed(imageBackground, make<NSImageView>(NSRect{0, 0, 32, 32}));
  auto tipHeader = placed(tip, NSTextField::wrappingLabelWithString(""));
  auto tipText = placed(tip, NSTextField::wrappingLabelWithString(""));

  auto innerHeight = inner->heightAnchor().constraintEqualToConstant(480);
  auto headerHeight = header->heightAnchor().constraintEqualToConstant(21);
  auto instructionsHeight = instructions->heightAnchor().constraintEqualToConstant(17);
  auto tipHeight = tip->heightAnchor().constraintEqualToConstant(120);
  auto tipHeaderHeight = tipHeader->heightAnchor().constraintEqualToConstant(17);
  auto tipTextHeight = tipText->heightAnchor().constraintEqualToConstant(47);
  // Vertical room: 20 + heading + 8 + instructions + 20 + tip + 18 = the 66 of the
  // inner height; inside the tip 16 + title + 4 + text + 15 = its 35.
  NSLayoutConstraint::activate({
      inner->topAnchor().constraintEqualTo(root->topAnchor()),
      inner->leadingAnchor().constraintEqualTo(root->leadingAnchor()),
      inner->trailingAnchor().constraintEqualTo(root->trailingAnchor()),
      innerHeight,
      header->topAnchor().constraintEqualTo(inner->topAnchor(), 20),
      header->leadingAnchor().constraintEqualTo(inner->leadingAnchor(), side),
      inner->trailingAnchor().constraintEqualTo(header->trailingAnchor(), side),
      headerHeight,
      instructions->topAnchor().constraintEqualTo(header->bottomAnchor(), 8),
      instructions->leadingAnchor().constraintEqualTo(inner->leadingAnchor(), side),
      inner->trailingAnchor().constraintEqualTo(instructions->trailingAnchor(), side),
      instructionsHeight,
      tip->topAnchor().constraintEqualTo(instructions->bottomAnchor(), 20),
      tip->leadingAnchor().constraintEqualTo(inner->leadingAnchor(), side),
      inner->trailingAnchor().constraintEqualTo(tip->trailingAnchor(), side),
      tipHeight,
      imageBackground->topAnchor().constraintEqualTo(tip->topAnchor(), 16),
      imageBackground->leadingAnchor().constraintEqualTo(tip->leadingAnchor(), 10),
      imageBackground->widthAnchor().constraintEqualToConstant(56),
      imageBackground->heightAnchor().constraintEqualToConstant(56),
      image->centerXAnchor().constraintEqualTo(imageBackground->centerXAnchor()),
      image->centerYAnchor().constraintEqualTo(imageBackground->centerYAnchor()),
      image->widthAnchor().constraintEqualToConstant(32),
      image->heightAnchor().constraintEqualToConstant(32),
      tipHeader->topAnchor().constraintEqualTo(tip->topAnchor(), 16),
      tipHeader->leadingAnchor().constraintEqualTo(tip->leadingAnchor(), tipTextLeading),
      tip->trailingAnchor().constraintEqualTo(tipHeader->trailingAnchor(), side),
      tipHeaderHeight,
      tipText->topAnchor().constraintEqualTo(tipHeader->bottomAnchor(), 4),
      tipText->leadingAnchor().constraintEqualTo(tip->leadingAnchor(), tipTextLeading),
      tip->trailingAnchor().constraintEqualTo(tipText->trailingAnchor(), side),
      tipTextHeight,
  });

  theView_ = root;
  innerViewHeightConstraint_ = innerHeight;
  headerTextField_ = header;
  headerTextFieldHightConstraint_ = headerHeight;
  instructionsTextField_ = instructions;
  instructionTextFieldHeightConstraint_ = instructionsHeight;
  studyTipView_ = tip;
  studyTipViewHeightConstraint_ = tipHeight;
  imageBackgroundView_ = imageBackground;
  studyTipImageView_ = image;
  studyTipHeaderTextField_ = tipHeader;
  studyTipHeaderHeightConstraint_ = tipHeaderHeight;
  studyTipInstructionsTextField_ = tipText;
  studyTipInstructionsHeightConstraint_ = tipTextHeight;
  setView(root);
}

void NoSearchResultsViewController::viewDidLoad()
{
  NSViewController::viewDidLoad();
  auto tip = studyTipView();
  tip->setBorderColor(paletteNavbarAndButtonsBackground());
  imageBackgroundView()->setBackgroundColor(paletteHexEAF7FC());
  studyTipHeaderTextField()->setAttributedStringValue(
      styled(NSLocalizedString("Study Tip"), boldSystemFont13(), paletteBrightText()));
  tip->setBorderWidth(1);
  tip->setCornerRadius(8);
  auto image = studyTipImageView();
  image->setImage(tinted(NSImage::imageNamed("study_tip"), paletteBrandPrimary()));
  image->setAccessibilityRole("");
}

void NoSearchResultsViewController::configure(const std::string& heading, const std::string& instructions,
                                              const std::optional<std::string>& studyTip)
{
  auto centered = std::make_shared<NSMutableParagraphStyle>();
  centered->setAlignment(NSTextAlignment::center);
  const auto centeredText = [&](const std::string& text, const std::shared_ptr<NSFont>& font) {
    return NSAttributedString(text, {{NSAttributedString::Key::paragraphStyle, centered},
                                     {NSAttributedString::Key::foregroundColor, paletteBrightText()},
                                     {NSAttributedString::Key::font, font}});
  };
  instructionsTextField()->setAttributedStringValue(centeredText(instructions, systemFont13()));
  headerTextField()->setAttributedStringValue(centeredText(heading, systemFont17Bold()));
  if (studyTip) {
    studyTipView()->setHidden(false);
    auto field = studyTipInstructionsTextField();
    field->setAttributedStringValue(styled(*studyTip, systemFont13Light(), paletteBrightText()));
    field->setToolTip(*studyTip);
  } else {
    studyTipView()->setHidden(true);
  }
  viewWillLayout();
}

void NoSearchResultsViewController::viewWillLayout()
{
  const NSRect bounds = view()->frame();
  const CGFloat width = bounds.width();
  const auto measured = [](const NSTextField& field, CGFloat at) {
    return height(field.attributedStringValue(), at, 0);
  };
  auto headerHeight = headerTextFieldHightConstraint();
  auto instructionsHeight = instructionTextFieldHeightConstraint();
  auto tipHeaderHeight = studyTipHeaderHeightConstraint();
  auto tipTextHeight = studyTipInstructionsHeightConstraint();
  auto tipHeight = studyTipViewHeightConstraint();
  setConstant(*headerHeight, measured(*headerTextField(), width - 40));
  setConstant(*instructionsHeight, measured(*instructionsTextField(), width - 40));
  setConstant(*tipHeaderHeight, measured(*studyTipHeaderTextField(), width - 136));
  setConstant(*tipTextHeight, measured(*studyTipInstructionsTextField(), width - 136) + 30);
  setConstant(*tipHeight, tipHeaderHeight->constant() + tipTextHeight->constant() + 35);
  CGFloat total = headerHeight->constant() + instructionsHeight->constant() + tipHeight->constant() + 66;
  if (bounds.height() > total)
    total = bounds.height();
  setConstant(*innerViewHeightConstraint(), total);
}
