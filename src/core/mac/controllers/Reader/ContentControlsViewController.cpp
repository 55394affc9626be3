#include "core/mac/controllers/Reader/ContentControlsViewController.h"

#include "core/mac/controllers/Reader/NavBar/CustomSliderCell.h"
#include "core/mac/controllers/Reader/NavBar/ReadingSpeedSliderCell.h"
#include "core/mac/controllers/Reader/ReadAloud/ReadAloudSlider.h"
#include "core/mac/coordinators/Reader/PreferencesCoordinator.h"
#include "core/mac/coordinators/Reader/ReaderCoordinator.h"
#include "core/mac/ui/NSColorFromHex.h"
#include "core/mac/ui/PaletteColors.h"
#include "core/mac/ui/accessibility/Announce.h"
#include "core/mac/ui/boxes/BasicBox.h"
#include "core/mac/ui/buttons/BasicButton.h"
#include "core/mac/ui/buttons/BasicPopupButton.h"
#include "core/mac/ui/buttons/TextStateButton.h"
#include "core/mac/ui/images/NSImageHelpers.h"
#include "core/mac/ui/text/NSAttributedStringMeasuring.h"
#include "core/mac/ui/views/BasicView.h"
#include "core/mac/util/BookState.h"
#include "core/shared/viewmodels/ReaderViewModel.h"
#include "platform/appkit/accessibility/NSAccessibilityConstants.h"
#include "platform/appkit/controls/NSTextField.h"
#include "platform/appkit/graphics/NSColor.h"
#include "platform/appkit/graphics/NSFont.h"
#include "platform/appkit/graphics/NSImage.h"
#include "platform/appkit/views/NSLayoutAnchor.h"
#include "platform/appkit/views/NSLayoutConstraint.h"
#include "platform/appkit/views/NSMenuItem.h"
#include "platform/appkit/views/NSWindow.h"
#include "platform/appkit/views/make.h"
#include "platform/foundation/DispatchQueue.h"
#include "platform/foundation/Localization.h"
#include "platform/foundation/MainThread.h"
#include "platform/foundation/StringFormat.h"
#include "platform/lexivane/viewer/JQBookReaderProtocol.h"
#include "platform/lexivane/viewer/ViewerBookViewController.h"

#include <cmath>
#include <iostream>

namespace {

constexpr const char* fontPopupEventSelector = "fontPopupEvent:";
constexpr const char* sliderChangedSelector = "sliderChanged:";
constexpr const char* followDisplayKey = "followDisplayForBackgroundColor";
constexpr CGFloat panelHeight = 452;
constexpr CGFloat side = 20;

struct FontFaces {
  FontName font;
  const char* title;
  std::vector<const char*> faces;
};

const std::vector<FontFaces>& fontTable()
{
  static const std::vector<FontFaces> table{
      {FontName::nominal, "Default font", {}},
      {FontName::sansSerif, "SansSerif", {"Helvetica", "Avenir-Book"}},
      {FontName::oldStyle, "Old Style", {"Palatino", "Palatino-Roman"}},
      {FontName::modern, "Modern", {"Georgia", "Didot"}},
      {FontName::humanist, "Humanist", {"Arial", "GillSans"}},
      {FontName::monospace, "Monospace", {"Andale Mono", "Courier"}},
      {FontName::openDyslexic, "Open Dyslexic", {"OpenDyslexic-Regular"}},
  };
  return table;
}

// A rectangle given from the panel's top edge.
NSRect fromTop(CGFloat x, CGFloat top, CGFloat width, CGFloat height)
{
  return {x, panelHeight - top - height, width, height};
}

std::shared_ptr<NSTextField> caption(const std::shared_ptr<NSView>& parent, NSRect frame)
{
  auto label = NSTextField::labelWithString("");
  label->setFrame(frame);
  parent->addSubview(label);
  return label;
}

// A box without border or title holding its controls in a plain view.
std::pair<std::shared_ptr<BasicBox>, std::shared_ptr<BasicView>> group(const std::shared_ptr<NSView>& parent,
                                                                        NSRect frame)
{
  auto box = make<BasicBox>(frame);
  box->setTitlePosition(NSTitlePosition::noTitle);
  box->setBoxType(NSBoxType::custom);
  box->setBorderWidth(0);
  box->setContentViewMargins({0, 0});
  auto inside = make<BasicView>(NSRect{0, 0, frame.width(), frame.height()});
  box->setContentView(inside);
  parent->addSubview(box);
  return {box, inside};
}

void setOn(const std::shared_ptr<BasicButton>& button, bool on)
{
  if (button)
    button->setIsOn(on);
}

bool isOn(const std::shared_ptr<BasicButton>& button)
{
  return button && button->state() == NSControlStateValue::on;
}

NSAttributedString attributed(const std::string& text, std::shared_ptr<NSFont> font, std::shared_ptr<NSColor> color)
{
  return NSAttributedString(text, {{NSAttributedString::Key::font, std::move(font)},
                                   {NSAttributedString::Key::foregroundColor, std::move(color)}});
}

} // namespace

