#include "core/mac/controllers/Reader/ReaderOptionsViewController.h"

#include "core/mac/controllers/Reader/NavBar/CustomSliderCell.h"
#include "core/shared/viewmodels/ReaderPreferencesTab.h"
#include "core/mac/coordinators/Reader/PreferencesCoordinator.h"
#include "core/mac/ui/PaletteColors.h"
#include "core/mac/ui/accessibility/Announce.h"
#include "core/mac/ui/boxes/BasicBox.h"
#include "core/mac/ui/buttons/BasicButton.h"
#include "core/mac/ui/images/BasicImageView.h"
#include "core/mac/ui/images/NSImageHelpers.h"
#include "core/mac/ui/text/BasicTextField.h"
#include "core/mac/ui/text/StyledText.h"
#include "core/mac/ui/views/BasicView.h"
#include "core/shared/viewmodels/ReaderViewModel.h"
#include "platform/appkit/accessibility/NSAccessibilityConstants.h"
#include "platform/appkit/controls/NSSlider.h"
#include "platform/appkit/controls/NSTextField.h"
#include "platform/appkit/graphics/NSFont.h"
#include "platform/appkit/graphics/NSFontManager.h"
#include "platform/appkit/graphics/NSImage.h"
#include "platform/appkit/text/NSAttributedString.h"
#include "platform/appkit/text/NSParagraphStyle.h"
#include "platform/appkit/views/NSLayoutAnchor.h"
#include "platform/appkit/views/NSLayoutConstraint.h"
#include "platform/appkit/views/NSWindow.h"
#include "platform/appkit/views/make.h"
#include "platform/foundation/DispatchQueue.h"
#include "platform/foundation/Localization.h"
#include "platform/foundation/MainThread.h"
#include "platform/foundation/StringFormat.h"
#include "platform/lexivane/books/Book.h"
#include "platform/lexivane/viewer/JQBookReaderProtocol.h"
#include "platform/lexivane/viewer/ViewerBookViewController.h"

namespace {

constexpr const char* pageZoomSliderSelector = "pageZoomSliderAction:";
constexpr const char* fontSizeSliderSelector = "fontSizeSliderAction:";
constexpr CGFloat initialHeight = 420;
constexpr CGFloat noteHeight = 44;

// A text field that only shows its text.
template <class Field> void makeLabel(Field& field)
{
  field.setEditable(false);
  field.setSelectable(false);
  field.setBordered(false);
  field.setBezeled(false);
  field.setDrawsBackground(false);
}

// The sender of an action when it is a slider.
std::shared_ptr<NSSlider> sliderOf(const std::any& sender)
{
  if (const auto object = std::any_cast<std::shared_ptr<NSObject>>(&sender))
    return std::dynamic_pointer_cast<NSSlider>(*object);
  if (const auto slider = std::any_cast<std::shared_ptr<NSSlider>>(&sender))
    return *slider;
  return nullptr;
}

bool isPdf(const ViewerBookViewController& viewer)
{
  const auto book = viewer.book();
  return book && book->contentKind() == JQContentKindEnum::pdf;
}

} // namespace

ReaderOptionsViewController::ReaderOptionsViewController(const NSCoder& coder)
    : NSViewController(coder), checkmarkImage_(tinted(NSImage::imageNamed("blue checkmark"), paletteBrandPrimary()))
{
  addAction(pageZoomSliderSelector, [this](const std::any& sender) { pageZoomSliderAction(sender); });
  addAction(fontSizeSliderSelector, [this](const std::any& sender) { fontSizeSliderAction(sender); });
}

ReaderOptionsViewController::~ReaderOptionsViewController() = default;

std::weak_ptr<ReaderOptionsViewController> ReaderOptionsViewController::weakSelf()
{
  return std::static_pointer_cast<ReaderOptionsViewController>(shared_from_this());
}

