#include "core/mac/controllers/Home Redesign/Shelfs/NullLibraryViewController.h"

#include "core/mac/controllers/Home Redesign/Shelfs/EmptyShelfTexts.h"

#include "core/mac/ui/PaletteColors.h"
#include "core/mac/ui/buttons/BigButton.h"
#include "core/mac/ui/images/BasicImageView.h"
#include "core/mac/ui/text/BasicTextField.h"
#include "core/mac/ui/views/BasicView.h"
#include "core/mac/ui/views/Placed.h"
#include "platform/appkit/controls/NSCell.h"
#include "platform/appkit/graphics/NSFont.h"
#include "platform/appkit/graphics/NSImage.h"
#include "platform/appkit/text/NSAttributedString.h"
#include "platform/appkit/text/NSParagraphStyle.h"
#include "platform/appkit/views/NSLayoutConstraint.h"
#include "platform/appkit/views/NSWindow.h"
#include "platform/appkit/views/make.h"
#include "platform/foundation/Localization.h"
#include "platform/foundation/MainThread.h"

using namespace EmptyShelfTexts;

namespace {

constexpr CGFloat messageWidth = 480;

std::shared_ptr<BasicTextField> textField()
{
  auto field = BasicTextField::label({0, 0, messageWidth, 24});
  field->setPreferredMaxLayoutWidth(messageWidth);
  field->cell()->setWraps(true);
  field->cell()->setLineBreakMode(NSLineBreakMode::byWordWrapping);
  return field;
}

} // namespace

NullLibraryViewController::NullLibraryViewController(const NSCoder& coder)
    : NSViewController(coder), centeredParagraphStyle_(std::make_shared<NSMutableParagraphStyle>())
{
}

NullLibraryViewController::~NullLibraryViewController() = default;

void NullLibraryViewController::loadView()
{
  auto root = make<BasicView>(NSRect{0, 0, 800, 520});
  auto inner = placed(root, make<BasicView>(NSRect{0, 0, messageWidth, 520}));
  auto image = placed(inner, make<BasicImageView>(NSRect{0, 0, 297, 160}));
  auto header = placed(inner, textField());
  auto description1 = placed(inner, textField());
  auto description2 = placed(inner, textField());
  auto top = placed(inner, make<BigButton>(NSRect{0, 0, 200, 44}));
  auto bottom = placed(inner, make<BigButton>(NSRect{0, 0, 200, 44}));
  auto topWidth = top->widthAnchor().constraintGreaterThanOrEqualToConstant(200);
  auto topHeight = top->heightAnchor().constraintEqualToConstant(44);
  auto bottomWidth = bottom->widthAnchor().constraintGreaterThanOrEqualToConstant(200);
  auto bottomHeight = bottom->heightAnchor().constraintEqualToConstant(44);
  std::vector<std::shared_ptr<NSLayoutConstraint>> constraints{
      inner->centerXAnchor().constraintEqualTo(root->centerXAnchor()),
      inner->topAnchor().constraintEqualTo(root->topAnchor()),
      inner->bottomAnchor().constraintEqualTo(root->bottomAnchor()),
      inner->widthAnchor().constraintEqualToConstant(messageWidth),
      image->centerXAnchor().constraintEqualTo(inner->centerXAnchor()),
      image->topAnchor().constraintEqualTo(inner->topAnchor(), 24),
      image->widthAnchor().constraintEqualToConstant(297),
      image->heightAnchor().constraintEqualToConstant(160),
      header->topAnchor().constraintEqualTo(image->bottomAnchor(), 20),
      description1->topAnchor().constraintEqualTo(header->bottomAnchor(), 12),
      description2->topAnchor().constraintEqualTo(description1->bottomAnchor(), 12),
      top->topAnchor().constraintEqualTo(description2->bottomAnchor(), 24),
      top->centerXAnchor().constraintEqualTo(inner->centerXAnchor()),
      topWidth,
      topHeight,
      bottom->topAnchor().constraintEqualTo(top->bottomAnchor(), 16),
      bottom->centerXAnchor().constraintEqualTo(inner->centerXAnchor()),
      bottomWidth,
      bottomHeight,
  };
  for (const auto& field : {header, description1, description2}) {
    constraints.push_back(field->leadingAnchor().constraintEqualTo(inner->leadingAnchor()));
    constraints.push_back(field->trailingAnchor().constraintEqualTo(inner->trailingAnchor()));
  }
  NSLayoutConstraint::activate(constraints);
  setView(root);
  theView_ = root;
  innerView_ = inner;
  nullImageView_ = image;
  headerTextField_ = header;
  description1TextField_ = description1;
  description2TextField_ = description2;
  topButton_ = top;
  topButtonWidthConstraint_ = topWidth;
  topButtonHeightConstraint_ = topHeight;
  bottomButton_ = bottom;
  bottomButtonWidthConstraint_ = bottomWidth;
  bottomButtonHeightConstraint_ = bottomHeight;
}