ContentControlsViewController::ContentControlsViewController(const NSCoder& coder) : NSViewController(coder)
{
  addAction(fontPopupEventSelector, [this](const std::any& sender) { fontPopupEvent(sender); });
  addAction(sliderChangedSelector, [this](const std::any& sender) { sliderChanged(sender); });
}

ContentControlsViewController::~ContentControlsViewController() = default;

std::weak_ptr<ContentControlsViewController> ContentControlsViewController::weakSelf()
{
  return std::static_pointer_cast<ContentControlsViewController>(shared_from_this());
}

// The scene, from the top: double page, text size with its slider and ticks, the font
// menu, the page colours with the follow-appearance switch, margins beside line
// heights, and the reset link.
void ContentControlsViewController::loadView()
{
  auto root = make<BasicView>(NSRect{0, 0, panelWidth, panelHeight});
  readerViewLabel_ = caption(root, fromTop(side, 14, 200, 16));
  auto doubleImage = make<BasicButton>(fromTop(side, 36, 40, 30));
  doubleImage->setBordered(false);
  doubleImage->setImagePosition(NSCellImagePosition::imageOnly);
  root->addSubview(doubleImage);
  doublePageImageButton_ = doubleImage;
  auto doubleSwitch = make<BasicButton>(fromTop(68, 36, 220, 30));
  doubleSwitch->setBordered(false);
  doubleSwitch->setButtonType(NSButtonType::toggle);
  doubleSwitch->setImagePosition(NSCellImagePosition::imageLeft);
  root->addSubview(doubleSwitch);
  doublePageButton_ = doubleSwitch;

  textSizeLabel_ = caption(root, fromTop(side, 78, 200, 16));
  auto [sizeBox, sizeGroup] = group(root, fromTop(side, 98, panelWidth - 2 * side, 50));
  textSizeRadioGroup_ = sizeBox;
  auto smaller = make<BasicButton>(NSRect{0, 14, 32, 32});
  sizeGroup->addSubview(smaller);
  textSizeSmallerButton_ = smaller;
  auto larger = make<BasicButton>(NSRect{sizeGroup->frame().width() - 32, 14, 32, 32});
  sizeGroup->addSubview(larger);
  textSizeLargerButton_ = larger;
  const CGFloat sliderX = 42;
  const CGFloat sliderWidth = sizeGroup->frame().width() - 2 * sliderX;
  auto slider = make<ReadAloudSlider>(NSRect{sliderX, 16, sliderWidth, 30});
  slider->setTarget(shared_from_this());
  slider->setAction(std::string(sliderChangedSelector));
  sizeGroup->addSubview(slider);
  textSizeSlider_ = slider;
  for (int i = 0; i < 11; ++i) {
    // One tick under each step, 1 to 11 along the slider's range 0.81 to 11.4.
    const CGFloat x = sliderX + 4 + (sliderWidth - 8) * ((i + 1) - 0.81) / (11.4 - 0.81);
    auto tick = make<BasicBox>(NSRect{x - 1, 0, 3, 14});
    sizeGroup->addSubview(tick);
    tickMarkLines_[i] = tick;
  }

  fontLabel_ = caption(root, fromTop(side, 160, 200, 16));
  auto popup = make<BasicPopupButton>(fromTop(side, 180, panelWidth - 2 * side, 26));
  popup->setTarget(shared_from_this());
  popup->setAction(std::string(fontPopupEventSelector));
  root->addSubview(popup);
  fontPopUp_ = popup;

  modeLabel_ = caption(root, fromTop(side, 218, 200, 16));
  auto [modeBox, modeGroup] = group(root, fromTop(side, 238, panelWidth - 2 * side, 36));
  modeRadioGroup_ = modeBox;
  std::array<weak<TextStateButton>*, 4> modes{&modeDefaultButton_, &modeNightButton_, &modeSepiaButton_,
                                              &modeCyanButton_};
  for (std::size_t i = 0; i < modes.size(); ++i) {
    auto button = make<TextStateButton>(NSRect{CGFloat(i) * 80, 1, 74, 34});
    modeGroup->addSubview(button);
    *modes[i] = button;
  }
  auto follow = make<BasicButton>(fromTop(side, 282, panelWidth - 2 * side, 20));
  follow->setBordered(false);
  follow->setButtonType(NSButtonType::toggle);
  follow->setTranslatesAutoresizingMaskIntoConstraints(false);
  root->addSubview(follow);
  useDisplayModeButton_ = follow;
  auto followHeight = follow->heightAnchor().constraintEqualToConstant(20);
  NSLayoutConstraint::activate({
      follow->leadingAnchor().constraintEqualTo(root->leadingAnchor(), side),
      follow->topAnchor().constraintEqualTo(root->topAnchor(), 282),
      follow->widthAnchor().constraintEqualToConstant(panelWidth - 2 * side),
      followHeight,
  });
  useDisplayModeHeightConstraint_ = followHeight;

  marginLabel_ = caption(root, fromTop(side, 326, 150, 16));
  lineHeightLabel_ = caption(root, fromTop(190, 326, 150, 16));
  auto [marginBox, marginGroup] = group(root, fromTop(side, 346, 156, 60));
  marginRadioGroup_ = marginBox;
  auto [lineBox, lineGroup] = group(root, fromTop(190, 346, 156, 60));
  lineHeightRadioGroup_ = lineBox;
  std::array<weak<ImageOnlyStateButton>*, 3> margins{&marginButton1_, &marginButton2_, &marginButton3_};
  std::array<weak<ImageOnlyStateButton>*, 3> lines{&lineHeightButton1_, &lineHeightButton2_, &lineHeightButton3_};
  for (std::size_t i = 0; i < 3; ++i) {
    auto margin = make<ImageOnlyStateButton>(NSRect{CGFloat(i) * 52, 1, 46, 58});
    marginGroup->addSubview(margin);
    *margins[i] = margin;
    auto line = make<ImageOnlyStateButton>(NSRect{CGFloat(i) * 52, 1, 46, 58});
    lineGroup->addSubview(line);
    *lines[i] = line;
  }
  auto reset = make<BasicButton>(fromTop(side, 418, panelWidth - 2 * side, 20));
  reset->setBordered(false);
  root->addSubview(reset);
  resetButton_ = reset;
  theView_ = root;
  setView(root);
}