// The scene. Every row hangs from the panel's top edge, so the layout constants are
// offsets from the top; the note keeps to the bottom edge.
void ReaderOptionsViewController::loadView()
{
  auto root = make<BasicView>(NSRect{0, 0, panelWidth, initialHeight});
  std::vector<std::shared_ptr<NSLayoutConstraint>> constraints;
  const auto add = [&](const std::shared_ptr<NSView>& view, const std::shared_ptr<NSLayoutConstraint>& top,
                       CGFloat leading, CGFloat width, CGFloat height) {
    view->setTranslatesAutoresizingMaskIntoConstraints(false);
    root->addSubview(view);
    constraints.push_back(top);
    constraints.push_back(view->leadingAnchor().constraintEqualTo(root->leadingAnchor(), leading));
    constraints.push_back(view->widthAnchor().constraintEqualToConstant(width));
    if (height > 0)
      constraints.push_back(view->heightAnchor().constraintEqualToConstant(height));
  };
  const auto fromTop = [&](const std::shared_ptr<NSView>& view, CGFloat top) {
    return view->topAnchor().constraintEqualTo(root->topAnchor(), top);
  };
  const auto button = [](const std::string& selector = {}) {
    auto made = make<BasicButton>(NSRect{0, 0, 100, 22});
    made->setBordered(false);
    (void)selector;
    return made;
  };

  auto box = make<BasicBox>(NSRect{16, 0, panelWidth - 32, 150});
  box->setTitlePosition(NSTitlePosition::noTitle);
  box->setBoxType(NSBoxType::custom);
  box->setBorderWidth(0);
  add(box, fromTop(box, 0), 16, panelWidth - 32, 0);
  auto boxHeight = box->heightAnchor().constraintEqualToConstant(162);
  constraints.push_back(boxHeight);
  auto zoom = make<BasicTextField>(NSRect{0, 0, 80, 18});
  makeLabel(*zoom);
  add(zoom, fromTop(zoom, 14), 28, 80, 18);
  auto fitWidth = button();
  add(fitWidth, fromTop(fitWidth, 12), 120, 200, 24);
  auto fitHeight = button();
  auto fitHeightTop = fromTop(fitHeight, 40);
  add(fitHeight, fitHeightTop, 120, 200, 24);
  auto zoomTo = button();
  auto zoomTop = fromTop(zoomTo, 66);
  add(zoomTo, zoomTop, 120, 200, 24);
  auto zoomSlider = make<NSSlider>(NSRect{0, 0, 200, 24});
  zoomSlider->setCell(std::make_shared<CustomSliderCell>());
  zoomSlider->setTarget(shared_from_this());
  zoomSlider->setAction(std::string(pageZoomSliderSelector));
  add(zoomSlider, zoomSlider->topAnchor().constraintEqualTo(zoomTo->bottomAnchor(), 8), 120, 200, 24);
  auto minText = NSTextField::labelWithString("");
  add(minText, minText->topAnchor().constraintEqualTo(zoomSlider->bottomAnchor(), 2), 120, 60, 16);
  auto maxText = NSTextField::labelWithString("");
  maxText->setAlignment(NSTextAlignment::right);
  add(maxText, maxText->topAnchor().constraintEqualTo(zoomSlider->bottomAnchor(), 2), 260, 60, 16);

  auto sizeView = make<BasicView>(NSRect{0, 0, panelWidth - 32, 60});
  auto sizeTop = fromTop(sizeView, 172);
  add(sizeView, sizeTop, 16, panelWidth - 32, 60);
  auto sizeLabel = NSTextField::labelWithString("");
  sizeLabel->setFrame({12, 38, 200, 18});
  sizeView->addSubview(sizeLabel);
  auto smaller = button();
  smaller->setFrame({12, 4, 28, 28});
  sizeView->addSubview(smaller);
  auto sizeSlider = make<NSSlider>(NSRect{48, 6, panelWidth - 32 - 96, 24});
  sizeSlider->setCell(std::make_shared<CustomSliderCell>());
  sizeSlider->setTarget(shared_from_this());
  sizeSlider->setAction(std::string(fontSizeSliderSelector));
  sizeView->addSubview(sizeSlider);
  auto larger = button();
  larger->setFrame({panelWidth - 32 - 40, 4, 28, 28});
  sizeView->addSubview(larger);

  auto divider = make<BasicBox>(NSRect{0, 0, panelWidth - 32, 1});
  divider->setBoxType(NSBoxType::separator);
  auto dividerTop = fromTop(divider, 242);
  add(divider, dividerTop, 16, panelWidth - 32, 1);
  auto readerLabel = make<BasicTextField>(NSRect{0, 0, 200, 18});
  makeLabel(*readerLabel);
  add(readerLabel, readerLabel->topAnchor().constraintEqualTo(divider->bottomAnchor(), 12), 28, 200, 18);
  auto scrolling = button();
  add(scrolling, scrolling->topAnchor().constraintEqualTo(readerLabel->bottomAnchor(), 12), 28, 140, 24);
  auto paginated = button();
  add(paginated, paginated->topAnchor().constraintEqualTo(readerLabel->bottomAnchor(), 12), 180, 140, 24);
  auto pageDivider = make<BasicBox>(NSRect{0, 0, panelWidth - 32, 1});
  pageDivider->setBoxType(NSBoxType::separator);
  auto pageDividerTop = pageDivider->topAnchor().constraintEqualTo(readerLabel->bottomAnchor(), 71);
  add(pageDivider, pageDividerTop, 16, panelWidth - 32, 1);
  auto singleImage = button();
  add(singleImage, singleImage->topAnchor().constraintEqualTo(pageDivider->bottomAnchor(), 12), 28, 32, 32);
  auto single = button();
  add(single, single->topAnchor().constraintEqualTo(pageDivider->bottomAnchor(), 16), 64, 110, 24);
  auto doubleImage = button();
  add(doubleImage, doubleImage->topAnchor().constraintEqualTo(pageDivider->bottomAnchor(), 12), 180, 32, 32);
  auto doublePage = button();
  add(doublePage, doublePage->topAnchor().constraintEqualTo(pageDivider->bottomAnchor(), 16), 216, 110, 24);

  auto note = make<BasicView>(NSRect{0, 0, panelWidth, noteHeight});
  note->setTranslatesAutoresizingMaskIntoConstraints(false);
  root->addSubview(note);
  constraints.push_back(note->leadingAnchor().constraintEqualTo(root->leadingAnchor()));
  constraints.push_back(note->trailingAnchor().constraintEqualTo(root->trailingAnchor()));
  constraints.push_back(note->bottomAnchor().constraintEqualTo(root->bottomAnchor(), -8));
  constraints.push_back(note->heightAnchor().constraintEqualToConstant(noteHeight));
  auto noteImage = make<BasicImageView>(NSRect{16, 12, 20, 20});
  note->addSubview(noteImage);
  auto noteText = make<BasicTextField>(NSRect{44, 4, panelWidth - 60, 36});
  makeLabel(*noteText);
  noteText->setMaximumNumberOfLines(2);
  note->addSubview(noteText);
  NSLayoutConstraint::activate(constraints);

  theView_ = root;
  setView(root);
  pageViewBox_ = box;
  pageViewBoxHeightConstraint_ = boxHeight;
  zoomLabel_ = zoom;
  fitWidthButton_ = fitWidth;
  fitHeightTopConstraint_ = fitHeightTop;
  fitHeightButton_ = fitHeight;
  pageZoomTopConstraint_ = zoomTop;
  zoomButton_ = zoomTo;
  pageZoomSlider_ = zoomSlider;
  minLabel_ = minText;
  maxLabel_ = maxText;
  textSizeTopConstraint_ = sizeTop;
  textSizeLabel_ = sizeLabel;
  fontSizeSmallerButton_ = smaller;
  fontSizeLargerButton_ = larger;
  fontSizeSlider_ = sizeSlider;
  textSizeView_ = sizeView;
  readerViewDividerLine_ = divider;
  readerViewDividerLineTopConstraint_ = dividerTop;
  readerViewLabel_ = readerLabel;
  scrollingButton_ = scrolling;
  paginatedButton_ = paginated;
  paginatedDividerLine_ = pageDivider;
  paginatedDividerLineTopConstraint_ = pageDividerTop;
  singlePageImageButton_ = singleImage;
  singlePageButton_ = single;
  doublePageImageButton_ = doubleImage;
  doublePageButton_ = doublePage;
  notAvailableView_ = note;
  notAvailableImageView_ = noteImage;
  notAvailableTextField_ = noteText;
}

