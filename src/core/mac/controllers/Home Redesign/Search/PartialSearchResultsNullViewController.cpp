#include "core/mac/controllers/Home Redesign/Search/PartialSearchResultsNullViewController.h"

#include "core/mac/controllers/Home Redesign/Search/NullScreenText.h"
#include "core/mac/ui/PaletteColors.h"
#include "core/mac/ui/StandardFonts.h"
#include "core/mac/ui/dialogs/QuestionSheet.h"
#include "core/mac/ui/images/BasicImageView.h"
#include "core/mac/ui/text/BasicTextField.h"
#include "core/mac/ui/views/FlippedBasicView.h"
#include "platform/appkit/accessibility/NSAccessibilityConstants.h"
#include "platform/appkit/graphics/NSImage.h"
#include "platform/appkit/text/NSAttributedString.h"
#include "platform/appkit/text/NSParagraphStyle.h"
#include "platform/appkit/views/NSLayoutAnchor.h"
#include "platform/appkit/views/NSLayoutConstraint.h"
#include "platform/appkit/views/make.h"
#include "platform/foundation/Localization.h"
#include "platform/foundation/MainThread.h"
#include "platform/foundation/StringFormat.h"

PartialSearchResultsNullViewController::PartialSearchResultsNullViewController(const NSCoder& coder)
    : AccessibilityHiddenViewController(coder), centeredParagraphStyle_(std::make_shared<NSMutableParagraphStyle>())
{
}

void PartialSearchResultsNullViewController::loadView()
{
  auto root = make<FlippedBasicView>(NSRect{0, 0, 800, 235});
  auto inner = make<FlippedBasicView>(NSRect{0, 0, 800, 235});
  nullscreen::fill(inner, root);
  auto image = make<BasicImageView>(NSRect{0, 0, 160, 96});
  image->setImage(NSImage::imageNamed("no-search"));
  image->setImageScaling(NSImageScaling::scaleProportionallyUpOrDown);
  auto header = nullscreen::centredLabel();
  auto description = nullscreen::centredLabel();
  for (const std::shared_ptr<NSView>& view :
       {std::shared_ptr<NSView>(image), std::shared_ptr<NSView>(header), std::shared_ptr<NSView>(description)}) {
    view->setTranslatesAutoresizingMaskIntoConstraints(false);
    inner->addSubview(view);
  }
  std::vector<std::shared_ptr<NSLayoutConstraint>> constraints{
      image->topAnchor().constraintEqualTo(inner->topAnchor(), 16),
      image->centerXAnchor().constraintEqualTo(inner->centerXAnchor()),
      image->widthAnchor().constraintEqualToConstant(160),
      image->heightAnchor().constraintEqualToConstant(96),
      header->topAnchor().constraintEqualTo(image->bottomAnchor(), 16),
      description->topAnchor().constraintEqualTo(header->bottomAnchor(), 12)};
  for (const auto& field : {header, description}) {
    constraints.push_back(field->leadingAnchor().constraintEqualTo(inner->leadingAnchor(), 36));
    constraints.push_back(field->trailingAnchor().constraintEqualTo(inner->trailingAnchor(), -36));
  }
  NSLayoutConstraint::activate(constraints);
  theView_ = root;
  innerView_ = inner;
  imageView_ = image;
  headerLabel_ = header;
  descriptionLabel_ = description;
  setView(root);
}

void PartialSearchResultsNullViewController::viewDidLoad()
{
  AccessibilityHiddenViewController::viewDidLoad();
  theView_->setBackgroundColor(paletteTOCBackground());
  innerView()->setBackgroundColor(paletteTOCBackground());
  centeredParagraphStyle_->setAlignment(NSTextAlignment::center);
  descriptionLabel()->setAccessibilityRole(NSAccessibilityButtonRole);
  imageView()->setAccessibilityRole("");
}

void PartialSearchResultsNullViewController::configure(ResultsTabs tab, const std::string& query)
{
  assertMainThread("PartialSearchResultsNullViewController.configure");
  tab_ = tab;
  const bool titles = tab == ResultsTabs::Titles;
  headerLabel()->setAttributedStringValue(nullscreen::centred(
      String::format(NSLocalizedString(titles ? "We couldn’t find a title match for “%@”"
                                              : "We couldn’t find a content match for “%@”"),
                     query),
      systemFont20(), centeredParagraphStyle_));
  const auto other = NSLocalizedString(titles ? "Book Content tab" : "Titles tab");
  const auto sentence =
      String::format(NSLocalizedString("Check results in the %@, or try using a different search term"), other);
  NSMutableAttributedString text(nullscreen::centred(sentence, systemFont16(), centeredParagraphStyle_));
  if (std::size_t at = 0; nullscreen::findLiteral(sentence, other, at))
    text.addAttributes({{NSAttributedString::Key::foregroundColor, paletteBrandPrimary()},
                        {NSAttributedString::Key::underlineStyle, NSUnderlineStyle::single},
                        {NSAttributedString::Key::underlineColor, paletteBrandPrimary()},
                        {NSAttributedString::Key::font, boldSystemFont20()}},
                       NSRange{at, other.size()});
  descriptionLabel()->setAttributedStringValue(text);
  bindPresses();
}

void PartialSearchResultsNullViewController::bindPresses()
{
  subscriptions_.clear();
  const auto merged = Observable<void>::merge(theView_->pressed(), headerLabel()->pressed(),
                                              descriptionLabel()->pressed(), innerView()->pressed());
  std::weak_ptr<PartialSearchResultsNullViewController> weakSelf =
      std::static_pointer_cast<PartialSearchResultsNullViewController>(shared_from_this());
  subscriptions_.push_back(merged.sink(
      weakSelf, [](PartialSearchResultsNullViewController& self) { self.buttonPressed_.send(self.tab_); }));
}