void ContentControlsViewController::viewDidLoad()
{
  assertMainThread("ContentControlsViewController.viewDidLoad");
  NSViewController::viewDidLoad();
  theView_->setBackgroundColor(paletteDefaultBackground());
  for (const auto& label : {readerViewLabel(), textSizeLabel(), fontLabel(), modeLabel(), marginLabel(),
                            lineHeightLabel()})
    label->setTextColor(paletteLightText());
  const auto smaller = textSizeSmallerButton();
  const auto larger = textSizeLargerButton();
  smaller->setBackgroundColor(fromHex("#FFFFFF"));
  smaller->setupPlainTextButton("A", fromHex("#000000"), NSFont::systemFont(12), fromHex("#FFFFFF"));
  fontPopUp()->setBackgroundColor(paletteDefaultBackground());
  fontPopUp()->setFillColor(paletteBrandPrimary());
  smaller->setBorderColor(paletteDropShadowStyle10Percent());
  larger->setBackgroundColor(fromHex("#FFFFFF"));
  larger->setupPlainTextButton("A", fromHex("#000000"), NSFont::systemFont(22), fromHex("#FFFFFF"));
  larger->setBorderColor(paletteDropShadowStyle10Percent());
  resetButton()->setAttributedTitle(NSAttributedString(NSLocalizedString("Reset to publisher format"),
                                                      {{NSAttributedString::Key::font, NSFont::systemFont(12)},
                                                       {NSAttributedString::Key::foregroundColor, paletteLinkText()},
                                                       {NSAttributedString::Key::underlineStyle, NSUnderlineStyle::single},
                                                       {NSAttributedString::Key::underlineColor, paletteLinkText()}}));
  if (auto cell = std::dynamic_pointer_cast<ReadingSpeedSliderCell>(textSizeSlider()->sliderCell()))
    cell->setColors(paletteThemeColor4A(), paletteSliderEmpty(), paletteThemeColor9A());
  doublePageButton()->setAttributedTitle(
      attributed(NSLocalizedString("Double Page"), NSFont::systemFont(13), paletteLightText()));
  const std::vector<std::pair<std::shared_ptr<NSTextField>, const char*>> captions{
      {readerViewLabel(), "Reader View"}, {textSizeLabel(), "Text Size"},   {fontLabel(), "Font"},
      {modeLabel(), "Page Background"},   {marginLabel(), "Margin"},        {lineHeightLabel(), "Line Height"}};
  for (const auto& [label, text] : captions) {
    label->setFont(NSFont::boldSystemFont(12));
    label->setStringValue(NSLocalizedString(text));
  }
  for (const auto& [button, text] :
       {std::pair{smaller, "Decrease text size"}, std::pair{larger, "Increase text size"}}) {
    button->setCornerRadius(4);
    button->setBorderWidth(0.5);
    button->setToolTip(NSLocalizedString(text));
    button->setAccessibilityLabel(NSLocalizedString(text));
    button->setAccessibilityHelp(std::nullopt);
  }
  resetButton()->setToolTip(String::format("%@ %@", NSLocalizedString("Does something not look right?"),
                                           NSLocalizedString("Reset to publisher format")));
  resetButton()->setAccessibilityLabel(NSLocalizedString("Reset to publisher format"));
  for (const auto& button : {std::static_pointer_cast<BasicButton>(modeDefaultButton()),
                             std::static_pointer_cast<BasicButton>(modeNightButton()),
                             std::static_pointer_cast<BasicButton>(modeSepiaButton()),
                             std::static_pointer_cast<BasicButton>(modeCyanButton())})
    button->setAccessibilityRole(NSAccessibilityRadioButtonRole);
  modeRadioGroup()->setAccessibilityRole(NSAccessibilityRadioGroupRole);
  useDisplayModeButton()->setAccessibilityRole(NSAccessibilityRadioButtonRole);
  marginButton1()->setIsOn(true);
  const std::array<std::pair<std::shared_ptr<ImageOnlyStateButton>, const char*>, 3> marginTexts{
      std::pair{marginButton1(), "Small Margin"}, {marginButton2(), "Medium Margin"}, {marginButton3(), "Large Margin"}};
  for (const auto& [button, text] : marginTexts)
    button->setAccessibilityRole(NSAccessibilityRadioButtonRole);
  marginRadioGroup()->setAccessibilityRole(NSAccessibilityRadioGroupRole);
  for (const auto& [button, text] : marginTexts)
    button->setAccessibilityLabel(NSLocalizedString(text));
  for (const auto& [button, text] : marginTexts)
    button->setToolTip(NSLocalizedString(text));
  lineHeightButton3()->setIsOn(true);
  for (const auto& button : {lineHeightButton3(), lineHeightButton2(), lineHeightButton1()})
    button->setAccessibilityRole(NSAccessibilityRadioButtonRole);
  lineHeightRadioGroup()->setAccessibilityRole(NSAccessibilityRadioGroupRole);
  const std::array<std::pair<std::shared_ptr<ImageOnlyStateButton>, const char*>, 3> lineTexts{
      std::pair{lineHeightButton1(), "Small Line Height"}, {lineHeightButton2(), "Medium Line Height"},
      {lineHeightButton3(), "Large Line Height"}};
  for (const auto& [button, text] : lineTexts) {
    button->setToolTip(NSLocalizedString(text));
    button->setAccessibilityLabel(NSLocalizedString(text));
    button->setAccessibilityHelp(std::nullopt);
  }
  textSizeSlider()->setAccessibilityLabel(NSLocalizedString("Text Size"));
  textSizeSlider()->setToolTip(NSLocalizedString("Text Size"));
  for (int number = 1; number <= 11; ++number) {
    const auto tick = tickMarkLine(number);
    tick->setBorderColor(paletteUnselectedButton());
    tick->setBoxType(NSBoxType::custom);
    tick->setFrameSize({3, 14});
    tick->setAcceptsFirst(false);
  }
  doublePageImageButton()->setImage(NSImage::imageNamed("double page icon"));
  doublePageImageButton()->setAccessibilityRole("");
  doublePageImageButton()->setAcceptsFirst(false);
  doublePageImageButton()->setToolTip(NSLocalizedString("Double Page"));
  doublePageButton()->setToolTip(NSLocalizedString("Double Page"));
  doublePageButton()->setAccessibilitySubrole(NSAccessibilitySwitchSubrole);
  doublePageButton()->setAccessibilityLabel(NSLocalizedString("Double Page"));
  doublePageButton()->setAccessibilityHelp(std::nullopt);
  doublePageButton()->setAlternateImage(NSImage::imageNamed("toggle_on"));
  doublePageButton()->setImage(NSImage::imageNamed("toggle_off"));
  setupButtons();
  bindControls();
}

