#include "core/mac/controllers/Reader/ReadAloud/SpeedViewController.h"

#include "core/mac/controllers/Reader/NavBar/ReadingSpeedSliderCell.h"
#include "core/mac/controllers/Reader/ReadAloud/ReadAloudSlider.h"
#include "core/mac/controllers/Reader/ReadAloud/TTSControlViewController.h"
#include "core/mac/ui/NSColorFromHex.h"
#include "core/mac/ui/PaletteColors.h"
#include "core/mac/ui/StandardFonts.h"
#include "core/mac/ui/boxes/BasicBox.h"
#include "core/mac/ui/images/BasicImageView.h"
#include "core/mac/ui/images/NSImageHelpers.h"
#include "core/mac/ui/text/BasicTextField.h"
#include "core/mac/ui/text/NSAttributedStringMeasuring.h"
#include "core/mac/ui/text/StyledText.h"
#include "core/mac/ui/views/BasicView.h"
#include "core/shared/viewmodels/ReadAloudViewModel.h"
#include "core/shared/viewmodels/ReaderViewModel.h"
#include "platform/appkit/graphics/NSBezierPath.h"
#include "platform/appkit/graphics/NSColor.h"
#include "platform/appkit/graphics/NSFont.h"
#include "platform/appkit/graphics/NSImage.h"
#include "platform/appkit/text/NSAttributedString.h"
#include "platform/appkit/views/NSLayoutAnchor.h"
#include "platform/appkit/views/NSLayoutConstraint.h"
#include "platform/appkit/views/make.h"
#include "platform/foundation/Localization.h"
#include "platform/foundation/MainThread.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr const char* sliderChangedSelector = "sliderChanged:";
constexpr CGFloat speedIconSide = 24;
constexpr CGFloat sliderY = 150;
constexpr CGFloat sliderHeight = 30;
// The ticks' speeds along the track, and their labels.
constexpr std::array<double, 5> tickSpeeds{0.5, 1.0, 2.0, 3.0, 4.0};
constexpr std::array<const char*, 5> tickTexts{"0.5x", "1x", "2x", "3x", "4x"};

std::shared_ptr<BasicTextField> label(const std::shared_ptr<NSView>& parent, NSRect frame)
{
  auto field = BasicTextField::label(frame);
  parent->addSubview(field);
  return field;
}

} // namespace

SpeedViewController::SpeedViewController(const NSCoder& coder) : NSViewController(coder)
{
  addAction(sliderChangedSelector, [this](const std::any& sender) { sliderChanged(sender); });
}

SpeedViewController::~SpeedViewController() = default;

std::weak_ptr<SpeedViewController> SpeedViewController::weakSelf()
{
  return std::static_pointer_cast<SpeedViewController>(shared_from_this());
}

// The title, the slider with its ticks, tick labels and end labels, a dividing line,
// and the tip with its icon.
void SpeedViewController::loadView()
{
  auto root = make<BasicView>(NSRect{0, 0, pageWidth, pageHeight});
  speedTitleLabel_ = label(root, {speedIconSide, pageHeight - 40, 200, 18});
  const CGFloat sliderWidth = pageWidth - 2 * speedIconSide;
  auto slider = make<ReadAloudSlider>(NSRect{speedIconSide, sliderY - sliderHeight, sliderWidth, sliderHeight});
  slider->setTarget(shared_from_this());
  slider->setAction(std::string(sliderChangedSelector));
  root->addSubview(slider);
  readingSpeedSlider_ = slider;
  for (std::size_t i = 0; i < tickSpeeds.size(); ++i) {
    const CGFloat x =
        speedIconSide + 4 + (sliderWidth - 8) * (tickSpeeds[i] - trackMinimum) / (trackMaximum - trackMinimum);
    auto tick = make<BasicBox>(NSRect{x - 1.5, sliderY - sliderHeight - 16, 3, 14});
    root->addSubview(tick);
    tickMarkLines_[i] = tick;
    auto text = label(root, {x - 20, sliderY - sliderHeight - 34, 40, 16});
    text->setAlignment(NSTextAlignment::center);
    text->setStringValue(tickTexts[i]);
    tickMarkLabels_[i] = text;
  }
  slowerLabel_ = label(root, {speedIconSide, sliderY + 2, 100, 14});
  auto faster = label(root, {pageWidth - speedIconSide - 100, sliderY + 2, 100, 14});
  faster->setAlignment(NSTextAlignment::right);
  fasterLabel_ = faster;
  auto line = make<NSBox>(NSRect{speedIconSide, 78, sliderWidth, 1});
  line->setBoxType(NSBoxType::separator);
  root->addSubview(line);
  dividingLine_ = line;
  auto icon = make<BasicImageView>(NSRect{speedIconSide, 24, 38, 38});
  root->addSubview(icon);
  tipImageView_ = icon;
  auto tip = BasicTextField::label(NSRect{speedIconSide + 48, 24, sliderWidth - 48, 38});
  tip->setTranslatesAutoresizingMaskIntoConstraints(false);
  root->addSubview(tip);
  auto tipHeight = tip->heightAnchor().constraintEqualToConstant(38);
  NSLayoutConstraint::activate({
      tip->leadingAnchor().constraintEqualTo(root->leadingAnchor(), speedIconSide + 48),
      tip->topAnchor().constraintEqualTo(root->topAnchor(), pageHeight - 62),
      tip->widthAnchor().constraintEqualToConstant(sliderWidth - 48),
      tipHeight,
  });
  tipTextField_ = tip;
  tipTextFieldHeightConstraint_ = tipHeight;
  theView_ = root;
  setView(root);
}

