#include "core/mac/controllers/Library/ViewPanel/NoAccessibilityClaimsViewController.h"

#include "core/mac/ui/PaletteColors.h"
#include "core/mac/ui/text/BasicTextField.h"
#include "core/mac/ui/views/BasicView.h"
#include "platform/appkit/controls/NSCell.h"
#include "platform/appkit/graphics/NSColor.h"
#include "platform/appkit/graphics/NSFont.h"
#include "platform/appkit/text/NSAttributedString.h"
#include "platform/appkit/text/NSParagraphStyle.h"
#include "platform/appkit/views/NSLayoutAnchor.h"
#include "platform/appkit/views/NSLayoutConstraint.h"
#include "platform/appkit/views/make.h"
#include "platform/foundation/Localization.h"

namespace {

constexpr CGFloat noClaimsTabWidth = 420;
constexpr CGFloat textWidth = 340;

NSAttributedString centred(const std::string& text, const std::shared_ptr<NSFont>& font,
                           const std::shared_ptr<NSMutableParagraphStyle>& style)
{
  return NSAttributedString(text, {{NSAttributedString::Key::font, font},
                                   {NSAttributedString::Key::foregroundColor, paletteBrightText()},
                                   {NSAttributedString::Key::paragraphStyle,
                                    std::static_pointer_cast<NSParagraphStyle>(style)}});
}

} // namespace

NoAccessibilityClaimsViewController::NoAccessibilityClaimsViewController(const NSCoder& coder)
    : NSViewController(coder), paragraphCenteredStyle_(std::make_shared<NSMutableParagraphStyle>())
{
}

// The scene: the heading near the top of the tab, the sentence wrapping under it.
void NoAccessibilityClaimsViewController::loadView()
{
  auto root = make<BasicView>(NSRect{0, 0, noClaimsTabWidth, 200});
  auto header = BasicTextField::label();
  auto description = BasicTextField::label();
  description->cell()->setWraps(true);
  description->setLineBreakMode(NSLineBreakMode::byWordWrapping);
  description->setMaximumNumberOfLines(0);
  description->setPreferredMaxLayoutWidth(textWidth);
  for (const auto& field : {header, description}) {
    field->setTranslatesAutoresizingMaskIntoConstraints(false);
    root->addSubview(field);
  }
  NSLayoutConstraint::activate({
      header->topAnchor().constraintEqualTo(root->topAnchor(), 40),
      header->centerXAnchor().constraintEqualTo(root->centerXAnchor()),
      header->widthAnchor().constraintEqualToConstant(textWidth),
      description->topAnchor().constraintEqualTo(header->bottomAnchor(), 12),
      description->centerXAnchor().constraintEqualTo(root->centerXAnchor()),
      description->widthAnchor().constraintEqualToConstant(textWidth),
  });
  theView_ = root;
  headerTextField_ = header;
  descriptionTextField_ = description;
  setView(root);
}

void NoAccessibilityClaimsViewController::viewDidLoad()
{
  NSViewController::viewDidLoad();
  theView_->setBackgroundColor(NSColor::clear());
  paragraphCenteredStyle_->setAlignment(NSTextAlignment::center);
  const auto header = headerTextField();
  header->setAttributedStringValue(centred(NSLocalizedString("No Accessibility Info Available"),
                                           NSFont::boldSystemFont(14), paragraphCenteredStyle_));
  header->setBackgroundColor(NSColor::clear());
  const auto description = descriptionTextField();
  description->setAttributedStringValue(
      centred(NSLocalizedString("The publisher of this title has not provided any details on the accessibility "
                                "features that may be included. You should contact them for more information."),
              NSFont::systemFont(14), paragraphCenteredStyle_));
  description->setBackgroundColor(NSColor::clear());
}