void ContentControlsViewController::setupButtons()
{
  const auto font = NSFont::systemFont(14, NSFont::Weight::medium);
  const struct {
    std::shared_ptr<TextStateButton> button;
    const char* title;
    const char* text;
    const char* colour;
  } modes[] = {{modeDefaultButton(), "Light", "#000000", "#FFFFFF"},
               {modeNightButton(), "Dark", "#FFFFFF", "#000000"},
               {modeSepiaButton(), "Sepia", "#4C331C", "#E9DCD0"},
               {modeCyanButton(), "Cyan", "#005A75", "#D4E9F1"}};
  for (const auto& mode : modes)
    mode.button->setup(NSLocalizedString(mode.title), fromHex(mode.text), fromHex(mode.colour), font,
                       paletteThemeColor6A(), {74, 34});
  const auto follow = useDisplayModeButton();
  const auto followTitle =
      attributed(NSLocalizedString("Use same as app display settings"), NSFont::systemFont(13), paletteBrighterText());
  follow->setAttributedTitle(followTitle);
  useDisplayModeHeightConstraint()->setConstant(height(followTitle, follow->frame().width() - 20, 0));
  const std::pair<std::shared_ptr<ImageOnlyStateButton>, const char*> images[] = {
      {marginButton1(), "margin3"},           {marginButton2(), "margin2"},           {marginButton3(), "margin1"},
      {lineHeightButton3(), "line_height3"}, {lineHeightButton2(), "line_height2"}, {lineHeightButton1(), "line_height1"}};
  // The tiles stay white in both appearances, so their pictures stay dark.
  for (const auto& [button, image] : images)
    button->setup(tinted(NSImage::imageNamed(image), fromHex("#000000")), fromHex("#FFFFFF"), paletteThemeColor6A(),
                  {46, 58});
  readerViewLabel()->setAccessibilityRole("");
  textSizeLabel()->setAccessibilityRole("");
  fontLabel()->setAccessibilityRole("");
  modeLabel()->setAccessibilityRole("");
  modeLabel()->setToolTip(NSLocalizedString("Page Background Color"));
  marginLabel()->setAccessibilityRole("");
  lineHeightLabel()->setAccessibilityRole("");
  updateFontAccessibility();
  updateModeAccessibility();
  updateMarginAccessibility();
  updateLineHeightAccessibility();
}

