#include "core/mac/controllers/Reader/ReadAloud/ReadAloudOnboardingViewController.h"

#include "core/mac/coordinators/Reader/HelpAndOnboardingCoordinator.h"
#include "core/mac/ui/NSColorFromHex.h"
#include "core/mac/ui/PaletteColors.h"
#include "core/mac/ui/StandardFonts.h"
#include "core/mac/ui/buttons/BasicButton.h"
#include "core/mac/ui/images/BasicImageView.h"
#include "core/mac/ui/text/BasicTextField.h"
#include "core/mac/ui/views/BasicView.h"
#include "platform/appkit/controls/NSCell.h"
#include "platform/appkit/graphics/NSFont.h"
#include "platform/appkit/graphics/NSImage.h"
#include "platform/appkit/graphics/NSShadow.h"
#include "platform/appkit/text/NSAttributedString.h"
#include "platform/appkit/text/NSParagraphStyle.h"
#include "platform/appkit/views/make.h"
#include "platform/foundation/Localization.h"
#include "platform/foundation/MainThread.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr CGFloat onboardingWidth = 420;
constexpr CGFloat onboardingHeight = 360;
constexpr CGFloat onboardingImageSide = 32;
// The points' rows from the top down: at least this tall, this far apart.
constexpr CGFloat firstPointTop = onboardingHeight - 106;
constexpr CGFloat pointHeight = 44;
constexpr CGFloat pointGap = 20;

std::shared_ptr<BasicTextField> wrappingLabel(const std::shared_ptr<NSView>& parent, NSRect frame)
{
  auto label = BasicTextField::label(frame);
  label->setLineBreakMode(NSLineBreakMode::byWordWrapping);
  // Wrapping, it measures as tall as its lines.
  label->cell()->setWraps(true);
  parent->addSubview(label);
  return label;
}

} // namespace

ReadAloudOnboardingViewController::ReadAloudOnboardingViewController(const NSCoder& coder)
    : NSViewController(coder), centerParagraphStyle_(std::make_shared<NSMutableParagraphStyle>())
{
}

ReadAloudOnboardingViewController::~ReadAloudOnboardingViewController() = default;

// The heading and introduction centred at the top, the three points each with its
// image at the left, and "Got It" centred at the bottom.
void ReadAloudOnboardingViewController::loadView()
{
  auto root = make<BasicView>(NSRect{0, 0, onboardingWidth, onboardingHeight});
  titleLabel_ = wrappingLabel(root, {onboardingImageSide, onboardingHeight - 56, onboardingWidth - 2 * onboardingImageSide, 20});
  descriptionLabel_ =
      wrappingLabel(root, {onboardingImageSide, onboardingHeight - 84, onboardingWidth - 2 * onboardingImageSide, 18});
  const std::pair<weak<BasicImageView>*, weak<BasicTextField>*> points[] = {
      {&settingsImageView_, &settingsLabel_}, {&voiceImageView_, &voiceLabel_}, {&moveImageView_, &moveLabel_}};
  CGFloat y = firstPointTop - pointHeight;
  for (const auto& [image, text] : points) {
    auto view = make<BasicImageView>(NSRect{onboardingImageSide, y + pointHeight - 40, 36, 36});
    root->addSubview(view);
    *image = view;
    *text = wrappingLabel(root, {onboardingImageSide + 52, y, onboardingWidth - 2 * onboardingImageSide - 52, pointHeight});
    y -= pointHeight + pointGap;
  }
  auto ok = make<BasicButton>(NSRect{(onboardingWidth - 120) * 0.5, 24, 120, 32});
  root->addSubview(ok);
  okButton_ = ok;
  theView_ = root;
  setView(root);
}

