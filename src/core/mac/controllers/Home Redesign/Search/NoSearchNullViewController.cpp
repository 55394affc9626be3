#include "core/mac/controllers/Home Redesign/Search/NoSearchNullViewController.h"

#include "core/mac/controllers/Home Redesign/Search/NullScreenText.h"
#include "core/mac/ui/PaletteColors.h"
#include "core/mac/ui/StandardFonts.h"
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

NoSearchNullViewController::NoSearchNullViewController(const NSCoder& coder)
    : AccessibilityHiddenViewController(coder), centeredParagraphStyle_(std::make_shared<NSMutableParagraphStyle>())
{
}

void NoSearchNullViewController::loadView()
{
  auto root = make<FlippedBasicView>(NSRect{0, 0, 800, 459});
  auto inner = make<FlippedBasicView>(NSRect{0, 0, 800, 459});
  nullscreen::fill(inner, root);
  auto image = make<BasicImageView>(NSRect{0, 0, 461, 278});
  auto header = nullscreen::centredLabel();
  auto first = nullscreen::centredLabel();
  auto second = nullscreen::centredLabel();
  for (const std::shared_ptr<NSView>& view : {std::shared_ptr<NSView>(image), std::shared_ptr<NSView>(header),
                                              std::shared_ptr<NSView>(first), std::shared_ptr<NSView>(second)}) {
    view->setTranslatesAutoresizingMaskIntoConstraints(false);
    inner->addSubview(view);
  }
  auto width = image->widthAnchor().constraintEqualToConstant(461);
  auto height = image->heightAnchor().constraintEqualToConstant(278);
  std::vector<std::shared_ptr<NSLayoutConstraint>> constraints{
      width, height, image->topAnchor().constraintEqualTo(inner->topAnchor(), 20),
      image->centerXAnchor().constraintEqualTo(inner->centerXAnchor()),
      header->topAnchor().constraintEqualTo(image->bottomAnchor(), 16),
      first->topAnchor().constraintEqualTo(header->bottomAnchor(), 16),
      second->topAnchor().constraintEqualTo(first->bottomAnchor(), 8)};
  for (const auto& field : {header, first, second}) {
    constraints.push_back(field->leadingAnchor().constraintEqualTo(inner->leadingAnchor(), 36));
    constraints.push_back(field->trailingAnchor().constraintEqualTo(inner->trailingAnchor(), -36));
  }
  NSLayoutConstraint::activate(constraints);
  theView_ = root;
  innerView_ = inner;
  nullImageView_ = image;
  nullImageWidthConstraint_ = width;
  nullImageHeightConstraint_ = height;
  headerTextField_ = header;
  description1TextField_ = first;
  description2TextField_ = second;
  setView(root);
}

void NoSearchNullViewController::viewDidLoad()
{
  AccessibilityHiddenViewController::viewDidLoad();
  theView_->setBackgroundColor(paletteTOCBackground());
  innerView()->setBackgroundColor(paletteTOCBackground());
  centeredParagraphStyle_->setAlignment(NSTextAlignment::center);
  auto image = nullImageView();
  image->setImageScaling(NSImageScaling::scaleProportionallyUpOrDown);
  image->setImage(NSImage::imageNamed("no-search"));
  image->setAccessibilityRole("");
  const std::pair<std::shared_ptr<BasicTextField>, std::pair<const char*, std::shared_ptr<NSFont>>> texts[] = {
      {headerTextField(),
       {"Search across all titles available to you, or dive deeper inside books in your library", systemFont20()}},
      {description1TextField(), {"Search title, author, or ISBN to jump directly to a book.", systemFont14()}},
      {description2TextField(),
       {"Search a keyword or glossary term across all the books in your library.", systemFont14()}},
  };
  for (const auto& [field, text] : texts) {
    field->setAttributedStringValue(
        nullscreen::centred(NSLocalizedString(text.first), text.second, centeredParagraphStyle_));
    field->setAcceptsFirst(false);
  }
}