void ContentControlsViewController::bindControls()
{
  subscriptions_.clear();
  const auto weak = weakSelf();
  using Self = ContentControlsViewController;
  subscriptions_.push_back(doublePageImageButton()->pressed().sink(weak, [](Self& self) { self.doublePageImagePressed(); }));
  subscriptions_.push_back(doublePageButton()->pressed().sink(weak, [](Self& self) { self.doublePagePressed(); }));
  subscriptions_.push_back(resetButton()->pressed().sink(weak, [](Self& self) { self.resetPressed(); }));
  subscriptions_.push_back(textSizeSmallerButton()->pressed().sink(weak, [](Self& self) { self.textSizeSmallerPressed(); }));
  subscriptions_.push_back(textSizeLargerButton()->pressed().sink(weak, [](Self& self) { self.textSizeLargerPressed(); }));
  subscriptions_.push_back(textSizeSlider()->scrubberValue.publisher().sink(
      weak, [](Self& self, float value) { self.textSizeSliderMoved(value); }));
  subscriptions_.push_back(textSizeSlider()->didEndDragging.sink(weak, [](Self& self) { self.textSizeSliderDragEnded(); }));
  const auto pressInto = [&](const std::shared_ptr<BasicButton>& button, void (Self::*handler)(const std::shared_ptr<BasicButton>&)) {
    subscriptions_.push_back(button->pressed().sink(weak, [handler, button = std::weak_ptr<BasicButton>(button)](Self& self) {
      if (const auto pressed = button.lock())
        (self.*handler)(pressed);
    }));
  };
  for (const auto& button : {std::static_pointer_cast<BasicButton>(modeDefaultButton()),
                             std::static_pointer_cast<BasicButton>(modeNightButton()),
                             std::static_pointer_cast<BasicButton>(modeSepiaButton()),
                             std::static_pointer_cast<BasicButton>(modeCyanButton()), useDisplayModeButton()})
    pressInto(button, &Self::modeButtonPressed);
  for (const auto& button : {marginButton1(), marginButton2(), marginButton3()})
    pressInto(button, &Self::marginButtonPressed);
  for (const auto& button : {lineHeightButton1(), lineHeightButton2(), lineHeightButton3()})
    pressInto(button, &Self::lineHeightButtonPressed);
}

void ContentControlsViewController::viewDidAppear()
{
  NSViewController::viewDidAppear();
  const std::vector<std::pair<std::shared_ptr<NSView>, std::shared_ptr<NSView>>> pairs{
      {textSizeRadioGroup(), textSizeLabel()},     {fontPopUp(), fontLabel()},
      {modeRadioGroup(), modeLabel()},             {marginRadioGroup(), marginLabel()},
      {lineHeightRadioGroup(), lineHeightLabel()}, {doublePageButton(), doublePageImageButton()}};
  for (const auto& [control, other] : pairs) {
    const auto window = control->window();
    if (!window)
      continue;
    const auto inWindow = control->superview()->convertTo(control->frame(), nullptr)
                              .unionWith(other->superview()->convertTo(other->frame(), nullptr));
    control->setAccessibilityFrame(window->convertToScreen(inWindow));
  }
}

void ContentControlsViewController::modeButtonPressed(const std::shared_ptr<BasicButton>& button)
{
  assertMainThread("ContentControlsViewController.modeButtonPressed");
  for (const auto& mode : {std::static_pointer_cast<BasicButton>(modeDefaultButton()),
                           std::static_pointer_cast<BasicButton>(modeNightButton()),
                           std::static_pointer_cast<BasicButton>(modeSepiaButton()),
                           std::static_pointer_cast<BasicButton>(modeCyanButton()), useDisplayModeButton()})
    setOn(mode, mode == button);
  const auto state = bookState_.lock();
  const auto reader = readerCoordinator_.lock();
  if (button == useDisplayModeButton()) {
    if (state)
      state->setBool(true, followDisplayKey);
    if (reader)
      reader->applySystemAppearance();
  } else {
    if (state)
      state->setBool(false, followDisplayKey);
    if (reader)
      reader->ccMode.accept(std::int32_t(button->tag()));
  }
  if (const auto preferences = preferencesCoordinator_.lock())
    preferences->applyContentMode(preferences->currentContentMode());
  updateModeAccessibility();
  if (const auto viewer = lexivaneBookVC_.lock())
    viewer->refreshPlaceholder();
}

void ContentControlsViewController::marginButtonPressed(const std::shared_ptr<BasicButton>& button)
{
  for (const auto& margin : {marginButton3(), marginButton2(), marginButton1()})
    setOn(margin, margin == button);
  ccMargin.accept(isOn(marginButton3()) ? 5.0F : isOn(marginButton2()) ? 2.5F : 1.0F);
  bindMarginIfNeeded();
  updateMarginAccessibility();
}