void ReaderOptionsViewController::viewDidLoad()
{
  assertMainThread("ReaderOptionsViewController.viewDidLoad");
  NSViewController::viewDidLoad();
  const auto plain = NSFont::systemFont(13);
  const auto bold = NSFont::boldSystemFont(13);
  const auto choice = [&](const std::shared_ptr<BasicButton>& button, const char* title, const char* tooltip,
                          std::shared_ptr<NSColor> colour) {
    button->setAttributedTitle(styled(NSLocalizedString(title), plain, std::move(colour)));
    button->setToolTip(NSLocalizedString(tooltip));
  };
  choice(fitWidthButton(), "Fit Width", "Set page size to fit width", paletteBrighterText());
  choice(fitHeightButton(), "Fit Height", "Set page size to fit height", paletteBrighterText());
  choice(zoomButton(), "Zoom to:", "Zoom the page size", paletteBrighterText());
  for (const auto& [slider, text] : {std::pair{pageZoomSlider(), "Adjust page size"},
                                     std::pair{fontSizeSlider(), "Adjust text size"}}) {
    slider->setToolTip(NSLocalizedString(text));
    slider->setAccessibilityLabel(NSLocalizedString(text));
    slider->setAccessibilityHelp(std::nullopt);
    if (auto cell = std::dynamic_pointer_cast<CustomSliderCell>(slider->sliderCell()))
      cell->setColors(paletteThemeColor6A(), paletteSliderEmpty());
  }
  for (const auto& [button, text] : {std::pair{fontSizeSmallerButton(), "Decrease text size"},
                                     std::pair{fontSizeLargerButton(), "Increase text size"}}) {
    button->setToolTip(NSLocalizedString(text));
    button->setAccessibilityLabel(NSLocalizedString(text));
    button->setAccessibilityHelp(std::nullopt);
  }
  fontSizeSmallerButton()->setAttributedTitle(styled("A", NSFont::systemFont(12), paletteBrighterText()));
  fontSizeLargerButton()->setAttributedTitle(styled("A", NSFont::systemFont(20), paletteBrighterText()));
  for (const auto& [label, text] : {std::pair{zoomLabel(), "Zoom"}, std::pair{readerViewLabel(), "Reader View"}}) {
    label->setAttributedStringValue(styled(NSLocalizedString(text), bold, paletteBrightText()));
    label->setAccessibilityRole(NSLocalizedString("heading level 1"));
    label->setAccessibilityLabel(NSLocalizedString(text));
    label->setAcceptsFirst(false);
  }
  textSizeLabel()->setAttributedStringValue(styled(NSLocalizedString("Text Size"), plain, paletteBrighterText()));
  textSizeLabel()->setAccessibilityRole("");
  const auto scrollingText = NSLocalizedString("Continuous Scroll allows scrolling to next chapter, rather than using buttons");
  choice(scrollingButton(), "Scrolling", "Continuous Scroll allows scrolling to next chapter, rather than using buttons",
         paletteLightText());
  scrollingButton()->setAccessibilityLabel(scrollingText);
  choice(paginatedButton(), "Paginated", "Paginated", paletteLightText());
  paginatedButton()->setAccessibilityLabel(NSLocalizedString("Paginated"));
  paginatedButton()->setAccessibilityHelp(std::nullopt);
  for (const auto& [icon, image, text] : {std::tuple{singlePageImageButton(), "single page icon", "Single Page"},
                                          std::tuple{doublePageImageButton(), "double page icon", "Double Page"}}) {
    icon->setImagePosition(NSCellImagePosition::imageOnly);
    icon->setImage(NSImage::imageNamed(image));
    icon->setToolTip(NSLocalizedString(text));
    icon->setAccessibilityRole("");
    icon->setAcceptsFirst(false);
  }
  for (const auto& [page, text] : {std::pair{singlePageButton(), "Single Page"},
                                   std::pair{doublePageButton(), "Double Page"}}) {
    choice(page, text, text, paletteLightText());
    page->setAccessibilitySubrole(NSAccessibilitySwitchSubrole);
    page->setAccessibilityLabel(NSLocalizedString(text));
    page->setAccessibilityHelp(std::nullopt);
    page->setAlternateImage(nullptr);
    page->setImage(checkmarkImage_);
    page->setImagePosition(NSCellImagePosition::imageLeft);
  }
  minLabel()->setAttributedStringValue(styled(NSLocalizedString("min"), plain, paletteBrighterText()));
  // "max" keeps to the slider's right end: an attributed value draws by its own alignment.
  auto alignedRight = std::make_shared<NSMutableParagraphStyle>();
  alignedRight->setAlignment(NSTextAlignment::right);
  maxLabel()->setAttributedStringValue(
      NSAttributedString(NSLocalizedString("max"),
                         {{NSAttributedString::Key::font, plain},
                          {NSAttributedString::Key::foregroundColor, paletteBrighterText()},
                          {NSAttributedString::Key::paragraphStyle, std::shared_ptr<NSParagraphStyle>(alignedRight)}}));
  pageViewBox()->setAcceptsFirst(false);
  readerViewDividerLine()->setAcceptsFirst(false);
  paginatedDividerLine()->setAcceptsFirst(false);
  textSizeView()->setAcceptsFirst(false);
  notAvailableView()->setBackgroundColor(paletteNavbarAndButtonsBackground());
  notAvailableView()->setAcceptsFirst(false);
  notAvailableImageView()->setImage(tinted(NSImage::imageNamed("exclamation_circle"), paletteLightText()));
  auto noteFont = NSFontManager::shared().font("Helvetica", NSItalicFontMask, 5, 13);
  notAvailableTextField()->setAttributedStringValue(
      styled(NSLocalizedString("Page background settings are not available for this title"),
             noteFont ? noteFont : NSFont::systemFont(13), paletteBrightText()));
}

