#include "core/mac/controllers/Home Redesign/Search/NoSearchResultsNullViewController.h"

#include "core/mac/controllers/Home Redesign/Search/NullScreenText.h"
#include "core/mac/ui/PaletteColors.h"
#include "core/mac/ui/StandardFonts.h"
#include "core/mac/ui/buttons/BigButton.h"
#include "core/mac/ui/dialogs/QuestionSheet.h"
#include "core/mac/ui/images/BasicImageView.h"
#include "core/mac/ui/text/BasicTextField.h"
#include "core/mac/ui/views/FlippedBasicView.h"
#include "platform/appkit/graphics/NSImage.h"
#include "platform/appkit/text/NSAttributedString.h"
#include "platform/appkit/text/NSParagraphStyle.h"
#include "platform/appkit/views/NSLayoutAnchor.h"
#include "platform/appkit/views/NSLayoutConstraint.h"
#include "platform/appkit/views/make.h"
#include "platform/foundation/Localization.h"
#include "platform/foundation/MainThread.h"
#include "platform/foundation/StringFormat.h"

NoSearchResultsNullViewController::NoSearchResultsNullViewController(const NSCoder& coder)
    : AccessibilityHiddenViewController(coder), centeredParagraphStyle_(std::make_shared<NSMutableParagraphStyle>())
{
}

void NoSearchResultsNullViewController::loadView()
{
  auto root = make<FlippedBasicView>(NSRect{0, 0, 800, 424});
  auto inner = make<FlippedBasicView>(NSRect{0, 0, 800, 424});
  nullscreen::fill(inner, root);
  auto image = make<BasicImageView>(NSRect{0, 0, 120, 120});
  image->setImage(NSImage::imageNamed("no-search"));
  image->setImageScaling(NSImageScaling::scaleProportionallyUpOrDown);
  auto header = nullscreen::centredLabel();
  auto description = nullscreen::centredLabel();
  auto description2 = nullscreen::centredLabel();
  auto button = make<BigButton>(NSRect{0, 0, 260, 40});
  for (const std::shared_ptr<NSView>& view :
       {std::shared_ptr<NSView>(image), std::shared_ptr<NSView>(header), std::shared_ptr<NSView>(description),
        std::shared_ptr<NSView>(description2), std::shared_ptr<NSView>(button)}) {
    view->setTranslatesAutoresizingMaskIntoConstraints(false);
    inner->addSubview(view);
  }
  auto width = button->widthAnchor().constraintEqualToConstant(260);
  auto height = button->heightAnchor().constraintEqualToConstant(40);
  std::vector<std::shared_ptr<NSLayoutConstraint>> constraints{
      image->topAnchor().constraintEqualTo(inner->topAnchor(), 24),
      image->centerXAnchor().constraintEqualTo(inner->centerXAnchor()),
      image->widthAnchor().constraintEqualToConstant(200),
      image->heightAnchor().constraintEqualToConstant(120),
      header->topAnchor().constraintEqualTo(image->bottomAnchor(), 20),
      description->topAnchor().constraintEqualTo(header->bottomAnchor(), 12),
      description2->topAnchor().constraintEqualTo(description->bottomAnchor(), 12),
      button->topAnchor().constraintEqualTo(description2->bottomAnchor(), 24),
      button->centerXAnchor().constraintEqualTo(inner->centerXAnchor()),
      width,
      height};
  for (const auto& field : {header, description, description2}) {
    constraints.push_back(field->leadingAnchor().constraintEqualTo(inner->leadingAnchor(), 36));
    constraints.push_back(field->trailingAnchor().constraintEqualTo(inner->trailingAnchor(), -36));
  }
  NSLayoutConstraint::activate(constraints);
  theView_ = root;
  innerView_ = inner;
  imageView_ = image;
  headerLabel_ = header;
  descriptionLabel_ = description;
  descriptionLabel2_ = description2;
  actionButton_ = button;
  actionButtonWidthConstraint_ = width;
  actionButtonHeightConstraint_ = height;
  setView(root);
}

void NoSearchResultsNullViewController::viewDidLoad()
{
  AccessibilityHiddenViewController::viewDidLoad();
  theView_->setBackgroundColor(paletteTOCBackground());
  innerView()->setBackgroundColor(paletteTOCBackground());
  centeredParagraphStyle_->setAlignment(NSTextAlignment::center);
  imageView()->setAccessibilityRole("");
  auto header = headerLabel();
  header->setStringValue(NSLocalizedString("Nothing here!"));
  header->setTextColor(paletteBrighterText());
  descriptionLabel()->setAttributedStringValue(
      nullscreen::centred(NSLocalizedString("Double-check your spelling, or try using a different search term"),
                          systemFont16(), centeredParagraphStyle_));
}

void NoSearchResultsNullViewController::configure(const std::string& query, bool shopNowEnabled, bool tovarinStore)
{
  assertMainThread("NoSearchResultsNullViewController.configure");
  headerLabel()->setAttributedStringValue(nullscreen::centred(
      String::format(NSLocalizedString("We couldn’t find a match for “%@”"), query), systemFont20(),
      centeredParagraphStyle_));
  const auto hint = String::format(
      NSLocalizedString("Still not finding what you’re looking for? Find hundreds of titles related to %@ on our Store!"),
      query);
  NSMutableAttributedString text(nullscreen::centred(hint, systemFont16(), centeredParagraphStyle_));
  if (std::size_t at = 0; nullscreen::findLiteral(hint, query, at))
    text.addAttribute(NSAttributedString::Key::font, boldSystemFont16(), NSRange{at, query.size()});
  descriptionLabel2()->setAttributedStringValue(text);
  auto button = actionButton();
  if (shopNowEnabled) {
    const auto title = NSLocalizedString(tovarinStore ? "Explore the Tovarin Store" : "Visit our online store");
    button->setup(title, true, NSImage::imageNamed("IconsMiscellaneoustag"), actionButtonWidthConstraint_.get(),
                  actionButtonHeightConstraint_.get());
    button->setHidden(false);
  } else {
    button->setHidden(true);
  }
  bindPresses();
}

void NoSearchResultsNullViewController::bindPresses()
{
  subscriptions_.clear();
  const auto merged = Observable<void>::merge(theView_->pressed(), actionButton()->pressed(), headerLabel()->pressed(),
                                              descriptionLabel()->pressed(), descriptionLabel2()->pressed(),
                                              innerView()->pressed());
  std::weak_ptr<NoSearchResultsNullViewController> weakSelf =
      std::static_pointer_cast<NoSearchResultsNullViewController>(shared_from_this());
  subscriptions_.push_back(
      merged.sink(weakSelf, [](NoSearchResultsNullViewController& self) { self.buttonPressed_.send(); }));
}