void ContentControlsViewController::lineHeightButtonPressed(const std::shared_ptr<BasicButton>& button)
{
  for (const auto& line : {lineHeightButton3(), lineHeightButton2(), lineHeightButton1()})
    setOn(line, line == button);
  ccLineHeight.accept(isOn(lineHeightButton3()) ? 2.0F : isOn(lineHeightButton2()) ? 1.5F : 1.0F);
  bindLineHeightIfNeeded();
  updateLineHeightAccessibility();
}

void ContentControlsViewController::fontPopupEvent(const std::any&)
{
  selectedFontPath.accept(fontPopUp()->indexOfSelectedItem());
  bindFontPathIfNeeded();
  updateFontAccessibility();
}

void ContentControlsViewController::sliderChanged(const std::any&) { textSizeSlider()->handleSliderEvent(); }

// MARK: Collaborators and bindings

void ContentControlsViewController::populate(const std::shared_ptr<ReaderViewModel>& readerViewModel,
                                             const std::shared_ptr<ViewerBookViewController>& viewer,
                                             const std::shared_ptr<PreferencesCoordinator>& preferencesCoordinator,
                                             const std::shared_ptr<BookState>& bookState,
                                             const std::shared_ptr<ReaderCoordinator>& readerCoordinator)
{
  assertMainThread("ContentControlsViewController.populate");
  readerViewModel_ = readerViewModel;
  lexivaneBookVC_ = viewer;
  preferencesCoordinator_ = preferencesCoordinator;
  bookState_ = bookState;
  readerCoordinator_ = readerCoordinator;
  disposeBag_ = DisposeBag();
  bindViewModel();
  int first = 1;
  if (readerViewModel) {
    const auto stored = readerViewModel->storedTextSize();
    first = stored <= 0 || stored > maximumTextSize ? defaultTextSize : int(stored);
  }
  textSizeSlider()->configure(
      NSLocalizedString("Text Size"),
      [weak = weakSelf()](double value) {
        const auto self = weak.lock();
        return self ? self->textSizeTooltip(value) : std::string();
      },
      first, 0.81, 11.4, minimumTextSize, maximumTextSize, 25);
  if (!readerViewModel || !readerViewModel->navigationProtocol->isBookReflowable()) {
    doublePageImageButton()->setEnabled(false);
    doublePageButton()->setEnabled(false);
    doublePageButton()->setIsOn(false);
  }
  setupButtons();
  updateControls();
}

void ContentControlsViewController::armBindings()
{
  ccPaginatedNeedBind = ccTextSizeNeedBind = ccMarginNeedBind = ccLineHeightNeedBind = fontPathNeedBind = true;
}

void ContentControlsViewController::bindViewModel()
{
  armBindings();
  const auto reader = readerViewModel_.lock();
  if (!reader)
    return;
  modeDefaultButton()->setTag(0);
  modeNightButton()->setTag(1);
  modeSepiaButton()->setTag(2);
  modeCyanButton()->setTag(3);
  selectedFontPath.accept(reader->storedFont());
  reader->bindResetToDefault(_resetToDefault.asDriver(Driver<void>::empty()));
  updateControls();
  reader->_contentControlsChanged.asDriver()
      .drive(weakSelf(), [](ContentControlsViewController& self) { self.contentControlsDidChange(); })
      .disposed(disposeBag_);
}

void ContentControlsViewController::bindPaginatedIfNeeded()
{
  if (!ccPaginatedNeedBind)
    return;
  ccPaginatedNeedBind = false;
  if (const auto reader = readerViewModel_.lock())
    reader->bindPaginated(ccPaginated.asDriver());
  if (const auto preferences = preferencesCoordinator_.lock())
    preferences->setPaginated(isOn(doublePageButton()));
}

void ContentControlsViewController::bindTextSizeIfNeeded()
{
  if (!ccTextSizeNeedBind)
    return;
  ccTextSizeNeedBind = false;
  if (const auto reader = readerViewModel_.lock())
    reader->bindTextSize(ccTextSize.asDriver());
}

void ContentControlsViewController::bindMarginIfNeeded()
{
  if (!ccMarginNeedBind)
    return;
  ccMarginNeedBind = false;
  if (const auto reader = readerViewModel_.lock())
    reader->bindMargin(ccMargin.asDriver());
}

void ContentControlsViewController::bindLineHeightIfNeeded()
{
  if (!ccLineHeightNeedBind)
    return;
  ccLineHeightNeedBind = false;
  if (const auto reader = readerViewModel_.lock())
    reader->bindLineHeight(ccLineHeight.asDriver());
}

void ContentControlsViewController::bindFontPathIfNeeded()
{
  if (!fontPathNeedBind)
    return;
  fontPathNeedBind = false;
  if (const auto reader = readerViewModel_.lock())
    reader->bindFont(selectedFontPath.asDriver());
}

void ContentControlsViewController::contentControlsDidChange()
{
  updateControls();
  armBindings();
  if (const auto preferences = preferencesCoordinator_.lock())
    preferences->applyContentMode(preferences->currentContentMode());
}

// MARK: Filling the controls