void ReadAloudOnboardingViewController::viewDidLoad()
{
  assertMainThread("ReadAloudOnboardingViewController.viewDidLoad");
  NSViewController::viewDidLoad();
  centerParagraphStyle_->setAlignment(NSTextAlignment::center);
  theView_->setBackgroundColor(paletteDefaultBackground());
  const auto text = [](const char* key, std::shared_ptr<NSFont> font, std::shared_ptr<NSParagraphStyle> style) {
    NSAttributedString::Attributes attributes{{NSAttributedString::Key::font, std::move(font)},
                                              {NSAttributedString::Key::foregroundColor, paletteBrightText()}};
    if (style)
      attributes[NSAttributedString::Key::paragraphStyle] = std::move(style);
    return NSAttributedString(NSLocalizedString(key), attributes);
  };
  titleLabel_.get()->setAttributedStringValue(
      text("Read Aloud just got better!", NSFont::boldSystemFont(13), centerParagraphStyle_));
  descriptionLabel_.get()->setAttributedStringValue(
      text("We’ve made some major improvements:", NSFont::systemFont(13), centerParagraphStyle_));
  settingsLabel_.get()->setAttributedStringValue(
      text("Customize content settings to fit your preferred Read Aloud style", NSFont::systemFont(13), nullptr));
  voiceLabel_.get()->setAttributedStringValue(
      text("Adjust speed and voice settings directly in the app", NSFont::systemFont(13), nullptr));
  moveLabel_.get()->setAttributedStringValue(text(
      "Move the new Read Aloud player window to anywhere on your desktop for greater listening flexibility",
      NSFont::systemFont(13), nullptr));
  layOutPoints();
  const auto ok = okButton_.get();
  ok->setupPlainTextButton(NSLocalizedString("Got It"), fromHex("#FFFFFF"), NSFont::systemFont(13),
                           paletteBrandPrimary());
  auto shadow = std::make_shared<NSShadow>();
  shadow->setShadowColor(paletteDropShadowStyle10Percent());
  shadow->setShadowOffset({2, -2});
  shadow->setShadowBlurRadius(6);
  ok->setShadow(shadow);
  const auto title = titleLabel_.get();
  title->setAccessibilityRole(NSLocalizedString("heading level 1"));
  title->setAccessibilityLabel(title->stringValue());
  const std::pair<std::shared_ptr<BasicImageView>, const char*> images[] = {
      {settingsImageView_.get(), "icononboarding-settings"},
      {voiceImageView_.get(), "icononboarding-voice"},
      {moveImageView_.get(), "iconmove"}};
  for (const auto& [view, name] : images) {
    view->setImage(NSImage::imageNamed(name));
    view->setAccessibilityRole("");
  }
  bindOkButton();
}

// A point whose text takes more lines than its row holds grows downwards, and the rows
// below move down with it, so that no line is cut off.
void ReadAloudOnboardingViewController::layOutPoints()
{
  CGFloat top = firstPointTop;
  const std::pair<std::shared_ptr<BasicImageView>, std::shared_ptr<BasicTextField>> points[] = {
      {settingsImageView(), settingsLabel()}, {voiceImageView(), voiceLabel()}, {moveImageView(), moveLabel()}};
  for (const auto& [image, label] : points) {
    const NSRect frame = label->frame();
    const CGFloat height = std::max(pointHeight, std::ceil(label->intrinsicContentSize().height));
    label->setFrame({frame.minX(), top - height, frame.width(), height});
    const NSRect picture = image->frame();
    image->setFrame({picture.minX(), top - 40, picture.width(), picture.height()});
    top -= height + pointGap;
  }
}

void ReadAloudOnboardingViewController::bindOkButton()
{
  const std::weak_ptr<ReadAloudOnboardingViewController> self =
      std::static_pointer_cast<ReadAloudOnboardingViewController>(shared_from_this());
  subscriptions_.push_back(okButton_.get()->pressed().sink(
      self,
      [](ReadAloudOnboardingViewController& page) {
        if (const auto presenter = page.helpAndOnboardingCoordinator.lock())
          presenter->dismissOnboardingAndFocusMenu();
      }));
}