void NullLibraryViewController::viewDidLoad()
{
  NSViewController::viewDidLoad();
  theView_->setBackgroundColor(paletteTOCBackground());
  innerView_->setBackgroundColor(paletteTOCBackground());
  centeredParagraphStyle_->setAlignment(NSTextAlignment::center);
}

void NullLibraryViewController::setText(BasicTextField& field, const std::string& text, CGFloat size)
{
  field.setAttributedStringValue(NSAttributedString(text, {
                                                              {NSAttributedString::Key::paragraphStyle,
                                                               std::static_pointer_cast<NSParagraphStyle>(
                                                                   centeredParagraphStyle_)},
                                                              {NSAttributedString::Key::foregroundColor,
                                                               paletteBrightText()},
                                                              {NSAttributedString::Key::font, NSFont::systemFont(size)},
                                                          }));
  field.setAcceptsFirst(false);
}

void NullLibraryViewController::configure(bool myLibrary, bool shopNowEnabled)
{
  assertMainThread("NullLibraryViewController.configure");
  loadViewIfNeeded();
  const auto image = nullImageView();
  image->setImageScaling(NSImageScaling::scaleProportionallyUpOrDown);
  image->setImage(NSImage::imageNamed(myLibrary ? "library_graphic" : "favorites_graphic"));
  setText(*headerTextField(), NSLocalizedString(myLibrary ? libraryTitle : favoritesTitle), 20);
  setText(*description1TextField(), NSLocalizedString(myLibrary ? libraryDescription : favoritesDescription), 14);
  const auto hint = description2TextField();
  if (myLibrary)
    setText(*hint, NSLocalizedString(accountHint), 14);
  hint->setHidden(!myLibrary);
  hint->setAcceptsFirst(false);

  topString_ = NSLocalizedString(myLibrary ? "LearnMore" : "View FAQs");
  bottomString_ = myLibrary && shopNowEnabled ? NSLocalizedString("Visit our Store") : std::string();
  topButton()->setup(topString_, true, nullptr, topButtonWidthConstraint_.get(), topButtonHeightConstraint_.get());
  const auto bottom = bottomButton();
  if (!bottomString_.empty()) {
    bottom->setup(bottomString_, true, NSImage::imageNamed("IconsMiscellaneoustag"), bottomButtonWidthConstraint_.get(),
                  bottomButtonHeightConstraint_.get());
    bottom->setHidden(false);
  } else {
    bottom->setHidden(true);
  }
  bindButtons();
}

void NullLibraryViewController::bindButtons()
{
  subscriptions_.clear();
  const std::weak_ptr<NullLibraryViewController> weakSelf =
      std::static_pointer_cast<NullLibraryViewController>(shared_from_this());
  topButton()->pressed().sink(weakSelf, [](NullLibraryViewController& self) { self.topPressed_.send(); })
      .store(subscriptions_);
  bottomButton()->pressed().sink(weakSelf, [](NullLibraryViewController& self) { self.bottomPressed_.send(); })
      .store(subscriptions_);
}

void NullLibraryViewController::focusTopButton()
{
  const auto window = isViewLoaded() ? view()->window() : nullptr;
  if (!window)
    return;
  window->makeKeyWindow();
  window->makeFirstResponder(topButton());
}