void ContentControlsViewController::updateControls()
{
  const auto reader = readerViewModel_.lock();
  if (!reader)
    return;
  const auto slider = textSizeSlider();
  const auto stored = reader->storedTextSize();
  if (stored == -1) {
    slider->scrubberValue = float(defaultTextSize);
  } else {
    slider->scrubberValue = float(stored);
    setTextSize(int(stored));
  }
  const double value = slider->scrubberValue.value();
  slider->setDoubleValue(applicationIsRightToLeft() ? 12 - value : value);

  // Font menu: the items in `FontName` order, each drawn in its family; the stored index
  // picks the item.
  const auto popup = fontPopUp();
  popup->removeAllItems();
  popup->addItems(reader->fontItems);
  for (long index = 0; index < popup->numberOfItems(); ++index) {
    const auto item = popup->item(index);
    const auto font = index < long(fontTable().size()) ? fontTable()[index].font : FontName::nominal;
    item->setAttributedTitle(NSAttributedString(item->title(), {{NSAttributedString::Key::font, menuFont(font)}}));
  }
  const auto storedFont = reader->storedFont();
  popup->selectItem(storedFont >= 1 && storedFont < popup->numberOfItems() ? long(storedFont) : 0);
  updateFontAccessibility();

  const std::array<std::shared_ptr<TextStateButton>, 4> modes{modeDefaultButton(), modeNightButton(),
                                                              modeSepiaButton(), modeCyanButton()};
  for (const auto& mode : modes)
    mode->setIsOn(false);
  const auto state = bookState_.lock();
  if (state && state->getBool(followDisplayKey, true)) {
    useDisplayModeButton()->setIsOn(true);
  } else {
    useDisplayModeButton()->setIsOn(false);
    const auto mode = reader->storedContentMode();
    if (mode && *mode >= 0 && *mode <= 3)
      modes[std::size_t(*mode)]->setIsOn(true);
    else
      std::cout << "shouldn't happen" << std::endl;
  }
  updateModeAccessibility();

  doublePageButton()->setIsOn(reader->storedPaginated().value_or(false));

  for (const auto& margin : {marginButton3(), marginButton2(), marginButton1()})
    margin->setIsOn(false);
  const std::array<std::pair<float, std::shared_ptr<ImageOnlyStateButton>>, 3> margins{
      std::pair{1.0F, marginButton1()}, {2.5F, marginButton2()}, {5.0F, marginButton3()}};
  if (const auto margin = reader->storedMargin())
    for (const auto& [value, button] : margins)
      if (float(*margin) == value) {
        ccMargin.accept(value);
        button->setIsOn(true);
      }
  updateMarginAccessibility();

  for (const auto& line : {lineHeightButton3(), lineHeightButton2(), lineHeightButton1()})
    line->setIsOn(false);
  const std::array<std::pair<float, std::shared_ptr<ImageOnlyStateButton>>, 3> lines{
      std::pair{1.0F, lineHeightButton1()}, {1.5F, lineHeightButton2()}, {2.0F, lineHeightButton3()}};
  if (const auto line = reader->storedLineHeight())
    for (const auto& [value, button] : lines)
      if (float(*line) == value) {
        ccLineHeight.accept(value);
        button->setIsOn(true);
      }
  updateLineHeightAccessibility();
}

// MARK: Double page and text size

void ContentControlsViewController::setDoublePage(bool on, bool announce)
{
  doublePageButton()->setIsOn(on);
  if (announce)
    ::announce(NSLocalizedString(on ? "on" : "off"));
  ccPaginated.accept(on);
  bindPaginatedIfNeeded();
}

void ContentControlsViewController::doublePagePressed() { setDoublePage(isOn(doublePageButton()), true); }

void ContentControlsViewController::doublePageImagePressed() { setDoublePage(!isOn(doublePageButton()), true); }

void ContentControlsViewController::toggleDoublePage()
{
  if (const auto reader = readerViewModel_.lock())
    setDoublePage(!reader->storedPaginated().value_or(false), false);
}

void ContentControlsViewController::setTextSize(int step)
{
  ccTextSize.accept(step);
  bindTextSizeIfNeeded();
  textSizeSmallerButton()->setEnabled(step > minimumTextSize);
  textSizeLargerButton()->setEnabled(step < maximumTextSize);
}

int ContentControlsViewController::currentTextSize() const
{
  const auto reader = readerViewModel_.lock();
  const auto stored = reader ? reader->storedTextSize() : -1;
  return stored == -1 ? defaultTextSize : int(stored);
}

void ContentControlsViewController::textSizeSmallerPressed()
{
  if (!readerViewModel_.lock())
    return;
  const int step = currentTextSize();
  if (step <= minimumTextSize)
    return;
  textSizeSlider()->setSliderValue(step - 1);
  setTextSize(step - 1);
}

void ContentControlsViewController::textSizeLargerPressed()
{
  if (!readerViewModel_.lock())
    return;
  const int step = currentTextSize();
  if (step >= maximumTextSize)
    return;
  textSizeSlider()->setSliderValue(step + 1);
  setTextSize(step + 1);
}