void ReaderOptionsViewController::viewDidAppear()
{
  NSViewController::viewDidAppear();
  for (const auto& [text, icon] : {std::pair{singlePageButton(), singlePageImageButton()},
                                   std::pair{doublePageButton(), doublePageImageButton()}}) {
    const auto window = text->window();
    if (!window)
      return;
    const auto inWindow = text->superview()->convertTo(text->frame(), nullptr)
                              .unionWith(icon->superview()->convertTo(icon->frame(), nullptr));
    text->setAccessibilityFrame(window->convertToScreen(inWindow));
  }
}

void ReaderOptionsViewController::setPopupsDelegate(const std::shared_ptr<PopupsProtocol>& delegate)
{
  delegate_ = delegate;
}

void ReaderOptionsViewController::populate(const std::shared_ptr<ViewerBookViewController>& viewer,
                                           const std::shared_ptr<PreferencesCoordinator>& preferencesCoordinator,
                                           const std::shared_ptr<ReaderViewModel>& readerViewModel)
{
  assertMainThread("ReaderOptionsViewController.populate");
  preferencesCoordinator_ = preferencesCoordinator;
  lexivaneBookVC_ = viewer;
  readerViewModel_ = readerViewModel;
  bindControls();
  updateForContentKind();
}

void ReaderOptionsViewController::updateForContentKind()
{
  const auto viewer = lexivaneBookVC_.lock();
  if (!viewer)
    return;
  updateControlStates();
  if (isPdf(*viewer))
    layoutForPDF();
  else
    layoutByCapabilities();
}

