#include "core/mac/ui/popups/BannerViewController.h"

#include "core/mac/ui/NSColorFromHex.h"
#include "core/mac/ui/PaletteColors.h"
#include "core/mac/ui/SharedStatics.h"
#include "core/mac/ui/buttons/BigButton.h"
#include "core/mac/ui/dialogs/QuestionSheet.h"
#include "core/mac/ui/images/NSImageHelpers.h"
#include "core/mac/ui/text/BasicTextField.h"
#include "core/mac/ui/views/BackgroundImageView.h"
#include "platform/appkit/graphics/NSImage.h"
#include "platform/appkit/layers/CALayer.h"
#include "platform/appkit/text/NSAttributedString.h"
#include "platform/appkit/text/NSParagraphStyle.h"
#include "platform/appkit/views/NSLayoutAnchor.h"
#include "platform/appkit/views/NSLayoutConstraint.h"
#include "platform/appkit/views/make.h"
#include "platform/reactive/operators/Merge.h"

namespace {

constexpr CGFloat inset = 40;
constexpr CGFloat bannerMargin = 33;

// The banner's text colour and tint colour, made once.
const std::shared_ptr<NSColor>& bannerTextWhite()
{
  static const auto color = fromHex("#FFFFFF");
  return color;
}

const std::shared_ptr<NSColor>& bannerBlack()
{
  static const auto color = fromHex("#000000");
  return color;
}

// The tint darkens the picture but lets its clicks through to it.
class TintView : public BasicView {
public:
  using BasicView::BasicView;
  NSView* hitTest(NSPoint) override { return nullptr; }
};

} // namespace

BannerViewController::BannerViewController(const NSCoder& coder)
    : NSViewController(coder), naturalParagraphStyle_(std::make_shared<NSMutableParagraphStyle>())
{
}

BannerViewController::~BannerViewController() = default;

void BannerViewController::loadView()
{
  auto root = make<BasicView>(NSCoder{});
  root->setFrame({0, 0, 800, 300});
  // Laid out as it opens, so that a picture configured before the first layout pass
  // is fitted to the banner's width.
  auto picture = make<BackgroundImageView>(NSRect{0, 0, 800, 300});
  auto tint = make<TintView>(NSCoder{});
  auto justHeader = QuestionSheet::makeLabel();
  auto header = QuestionSheet::makeLabel();
  auto description = QuestionSheet::makeLabel();
  auto button = make<BigButton>(NSCoder{});
  for (const std::shared_ptr<NSView>& view :
       {std::shared_ptr<NSView>(picture), std::shared_ptr<NSView>(tint), std::shared_ptr<NSView>(justHeader),
        std::shared_ptr<NSView>(header), std::shared_ptr<NSView>(description), std::shared_ptr<NSView>(button)}) {
    view->setTranslatesAutoresizingMaskIntoConstraints(false);
    root->addSubview(view);
  }
  auto pictureHeight = picture->heightAnchor().constraintEqualToConstant(300);
  // The fitted picture height gives way where the texts and the button need more.
  pictureHeight->setPriority(NSLayoutPriorityRequired - 1);
  auto buttonWidth = button->widthAnchor().constraintEqualToConstant(180);
  auto buttonHeight = button->heightAnchor().constraintEqualToConstant(40);
  NSLayoutConstraint::activate({
      // The banner keeps the home page's side margins, clear of its scroll bar.
      picture->leadingAnchor().constraintEqualTo(root->leadingAnchor(), bannerMargin),
      root->trailingAnchor().constraintEqualTo(picture->trailingAnchor(), bannerMargin),
      picture->topAnchor().constraintEqualTo(root->topAnchor()),
      root->bottomAnchor().constraintEqualTo(picture->bottomAnchor()),
      pictureHeight,
      tint->leadingAnchor().constraintEqualTo(picture->leadingAnchor()),
      tint->trailingAnchor().constraintEqualTo(picture->trailingAnchor()),
      tint->topAnchor().constraintEqualTo(picture->topAnchor()),
      tint->bottomAnchor().constraintEqualTo(picture->bottomAnchor()),
      justHeader->leadingAnchor().constraintEqualTo(picture->leadingAnchor(), inset),
      picture->trailingAnchor().constraintEqualTo(justHeader->trailingAnchor(), inset),
      justHeader->topAnchor().constraintEqualTo(picture->topAnchor(), 70),
      justHeader->heightAnchor().constraintEqualToConstant(40),
      header->leadingAnchor().constraintEqualTo(picture->leadingAnchor(), inset),
      picture->trailingAnchor().constraintEqualTo(header->trailingAnchor(), inset),
      header->topAnchor().constraintEqualTo(picture->topAnchor(), 50),
      header->heightAnchor().constraintEqualToConstant(40),
      description->leadingAnchor().constraintEqualTo(picture->leadingAnchor(), inset),
      picture->trailingAnchor().constraintEqualTo(description->trailingAnchor(), inset),
      description->topAnchor().constraintEqualTo(header->bottomAnchor(), 8),
      description->heightAnchor().constraintEqualToConstant(52),
      button->leadingAnchor().constraintEqualTo(picture->leadingAnchor(), inset),
      picture->bottomAnchor().constraintEqualTo(button->bottomAnchor(), inset),
      // The button stays below whichever heading shows.
      button->topAnchor().constraintGreaterThanOrEqualTo(justHeader->bottomAnchor(), 16),
      button->topAnchor().constraintGreaterThanOrEqualTo(description->bottomAnchor(), 16),
      buttonWidth,
      buttonHeight,
  });
  setView(root);
  theView_ = root;
  backgroundTintView_ = tint;
  innerView_ = picture;
  innerViewHeightConstraint_ = pictureHeight;
  justHeaderLabel_ = justHeader;
  headerLabel_ = header;
  descriptionLabel_ = description;
  storeButton_ = button;
  storeButtonWidthConstraint_ = buttonWidth;
  storeButtonHeightConstraint_ = buttonHeight;
}