void ContentControlsViewController::textSizeSliderMoved(float value) { setTextSize(textSizeStep(value)); }

void ContentControlsViewController::textSizeSliderDragEnded()
{
  const auto slider = textSizeSlider();
  slider->setSliderValue(std::round(double(slider->scrubberValue.value())));
}

int ContentControlsViewController::textSizeStep(double value)
{
  if (value < 1.5)
    return minimumTextSize;
  if (value >= topStepThreshold)
    return maximumTextSize;
  return int(std::round(value));
}

std::string ContentControlsViewController::textSizeTooltip(double value) const
{
  int step = textSizeStep(value);
  if (applicationIsRightToLeft())
    step = 12 - step;
  if (step >= minimumTextSize && step <= maximumTextSize)
    return speedAsString[std::size_t(step - 1)];
  return "1.0x";
}

void ContentControlsViewController::resetPressed()
{
  if (const auto state = bookState_.lock())
    state->setBool(false, followDisplayKey);
  useDisplayModeButton()->setIsOn(false);
  _resetToDefault.onNext();
  DispatchQueue::main().asyncAfter(resetAnnouncementDelay,
                                   [] { announce(NSLocalizedString("Reset to publisher format")); });
}

// MARK: Fonts

FontName ContentControlsViewController::fontName(const std::string& title)
{
  for (const auto& entry : fontTable())
    if (title == entry.title)
      return entry.font;
  return FontName::nominal;
}

std::shared_ptr<NSFont> ContentControlsViewController::menuFont(FontName font)
{
  for (const auto& entry : fontTable())
    if (entry.font == font)
      for (const auto* face : entry.faces)
        if (auto found = NSFont::fontWithName(face, 14))
          return found;
  return NSFont::systemFont(14);
}

std::string ContentControlsViewController::fontTitle(std::int64_t index)
{
  if (index >= 1 && index < std::int64_t(fontTable().size()))
    return fontTable()[std::size_t(index)].title;
  return "Default font";
}

// MARK: Spoken states

void ContentControlsViewController::updateFontAccessibility()
{
  const auto popup = fontPopUp();
  const auto title = popup->titleOfSelectedItem();
  if (!title)
    return;
  popup->setToolTip(String::format(NSLocalizedString("Font %@ selected"), *title));
  popup->setAccessibilityTitle(NSLocalizedString("Selected font"));
  const auto selected = popup->selectedItem();
  for (const auto& item : popup->itemArray())
    item->setAccessibilityLabel(
        String::format(item == selected ? "Font %@ selected" : "Font %@ not selected", item->title()));
}

void ContentControlsViewController::updateGroupAccessibility(
    const std::string& groupName, const std::vector<std::pair<std::shared_ptr<BasicButton>, std::string>>& buttons,
    const std::shared_ptr<NSBox>& group, bool labelsFromTooltips)
{
  auto groupText = String::format(NSLocalizedString("%@, nothing selected"), groupName);
  for (const auto& [button, name] : buttons) {
    if (isOn(button)) {
      const auto tooltip = String::format(NSLocalizedString("%@, selected"), name);
      button->setToolTip(tooltip);
      button->setAccessibilityLabel(labelsFromTooltips ? tooltip : name);
      groupText = String::format("%@, %@", groupName, tooltip);
    } else {
      const auto tooltip = String::format(NSLocalizedString("%@, not selected"), name);
      button->setToolTip(tooltip);
      button->setAccessibilityLabel(tooltip);
    }
  }
  for (const auto& [button, name] : buttons)
    button->setAccessibilityHelp(std::nullopt);
  group->setAccessibilityLabel(groupText);
}

void ContentControlsViewController::updateModeAccessibility()
{
  updateGroupAccessibility(
      NSLocalizedString("Page Color Mode"),
      {{modeDefaultButton(), NSLocalizedString("Day Page Color Mode")},
       {modeNightButton(), NSLocalizedString("Night Page Color Mode")},
       {modeSepiaButton(), NSLocalizedString("Sepia Page Color Mode")},
       {modeCyanButton(), NSLocalizedString("Cyan Page Color Mode")},
       {useDisplayModeButton(), NSLocalizedString("Use same as app display settings")}},
      modeRadioGroup(), false);
}

void ContentControlsViewController::updateMarginAccessibility()
{
  updateGroupAccessibility(NSLocalizedString("Margin"),
                           {{marginButton1(), NSLocalizedString("Small Margin")},
                            {marginButton2(), NSLocalizedString("Medium Margin")},
                            {marginButton3(), NSLocalizedString("Large Margin")}},
                           marginRadioGroup(), true);
}

void ContentControlsViewController::updateLineHeightAccessibility()
{
  updateGroupAccessibility(NSLocalizedString("Line Height"),
                           {{lineHeightButton1(), NSLocalizedString("Small Line Height")},
                            {lineHeightButton2(), NSLocalizedString("Medium Line Height")},
                            {lineHeightButton3(), NSLocalizedString("Large Line Height")}},
                           lineHeightRadioGroup(), true);
}