void ReaderOptionsViewController::bindControls()
{
  subscriptions_.clear();
  const auto reader = readerViewModel_.lock();
  if (!reader)
    return;
  const auto& viewer = *reader->navigationProtocol;
  const auto sizes = fontSizeSlider();
  sizes->setMinValue(viewer.minTextSize());
  sizes->setMaxValue(viewer.maxTextSize());
  sizes->setDoubleValue(viewer.textSize());
  sizes->setContinuous(true);
  textSizeStep_ = double((viewer.maxTextSize() - viewer.minTextSize()) / 10);
  zoomButton()->setEnabled(viewer.canScale());
  const auto zoom = pageZoomSlider();
  zoom->setMinValue(viewer.minScale());
  zoom->setMaxValue(viewer.maxScale());
  zoom->setDoubleValue(viewer.scale());
  zoom->setContinuous(true);

  const auto weak = weakSelf();
  using Self = ReaderOptionsViewController;
  const auto onPress = [&](const std::shared_ptr<BasicButton>& button, void (*handler)(Self&)) {
    subscriptions_.push_back(button->pressed().sink(weak, handler));
  };
  onPress(fontSizeSmallerButton(), [](Self& self) { self.stepTextSize(-1); });
  onPress(fontSizeLargerButton(), [](Self& self) { self.stepTextSize(1); });
  onPress(scrollingButton(), [](Self& self) {
    if (const auto preferences = self.preferencesCoordinator_.lock())
      preferences->setContinuousScroll(true);
    self.updateForContentKind();
  });
  onPress(paginatedButton(), [](Self& self) {
    if (const auto preferences = self.preferencesCoordinator_.lock())
      preferences->setContinuousScroll(false);
    self.updateForContentKind();
  });
  onPress(singlePageImageButton(), [](Self& self) { self.setSinglePage(true); });
  onPress(singlePageButton(), [](Self& self) { self.setSinglePage(true); });
  onPress(doublePageImageButton(), [](Self& self) { self.setSinglePage(false); });
  onPress(doublePageButton(), [](Self& self) { self.setSinglePage(false); });
  onPress(fitWidthButton(), [](Self& self) {
    if (const auto preferences = self.preferencesCoordinator_.lock())
      preferences->fitToWidth();
    self.fitWidthButton()->setIsOn(true);
    self.fitHeightButton()->setIsOn(false);
    self.zoomButton()->setIsOn(false);
  });
  onPress(fitHeightButton(), [](Self& self) {
    if (const auto preferences = self.preferencesCoordinator_.lock())
      preferences->fitToHeight();
    self.fitWidthButton()->setIsOn(false);
    self.fitHeightButton()->setIsOn(true);
    self.zoomButton()->setIsOn(false);
  });
  onPress(zoomButton(), [](Self& self) {
    if (const auto preferences = self.preferencesCoordinator_.lock())
      preferences->setZoomScale(self.pageZoomSlider()->doubleValue());
    self.fitWidthButton()->setIsOn(false);
    self.fitHeightButton()->setIsOn(false);
    self.zoomButton()->setIsOn(true);
  });
  subscriptions_.push_back(theView_->didChangeEffectiveAppearance().sink(weak, [](Self& self) {
    self.notAvailableImageView()->setImage(tinted(NSImage::imageNamed("exclamation_circle"), paletteLightText()));
  }));
}