void SpeedViewController::viewDidLoad()
{
  assertMainThread("SpeedViewController.viewDidLoad");
  NSViewController::viewDidLoad();
  speedTitleLabel_.get()->setAttributedStringValue(
      styled(NSLocalizedString("Speed"), systemFont13(), paletteLightText()));
  const auto tip = tipTextField_.get();
  tip->setAttributedStringValue(styled(
      NSLocalizedString("Tip: Start read aloud from a specific spot by selecting a word and choosing ‘Read aloud from here’"),
      systemFont13(), paletteBrighterText()));
  const auto slider = readingSpeedSlider_.get();
  if (const auto cell = std::dynamic_pointer_cast<ReadingSpeedSliderCell>(slider->sliderCell()))
    cell->setColors(paletteThemeColor4A(), paletteSliderEmpty(), paletteThemeColor9A());
  slowerLabel_.get()->setAttributedStringValue(
      styled(NSLocalizedString("Slower"), NSFont::systemFont(10), paletteBrighterText()));
  const auto faster = fasterLabel_.get();
  faster->setAttributedStringValue(styled(NSLocalizedString("Faster"), NSFont::systemFont(10), paletteBrighterText()));
  // The styled text brings its own (leading) alignment: the label hugs it, its end at the
  // slider's fast end.
  const NSRect box = faster->frame();
  // The text's own width and the field's padding on both sides.
  const CGFloat width = std::min(box.width(), std::ceil(faster->attributedStringValue().size().width) + 6);
  faster->setFrame({box.maxX() - width, box.minY(), width, box.height()});
  slider->setToolTip(NSLocalizedString("speech_rate_slider_label"));
  slider->setAccessibilityLabel(NSLocalizedString("speech_rate_slider_label"));
  slider->setAccessibilityHelp(std::nullopt);
  // The tip is never shorter than its icon.
  const auto icon = tipImageView_.get();
  const CGFloat textHeight = height(tip->attributedStringValue(), tip->frame().width(), 0);
  tipTextFieldHeightConstraint_.get()->setConstant(std::max(textHeight, icon->frame().height()));
  for (const auto& tick : tickMarkLines_)
    styleTickMark(tick.get());
  icon->setImage(makeTipImage());
  icon->setAccessibilityRole("");
}

void SpeedViewController::styleTickMark(const std::shared_ptr<BasicBox>& tick)
{
  tick->setBorderColor(paletteUnselectedButton());
  tick->setBoxType(NSBoxType::custom);
  tick->setFrame({tick->frame().origin, {3, 14}});
  tick->setAcceptsFirst(false);
}

std::shared_ptr<NSImage> SpeedViewController::makeTipImage()
{
  auto image = std::make_shared<NSImage>(NSSize{38, 38});
  image->lockFocus();
  fromHex("#FFFFFF")->setFill();
  NSBezierPath::bezierPathWithOvalInRect({3, 3, 32, 32}).fill();
  if (const auto tip = NSImage::imageNamed("study_tip"))
    tinted(tip, paletteBrandPrimary())->draw(NSRect{5, 5, 28, 28});
  image->unlockFocus();
  return image;
}

void SpeedViewController::sliderChanged(const std::any&)
{
  if (const auto slider = readingSpeedSlider_.get())
    slider->handleSliderEvent();
}

void SpeedViewController::populate(const std::shared_ptr<ReaderViewModel>& readerViewModel)
{
  assertMainThread("SpeedViewController.populate");
  readerViewModel_ = readerViewModel;
  bindReadingSpeed();
  if (!readerViewModel)
    return;
  readingSpeedSlider_.get()->configure(
      NSLocalizedString("speech_rate_slider_label"),
      [](double position) { return TTSControlViewController::speedTitle(position, true); },
      readerViewModel->readAloudViewModel()->readingSpeed.value(), trackMinimum, trackMaximum, slowest, fastest, 0);
}

void SpeedViewController::bindReadingSpeed()
{
  subscriptions_.clear();
  const auto reader = readerViewModel_.lock();
  if (!reader)
    return;
  const auto readAloud = reader->readAloudViewModel();
  const auto slider = readingSpeedSlider_.get();
  slider->scrubberValue = static_cast<float>(readAloud->readingSpeed.value());
  subscriptions_.push_back(slider->scrubberValue.publisher().sink(weakSelf(), [](SpeedViewController& page, float value) {
    if (const auto reader = page.readerViewModel_.lock())
      reader->readAloudViewModel()->readingSpeed = CGFloat(value);
  }));
  subscriptions_.push_back(readAloud->readingSpeed.publisher().sink(weakSelf(), [](SpeedViewController& page,
                                                                                   CGFloat speed) {
    if (const auto slider = page.readingSpeedSlider_.get())
      slider->setSliderValue(speed);
  }));
}