void BannerViewController::viewDidLoad()
{
  NSViewController::viewDidLoad();
  theView_->setBackgroundColor(paletteTOCBackground());
  innerView()->setBackgroundColor(paletteTOCBackground());
  for (const auto& label : {justHeaderLabel(), headerLabel(), descriptionLabel()})
    label->setAcceptsFirst(false);
  setupBackgroundTint();
}

void BannerViewController::setupBackgroundTint()
{
  auto tint = backgroundTintView();
  if (!tint)
    return;
  tint->setAccessibilityElement(false);
  tint->setAccessibilityRole("");
  tint->setBackgroundColor(bannerBlack());
  tint->layer()->setOpacity(0.3F);
}

void BannerViewController::viewWillLayout()
{
  NSViewController::viewWillLayout();
  fitPictureHeight();
}

void BannerViewController::fitPictureHeight()
{
  if (backgroundImage_)
    innerViewHeightConstraint()->setConstant(innerView()->imageDrawingRect(*backgroundImage_).height);
}

void BannerViewController::configure(const std::string& header, const std::optional<std::string>& descriptionString,
                                     const std::shared_ptr<NSImage>& backgroundImage, const std::string& buttonLabel,
                                     const std::string& buttonToolTip)
{
  buttonLabel_ = buttonLabel;
  backgroundImage_ = backgroundImage;
  auto picture = innerView();
  // Its pictures are the application's named images: rounded once.
  picture->setImage(keptRoundedCorners(backgroundImage, 4));
  picture->setRespectAspectRatio(false);
  fitPictureHeight();
  const auto text = [this](const std::string& value, CGFloat size) {
    return NSAttributedString(value, {{NSAttributedString::Key::paragraphStyle,
                                       std::shared_ptr<NSParagraphStyle>(naturalParagraphStyle_)},
                                      {NSAttributedString::Key::foregroundColor, bannerTextWhite()},
                                      {NSAttributedString::Key::font, systemFontStatic(size)}});
  };
  const bool withDescription = descriptionString.has_value();
  if (withDescription) {
    headerLabel()->setAttributedStringValue(text(header, 30));
    descriptionLabel()->setAttributedStringValue(text(*descriptionString, 20));
  } else {
    justHeaderLabel()->setAttributedStringValue(text(header, 30));
  }
  headerLabel()->setHidden(!withDescription);
  descriptionLabel()->setHidden(!withDescription);
  justHeaderLabel()->setHidden(withDescription);
  auto button = storeButton();
  button->setup(buttonLabel, false, nullptr, storeButtonWidthConstraint_.get(), storeButtonHeightConstraint_.get());
  button->setToolTip(buttonToolTip);
  button->setAccessibilityHelp(buttonToolTip);
  bindEvents();
}

void BannerViewController::bindEvents()
{
  subscriptions_.clear();
  std::weak_ptr<BannerViewController> weakSelf = std::static_pointer_cast<BannerViewController>(shared_from_this());
  subscriptions_.push_back(Observable<void>::merge(storeButton()->pressed(), theView_->pressed(),
                                                   innerView()->pressed(), headerLabel()->pressed(),
                                                   justHeaderLabel()->pressed(), descriptionLabel()->pressed())
                               .sink(weakSelf, [](BannerViewController& self) { self.pressed_.send(); }));
  subscriptions_.push_back(Observable<bool>::merge(storeButton()->focusChange(), theView_->focusChange())
                               .sink(weakSelf, [](BannerViewController& self, bool focused) {
                                 self.focusChange_.send(focused);
                               }));
}