void ReaderOptionsViewController::stepTextSize(int direction)
{
  const auto slider = fontSizeSlider();
  slider->setDoubleValue(slider->doubleValue() + direction * textSizeStep_);
  if (const auto preferences = preferencesCoordinator_.lock())
    preferences->changeTextSize(int(slider->doubleValue()));
}

void ReaderOptionsViewController::pageZoomSliderAction(const std::any& sender)
{
  const auto slider = sliderOf(sender);
  if (!slider)
    return;
  zoomButton()->setIsOn(true);
  updateFitAccessibilityLabels();
  if (const auto preferences = preferencesCoordinator_.lock())
    preferences->setZoomScale(slider->doubleValue());
}

void ReaderOptionsViewController::fontSizeSliderAction(const std::any& sender)
{
  const auto slider = sliderOf(sender);
  if (!slider)
    return;
  if (const auto preferences = preferencesCoordinator_.lock())
    preferences->changeTextSize(int(slider->doubleValue()));
}

void ReaderOptionsViewController::updateFitAccessibilityLabels()
{
  for (const auto& [button, title] : {std::pair{fitWidthButton(), "Fit Width"}, std::pair{fitHeightButton(), "Fit Height"},
                                      std::pair{zoomButton(), "Zoom to:"}})
    button->setAccessibilityLabel(String::format(
        NSLocalizedString(button->state() == NSControlStateValue::on ? "%@, selected" : "%@, not selected"),
        NSLocalizedString(title)));
}

void ReaderOptionsViewController::setPageButton(const std::shared_ptr<BasicButton>& button, bool on, bool enabled)
{
  button->setIsOn(on);
  button->setEnabled(enabled);
  button->setImage(on ? checkmarkImage_ : nullptr);
}

void ReaderOptionsViewController::updateControlStates()
{
  const auto reader = readerViewModel_.lock();
  if (!reader)
    return;
  const auto& viewer = *reader->navigationProtocol;
  fitWidthButton()->setIsOn(viewer.isFitToWidth());
  fitWidthButton()->setEnabled(viewer.canFitToWidth());
  fitHeightButton()->setIsOn(viewer.isFitToHeight());
  fitHeightButton()->setEnabled(viewer.canFitToHeight());
  zoomButton()->setIsOn(!viewer.isFitToHeight() && !viewer.isFitToWidth());
  zoomButton()->setEnabled(viewer.canScale());
  const auto zoom = pageZoomSlider();
  zoom->setMinValue(viewer.minScale());
  zoom->setMaxValue(viewer.maxScale());
  zoom->setDoubleValue(viewer.scale());
  zoom->setEnabled(viewer.canScale());
  const bool text = viewer.canResizeText();
  textSizeLabel()->setEnabled(text);
  fontSizeSmallerButton()->setEnabled(text);
  fontSizeLargerButton()->setEnabled(text);
  fontSizeSlider()->setEnabled(text);
  updateFitAccessibilityLabels();

  const auto preferences = preferencesCoordinator_.lock();
  const auto coordinatorReader = preferences ? preferences->readerViewModel() : nullptr;
  const auto forceSinglePage = [&] {
    setPageButton(singlePageButton(), true, false);
    singlePageImageButton()->setEnabled(false);
    setPageButton(doublePageButton(), false, false);
    doublePageImageButton()->setEnabled(false);
  };
  if (coordinatorReader && coordinatorReader->canBookContinuousScroll) {
    scrollingButton()->setEnabled(true);
    if (preferences->isContinuousScrollOn()) {
      scrollingButton()->setIsOn(true);
      paginatedButton()->setIsOn(false);
      forceSinglePage();
      return;
    }
  } else {
    scrollingButton()->setEnabled(false);
  }
  scrollingButton()->setIsOn(false);
  paginatedButton()->setIsOn(true);
  if (preferences && preferences->isFacingPagesOn().has_value()) {
    const bool facing = viewer.preferFacingPages();
    setPageButton(singlePageButton(), !facing, true);
    singlePageImageButton()->setEnabled(true);
    setPageButton(doublePageButton(), facing, true);
    doublePageImageButton()->setEnabled(true);
  } else {
    forceSinglePage();
  }
}

void ReaderOptionsViewController::setSinglePage(bool singlePage)
{
  singlePageButton()->setIsOn(singlePage);
  doublePageButton()->setIsOn(!singlePage);
  announce(NSLocalizedString(singlePage ? "on" : "off"));
  if (const auto reader = readerViewModel_.lock())
    reader->setFacingPages(!singlePage);
  updateForContentKind();
  const auto viewer = lexivaneBookVC_.lock();
  if (!viewer || isPdf(*viewer))
    return;
  if (delegate_)
    delegate_->dismissPopup();
  // The panel stays alive until the popup has opened again.
  DispatchQueue::main().asyncAfter(reopenDelay, [self = std::static_pointer_cast<ReaderOptionsViewController>(
                                                     shared_from_this())] {
    if (const auto preferences = self->preferencesCoordinator_.lock())
      preferences->showReaderPreferences(ReaderPreferencesTab::display);
  });
}

void ReaderOptionsViewController::showReaderViewGroup(bool withScrolling)
{
  paginatedDividerLineTopConstraint()->setConstant(withScrolling ? 71 : -3);
  readerViewLabel()->setHidden(false);
  readerViewLabel()->setAccessibilityRole(NSLocalizedString("heading level 1"));
  readerViewLabel()->setAccessibilityLabel(readerViewLabel()->stringValue());
  for (const auto& view : {scrollingButton(), paginatedButton()})
    view->setHidden(!withScrolling);
  paginatedDividerLine()->setHidden(!withScrolling);
  for (const auto& view : {singlePageImageButton(), singlePageButton(), doublePageImageButton(), doublePageButton()})
    view->setHidden(false);
}

void ReaderOptionsViewController::layoutByCapabilities()
{
  const auto reader = readerViewModel_.lock();
  if (!reader)
    return;
  const auto& viewer = *reader->navigationProtocol;
  const bool fitWidth = viewer.canFitToWidth();
  const bool fitHeight = viewer.canFitToHeight();
  const bool scale = viewer.canScale();
  const bool text = viewer.canResizeText();
  fitWidthButton()->setHidden(!fitWidth);
  CGFloat y = fitWidth ? 40 : 12;
  fitHeightButton()->setHidden(!fitHeight);
  if (fitHeight) {
    fitHeightTopConstraint()->setConstant(y);
    y += 26;
  }
  for (const auto& view : std::initializer_list<std::shared_ptr<NSView>>{zoomButton(), pageZoomSlider(), minLabel(),
                                                                         maxLabel()})
    view->setHidden(!scale);
  if (scale) {
    pageZoomTopConstraint()->setConstant(y);
    y += 96;
  } else {
    y += 20;
  }
  if (!fitWidth && !fitHeight && !scale) {
    pageViewBox()->setHidden(true);
  } else {
    pageViewBox()->setHidden(false);
    pageViewBoxHeightConstraint()->setConstant(y);
    y += 10;
  }
  if (text) {
    textSizeView()->setHidden(false);
    textSizeTopConstraint()->setConstant(y);
    y += 70;
  } else {
    textSizeView()->setHidden(true);
    readerViewDividerLine()->setHidden(true);
  }
  if (!fitWidth && !fitHeight && !scale && !text)
    y = 0;
  readerViewDividerLineTopConstraint()->setConstant(y);
  const bool scrolling = scrollingButton()->isEnabled();
  if (!scrolling && !singlePageButton()->isEnabled()) {
    for (const auto& view : std::initializer_list<std::shared_ptr<NSView>>{
             readerViewDividerLine(), readerViewLabel(), scrollingButton(), paginatedButton(), paginatedDividerLine(),
             singlePageImageButton(), singlePageButton(), doublePageImageButton(), doublePageButton()})
      view->setHidden(true);
  } else {
    showReaderViewGroup(scrolling);
    y += scrolling ? 175 : 100;
  }
  y += notAvailableView()->frame().height() + 16;
  theView_->setFrameSize({theView_->frame().width(), y});
}

void ReaderOptionsViewController::layoutForPDF()
{
  const auto reader = readerViewModel_.lock();
  if (!reader)
    return;
  const auto& viewer = *reader->navigationProtocol;
  fitWidthButton()->setHidden(false);
  fitHeightButton()->setHidden(false);
  fitHeightTopConstraint()->setConstant(40);
  const bool scale = viewer.canScale();
  for (const auto& view : std::initializer_list<std::shared_ptr<NSView>>{zoomButton(), pageZoomSlider(), minLabel(),
                                                                         maxLabel()})
    view->setHidden(!scale);
  CGFloat y = 86;
  if (scale) {
    pageZoomTopConstraint()->setConstant(66);
    y = 162;
  }
  pageViewBox()->setHidden(false);
  pageViewBoxHeightConstraint()->setConstant(y);
  y += 10;
  if (viewer.canResizeText()) {
    textSizeView()->setHidden(false);
    textSizeTopConstraint()->setConstant(y);
    y += 70;
  } else {
    textSizeView()->setHidden(true);
  }
  readerViewDividerLineTopConstraint()->setConstant(y);
  const bool scrolling = scrollingButton()->isEnabled();
  if (!scrolling && !singlePageButton()->isEnabled()) {
    for (const auto& view : std::initializer_list<std::shared_ptr<NSView>>{
             readerViewLabel(), scrollingButton(), paginatedButton(), paginatedDividerLine(), singlePageImageButton(),
             singlePageButton(), doublePageImageButton(), doublePageButton()})
      view->setHidden(true);
  } else {
    readerViewDividerLine()->setHidden(false);
    showReaderViewGroup(scrolling);
    y += scrolling ? 175 : 100;
  }
  y += notAvailableView()->frame().height() + 16;
  theView_->setFrameSize({theView_->frame().width(), y});
}
