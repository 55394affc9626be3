#include "core/mac/controllers/Reader/OnBoarding/ReaderFeaturesOverlayViewController.h"

#include "core/mac/coordinators/Reader/ReaderCoordinator.h"
#include "core/mac/ui/NSColorFromHex.h"
#include "core/mac/ui/PaletteColors.h"
#include "core/mac/ui/StandardFonts.h"
#include "core/mac/ui/boxes/BasicBox.h"
#include "core/mac/ui/buttons/ButtonWithImageSpace.h"
#include "core/mac/ui/images/NSImageHelpers.h"
#include "core/mac/ui/text/BasicTextField.h"
#include "core/mac/ui/text/StyledText.h"
#include "core/mac/ui/views/PreventInteractionView.h"
#include "platform/appkit/accessibility/NSAccessibilityConstants.h"
#include "platform/appkit/app/NSWorkspace.h"
#include "platform/appkit/controls/NSImageView.h"
#include "platform/appkit/graphics/CGContext.h"
#include "platform/appkit/graphics/CGImage.h"
#include "platform/appkit/graphics/NSAppearance.h"
#include "platform/appkit/graphics/NSBezierPath.h"
#include "platform/appkit/graphics/NSColor.h"
#include "platform/appkit/graphics/NSFont.h"
#include "platform/appkit/graphics/NSImage.h"
#include "platform/appkit/text/NSAttributedString.h"
#include "platform/appkit/views/NSLayoutAnchor.h"
#include "platform/appkit/views/NSLayoutConstraint.h"
#include "platform/appkit/views/NSSound.h"
#include "platform/appkit/views/NSWindow.h"
#include "platform/appkit/views/make.h"
#include "platform/foundation/Localization.h"
#include "platform/foundation/MainThread.h"
#include "platform/reactive/operators/Merge.h"

#include <cmath>
#include <vector>

namespace {

constexpr CGFloat labelWidth = 250;
constexpr CGFloat lineGap = 8;

std::shared_ptr<NSColor> ringColor() { return paletteThemeColor4B(); }
std::shared_ptr<NSColor> white() { return fromHex("#FFFFFF"); }
std::shared_ptr<NSColor> black() { return fromHex("#000000"); }

std::shared_ptr<NSImageView> addImage(NSView& root, CGFloat width = ReaderFeaturesOverlayViewController::markSide,
                                      CGFloat height = ReaderFeaturesOverlayViewController::markSide)
{
  auto image = make<NSImageView>(NSRect{0, 0, width, height});
  image->setTranslatesAutoresizingMaskIntoConstraints(false);
  root.addSubview(image);
  NSLayoutConstraint::activate({image->heightAnchor().constraintEqualToConstant(height)});
  if (width > 0)
    NSLayoutConstraint::activate({image->widthAnchor().constraintEqualToConstant(width)});
  return image;
}

std::shared_ptr<BasicBox> addLine(NSView& root, bool vertical, CGFloat length)
{
  auto line = make<BasicBox>(NSRect{0, 0, vertical ? 1 : length, vertical ? length : 1});
  line->setTranslatesAutoresizingMaskIntoConstraints(false);
  root.addSubview(line);
  NSLayoutConstraint::activate({line->widthAnchor().constraintEqualToConstant(vertical ? 1 : length),
                                line->heightAnchor().constraintEqualToConstant(vertical ? length : 1)});
  return line;
}

std::shared_ptr<NSTextField> addLabel(NSView& root, CGFloat width = labelWidth)
{
  auto label = BasicTextField::label(NSRect{0, 0, width, 60});
  label->setTranslatesAutoresizingMaskIntoConstraints(false);
  label->setPreferredMaxLayoutWidth(width);
  label->cell()->setWraps(true);
  label->setLineBreakMode(NSLineBreakMode::byWordWrapping);
  label->setMaximumNumberOfLines(0);
  root.addSubview(label);
  NSLayoutConstraint::activate({label->widthAnchor().constraintEqualToConstant(width)});
  return label;
}

// The discs are white in either look: an icon on one is drawn as on a light page.
void drawOnWhite(const NSImage& icon, NSRect rect)
{
  NSAppearance::named(NSAppearance::Name::aqua)->performAsCurrentDrawingAppearance([&] { icon.draw(rect); });
}

// A ring of the mark colour, a white disc and the icon at its own size in the middle.
std::shared_ptr<NSImage> ringed(const std::shared_ptr<NSImage>& icon)
{
  auto image = std::make_shared<NSImage>(NSSize{46, 46});
  image->lockFocus();
  ringColor()->setFill();
  NSBezierPath::bezierPathWithOvalInRect({1, 1, 44, 44}).fill();
  white()->setFill();
  NSBezierPath::bezierPathWithOvalInRect({3, 3, 40, 40}).fill();
  if (icon) {
    const NSSize size = icon->size();
    drawOnWhite(*icon, NSRect{23 - size.width / 2, 23 - size.height / 2, size.width, size.height});
  }
  image->unlockFocus();
  return image;
}

} // namespace

void setMarkImage(NSImageView& imageView, const std::shared_ptr<NSImage>& icon, const std::string& toolTip)
{
  imageView.setImage(ringed(icon));
  imageView.setToolTip(toolTip);
  imageView.setAccessibilityRole(NSAccessibilityRole());
}

void setPillImage(NSImageView& imageView, const std::shared_ptr<NSImage>& icon, const std::string& toolTip,
                  const std::string& text, NSLayoutConstraint* widthConstraint)
{
  const auto label = styled(text, systemFont12Medium(), paletteBrandPrimary());
  const NSSize textSize = label.size();
  const NSSize iconSize = icon ? icon->size() : NSSize{0, 0};
  const CGFloat width = textSize.width + iconSize.width + 36;
  if (widthConstraint)
    widthConstraint->setConstant(width);
  auto image = std::make_shared<NSImage>(NSSize{width, 28});
  image->lockFocus();
  ringColor()->setFill();
  NSBezierPath::bezierPathWithRoundedRect({1, 1, width - 2, 26}, 14, 14).fill();
  white()->setFill();
  NSBezierPath::bezierPathWithRoundedRect({3, 3, width - 6, 22}, 14, 14).fill();
  if (icon)
    drawOnWhite(*icon, NSRect{12, 14 - iconSize.height / 2, iconSize.width, iconSize.height});
  label.draw(NSRect{iconSize.width + 24, 14 - textSize.height / 2, textSize.width, textSize.height});
  image->unlockFocus();
  imageView.setImage(image);
  imageView.setToolTip(toolTip);
  imageView.setAccessibilityRole(NSAccessibilityRole());
}

namespace {

NSAttributedString markText(const std::string& title, const std::string& description,
                            const std::shared_ptr<NSColor>& titleColor, bool gap)
{
  NSMutableAttributedString text(styled(title + "\n", systemFont17Semibold(), titleColor));
  if (gap)
    text.append(styled("\n", systemFont8(), titleColor));
  text.append(styled(description, systemFont15(), white()));
  return text;
}

} // namespace

void setMarkText(NSTextField& textField, const std::string& title, const std::string& description)
{
  textField.setAttributedStringValue(markText(title, description, paletteThemeColor3B(), false));
}

void setMarkTextWithColor(NSTextField& textField, const std::string& title, const std::string& description,
                          const std::shared_ptr<NSColor>& titleColor)
{
  textField.setAttributedStringValue(markText(title, description, titleColor, true));
}

ReaderFeaturesOverlayViewController::ReaderFeaturesOverlayViewController(const NSCoder& coder) : NSViewController(coder)
{
}

// The marks sit beside the controls they label: the toolbar's along the top, the
// margin's at the trailing edge, the navigation bar's along the bottom.
void ReaderFeaturesOverlayViewController::loadView()
{
  theView_ = make<PreventInteractionView>(NSRect{0, 0, 1024, 720});
  auto& root = *theView_;
  auto close = make<ButtonWithImageSpace>(NSRect{0, 0, 110, 36});
  close->setTranslatesAutoresizingMaskIntoConstraints(false);
  root.addSubview(close);
  closeButton_ = close;
  NSLayoutConstraint::activate({
      close->centerXAnchor().constraintEqualTo(root.centerXAnchor()),
      close->centerYAnchor().constraintEqualTo(root.centerYAnchor()),
      close->widthAnchor().constraintEqualToConstant(110),
      close->heightAnchor().constraintEqualToConstant(36),
  });

  // Toolbar: contents at the leading edge, the others before the more-options button.
  const auto tocImage = addImage(root), searchImage = addImage(root), prefsImage = addImage(root),
             workbookImage = addImage(root), askwynTopImage = addImage(root), optionsImage = addImage(root);
  const auto workbookTrailing =
      optionsImage->leadingAnchor().constraintEqualTo(workbookImage->trailingAnchor(), workbookTrailingWithoutStudyQuestions);
  NSLayoutConstraint::activate({
      tocImage->leadingAnchor().constraintEqualTo(root.leadingAnchor(), 5),
      optionsImage->trailingAnchor().constraintEqualTo(root.trailingAnchor(), -5),
      workbookTrailing,
      prefsImage->trailingAnchor().constraintEqualTo(workbookImage->leadingAnchor(), -2),
      searchImage->trailingAnchor().constraintEqualTo(prefsImage->leadingAnchor(), -2),
      askwynTopImage->trailingAnchor().constraintEqualTo(optionsImage->leadingAnchor(), -17),
  });
  for (const auto& image : {tocImage, searchImage, prefsImage, workbookImage, askwynTopImage, optionsImage})
    NSLayoutConstraint::activate({image->topAnchor().constraintEqualTo(root.topAnchor(), 1)});

  // A horizontal line from the mark's side and the text beyond it.
  const auto sideways = [&root](const std::shared_ptr<NSImageView>& image, bool toTrailing) {
    auto line = addLine(root, false, 40);
    auto label = addLabel(root);
    NSLayoutConstraint::activate({
        line->centerYAnchor().constraintEqualTo(image->centerYAnchor()),
        label->topAnchor().constraintEqualTo(image->topAnchor()),
    });
    if (toTrailing)
      NSLayoutConstraint::activate({line->leadingAnchor().constraintEqualTo(image->trailingAnchor()),
                                    label->leadingAnchor().constraintEqualTo(line->trailingAnchor(), lineGap)});
    else
      NSLayoutConstraint::activate({line->trailingAnchor().constraintEqualTo(image->leadingAnchor()),
                                    label->trailingAnchor().constraintEqualTo(line->leadingAnchor(), -lineGap)});
    return std::make_pair(line, label);
  };
  // A line down from the mark, one towards the leading side, and the text before it.
  const auto downAndAcross = [&root](const std::shared_ptr<NSImageView>& image, CGFloat depth) {
    auto down = addLine(root, true, depth);
    auto across = addLine(root, false, 40);
    auto label = addLabel(root);
    NSLayoutConstraint::activate({
        down->centerXAnchor().constraintEqualTo(image->centerXAnchor()),
        down->topAnchor().constraintEqualTo(image->bottomAnchor()),
        across->trailingAnchor().constraintEqualTo(down->leadingAnchor()),
        across->topAnchor().constraintEqualTo(down->bottomAnchor()),
        label->trailingAnchor().constraintEqualTo(across->leadingAnchor(), -lineGap),
        label->topAnchor().constraintEqualTo(across->topAnchor(), -12),
    });
    return std::make_tuple(down, across, label);
  };

  auto [tocLineView, tocLabel] = sideways(tocImage, true);
  auto [searchLineView, searchLabel] = sideways(searchImage, false);
  NSLayoutConstraint::activate({searchLineView->widthAnchor().constraintEqualToConstant(40)});
  auto [prefsDown, prefsAcross, prefsLabel] = downAndAcross(prefsImage, 50);
  auto [workbookDown, workbookAcross, workbookLabel] = downAndAcross(workbookImage, 120);
  auto [askwynTopDown, askwynTopAcross, askwynTopLabel] = downAndAcross(askwynTopImage, 190);
  auto [optionsDown, optionsAcross1, optionsLabel] = downAndAcross(optionsImage, 260);
  auto optionsAcross2 = addLine(root, false, 20);
  NSLayoutConstraint::activate({
      optionsAcross2->trailingAnchor().constraintEqualTo(optionsAcross1->leadingAnchor()),
      optionsAcross2->topAnchor().constraintEqualTo(optionsAcross1->topAnchor()),
  });

  // The margin: notes above the middle, its toggle in the middle, study questions below.
  const auto notesImage = addImage(root), gutterImage = addImage(root), askwynImage = addImage(root);
  NSLayoutConstraint::activate({
      notesImage->trailingAnchor().constraintEqualTo(root.trailingAnchor(), -5),
      notesImage->topAnchor().constraintEqualTo(optionsDown->bottomAnchor(), 60),
      gutterImage->trailingAnchor().constraintEqualTo(root.trailingAnchor(), -5),
      gutterImage->topAnchor().constraintEqualTo(notesImage->bottomAnchor(), 24),
      askwynImage->trailingAnchor().constraintEqualTo(root.trailingAnchor(), -5),
      askwynImage->topAnchor().constraintEqualTo(gutterImage->bottomAnchor(), 80),
  });
  auto notesVLineView = addLine(root, true, 20);
  NSLayoutConstraint::activate({notesVLineView->centerXAnchor().constraintEqualTo(notesImage->centerXAnchor()),
                                notesVLineView->bottomAnchor().constraintEqualTo(notesImage->topAnchor())});
  auto [notesLineView, notesLabel] = sideways(notesImage, false);
  auto [gutterAcross, gutterLabel] = sideways(gutterImage, false);
  auto gutterDown = addLine(root, true, 12);
  NSLayoutConstraint::activate({gutterDown->centerXAnchor().constraintEqualTo(gutterAcross->leadingAnchor()),
                                gutterDown->centerYAnchor().constraintEqualTo(gutterAcross->centerYAnchor())});
  auto askwynLineView = addLine(root, false, 40);
  auto box = make<BasicBox>(NSRect{0, 0, labelWidth + 24, 110});
  box->setTranslatesAutoresizingMaskIntoConstraints(false);
  root.addSubview(box);
  auto boxView = make<BasicView>(NSRect{0, 0, labelWidth + 20, 106});
  box->setContentView(boxView);
  auto askwynLabel = addLabel(*boxView);
  auto badge = make<BasicView>(NSRect{0, 0, 170, 32});
  badge->setTranslatesAutoresizingMaskIntoConstraints(false);
  root.addSubview(badge);
  auto star = addImage(*badge, 16, 16);
  auto badgeText = BasicTextField::label(NSRect{0, 0, 130, 20});
  badgeText->setTranslatesAutoresizingMaskIntoConstraints(false);
  badge->addSubview(badgeText);
  NSLayoutConstraint::activate({
      askwynLineView->trailingAnchor().constraintEqualTo(askwynImage->leadingAnchor()),
      askwynLineView->centerYAnchor().constraintEqualTo(askwynImage->centerYAnchor()),
      box->trailingAnchor().constraintEqualTo(askwynLineView->leadingAnchor()),
      box->centerYAnchor().constraintEqualTo(askwynImage->centerYAnchor()),
      box->widthAnchor().constraintEqualToConstant(labelWidth + 24),
      box->heightAnchor().constraintEqualToConstant(110),
      askwynLabel->leadingAnchor().constraintEqualTo(boxView->leadingAnchor(), 6),
      askwynLabel->topAnchor().constraintEqualTo(boxView->topAnchor(), 8),
      badge->leadingAnchor().constraintEqualTo(box->leadingAnchor()),
      badge->bottomAnchor().constraintEqualTo(box->topAnchor(), -8),
      badge->widthAnchor().constraintEqualToConstant(170),
      badge->heightAnchor().constraintEqualToConstant(32),
      star->leadingAnchor().constraintEqualTo(badge->leadingAnchor(), 12),
      star->centerYAnchor().constraintEqualTo(badge->centerYAnchor()),
      badgeText->leadingAnchor().constraintEqualTo(star->trailingAnchor(), 8),
      badgeText->centerYAnchor().constraintEqualTo(badge->centerYAnchor()),
  });

  // The navigation bar: page field with its arrows at the leading end, bookmark and the
  // back-to-page pill at the trailing end.
  const auto prevImage = addImage(root), pageImage = addImage(root), nextImage = addImage(root);
  const auto pill = addImage(root, 0, pillHeight);
  const auto pillWidth = pill->widthAnchor().constraintEqualToConstant(140);
  const auto bookmarkImage = addImage(root);
  NSLayoutConstraint::activate({
      prevImage->leadingAnchor().constraintEqualTo(root.leadingAnchor(), 5),
      pageImage->leadingAnchor().constraintEqualTo(prevImage->trailingAnchor(), 4),
      nextImage->leadingAnchor().constraintEqualTo(pageImage->trailingAnchor(), 4),
      pillWidth,
      pill->trailingAnchor().constraintEqualTo(root.trailingAnchor(), -5),
      bookmarkImage->trailingAnchor().constraintEqualTo(pill->leadingAnchor(), -8),
  });
  for (const auto& image : {prevImage, pageImage, nextImage, pill, bookmarkImage})
    NSLayoutConstraint::activate({image->centerYAnchor().constraintEqualTo(root.bottomAnchor(), -22)});
  auto prevUp = addLine(root, true, 40), pageUp = addLine(root, true, 40), nextUp = addLine(root, true, 40);
  auto pageAcross = addLine(root, false, 100), pageOut = addLine(root, false, 30);
  auto pageLabel = addLabel(root, 320);
  NSLayoutConstraint::activate({
      prevUp->centerXAnchor().constraintEqualTo(prevImage->centerXAnchor()),
      prevUp->bottomAnchor().constraintEqualTo(prevImage->topAnchor()),
      pageUp->centerXAnchor().constraintEqualTo(pageImage->centerXAnchor()),
      pageUp->bottomAnchor().constraintEqualTo(pageImage->topAnchor()),
      nextUp->centerXAnchor().constraintEqualTo(nextImage->centerXAnchor()),
      nextUp->bottomAnchor().constraintEqualTo(nextImage->topAnchor()),
      pageAcross->leadingAnchor().constraintEqualTo(prevUp->leadingAnchor()),
      pageAcross->trailingAnchor().constraintEqualTo(nextUp->trailingAnchor()),
      pageAcross->bottomAnchor().constraintEqualTo(prevUp->topAnchor()),
      pageOut->leadingAnchor().constraintEqualTo(pageAcross->trailingAnchor()),
      pageOut->centerYAnchor().constraintEqualTo(pageAcross->centerYAnchor()),
      pageLabel->leadingAnchor().constraintEqualTo(pageOut->trailingAnchor(), lineGap),
      pageLabel->bottomAnchor().constraintEqualTo(pageOut->centerYAnchor(), 12),
  });
  auto bookmarkUp = addLine(root, true, 12), pillUp = addLine(root, true, 130);
  auto bookmarkLabel = addLabel(root), backLabel = addLabel(root, 300);
  NSLayoutConstraint::activate({
      bookmarkUp->centerXAnchor().constraintEqualTo(bookmarkImage->centerXAnchor()),
      bookmarkUp->bottomAnchor().constraintEqualTo(bookmarkImage->topAnchor()),
      bookmarkLabel->trailingAnchor().constraintEqualTo(bookmarkImage->leadingAnchor(), -lineGap),
      bookmarkLabel->bottomAnchor().constraintEqualTo(root.bottomAnchor(), -4),
      pillUp->centerXAnchor().constraintEqualTo(pill->centerXAnchor()),
      pillUp->bottomAnchor().constraintEqualTo(pill->topAnchor()),
      backLabel->trailingAnchor().constraintEqualTo(pillUp->leadingAnchor(), -lineGap),
      backLabel->topAnchor().constraintEqualTo(pillUp->topAnchor()),
  });

  addBookmark = {bookmarkImage, bookmarkLabel};
  backToPage = {pill, backLabel};
  toc = {tocImage, tocLabel};
  search = {searchImage, searchLabel};
  prefs = {prefsImage, prefsLabel};
  workbook = {workbookImage, workbookLabel};
  askwynTop = {askwynTopImage, askwynTopLabel};
  askwyn = {askwynImage, askwynLabel};
  options = {optionsImage, optionsLabel};
  gutter = {gutterImage, gutterLabel};
  notes = {notesImage, notesLabel};
  page = {pageImage, pageLabel};
  prevPageImageView = prevImage;
  nextPageImageView = nextImage;
  powerFeatureImageView = star;
  powerFeatureTextField = std::static_pointer_cast<NSTextField>(badgeText);
  addBookmarkLine = bookmarkUp;
  backToPageLine = pillUp;
  tocLine = tocLineView;
  searchLine = searchLineView;
  prefsVLine = prefsDown;
  prefsHLine = prefsAcross;
  workbookVLine = workbookDown;
  workbookHLine = workbookAcross;
  askwynTopVLine = askwynTopDown;
  askwynTopHLine = askwynTopAcross;
  askwynLine = askwynLineView;
  optionsHLine1 = optionsAcross1;
  optionsVLine = optionsDown;
  optionsHLine2 = optionsAcross2;
  gutterVLine = gutterDown;
  gutterHLine = gutterAcross;
  notesVLine = notesVLineView;
  notesLine = notesLineView;
  pageLine = pageOut;
  pageHLine2 = pageAcross;
  pageVLine2 = prevUp;
  pageVLine3 = pageUp;
  pageVLine4 = nextUp;
  askwynBox = box;
  askwynBoxView = boxView;
  powerFeatureView = badge;
  backToPageWidthConstraint = pillWidth;
  workbookImageViewTrailingConstraint = workbookTrailing;
  setView(theView_);
}

void ReaderFeaturesOverlayViewController::viewDidLoad()
{
  assertMainThread("ReaderFeaturesOverlayViewController.viewDidLoad");
  NSViewController::viewDidLoad();
  const auto close = closeButton();
  close->setCornerRadius(18);
  close->setBorderWidth(2);
  if (const auto line = notesVLine.get())
    line->setHidden(true);
  const std::vector<std::pair<weak<BasicBox>*, bool>> lines = {
      {&addBookmarkLine, true}, {&tocLine, false},      {&searchLine, false},     {&prefsVLine, true},
      {&prefsHLine, false},     {&workbookVLine, true}, {&workbookHLine, false},  {&optionsHLine1, false},
      {&optionsVLine, true},    {&optionsHLine2, false}, {&gutterVLine, true},    {&gutterHLine, false},
      {&notesLine, false},      {&pageLine, false},     {&askwynTopVLine, true},  {&askwynTopHLine, false},
      {&askwynLine, false},     {&backToPageLine, true}, {&pageHLine2, false},    {&pageVLine2, true},
      {&pageVLine3, true},      {&pageVLine4, true},
  };
  for (const auto& [outlet, vertical] : lines) {
    const auto line = outlet->get();
    if (!line)
      continue;
    line->setBorderColor(white());
    line->setBoxType(NSBoxType::custom);
    line->setBackgroundColor(white());
    const NSRect frame = line->frame();
    line->setFrame({frame.origin, vertical ? NSSize{1, frame.height()} : NSSize{frame.width(), 1}});
  }
  theView_->setBackgroundColor(NSColor::clear());
  ButtonWithImageSpace::Setup setup;
  setup.title = NSLocalizedString("Close");
  setup.textColor = paletteAllOnes();
  setup.mouseOverTextColor = paletteBrighterText();
  setup.font = systemFont13();
  setup.maxRows = 1;
  setup.imageSpacing = 12;
  setup.horizontalBorder = 0;
  setup.backgroundColor = paletteBrighterText();
  setup.mouseOverBackgroundColor = paletteAllOnes();
  setup.centered = true;
  setup.trailing = false;
  setup.imageHugsTitle = true;
  setup.image = NSImage::imageNamed("IconsMiscellaneousx small");
  setup.imageColor = paletteAllOnes();
  setup.mouseOverImageColor = paletteBrighterText();
  close->setup(setup);
  close->setBorderColor(paletteAllOnes());
  if (const auto box = askwynBox.get()) {
    box->setBorderColor(white());
    box->setTitleFont(systemFont17Semibold());
    box->setTitlePosition(NSTitlePosition::aboveTop);
  }
  if (const auto badge = powerFeatureView.get()) {
    badge->setBackgroundColor(fromHex("#425BA1"));
    badge->setCornerRadius(16);
  }
  if (const auto text = powerFeatureTextField.get()) {
    text->setFont(systemFont15());
    text->setTextColor(white());
  }
  if (const auto star = powerFeatureImageView.get())
    star->setImage(NSImage::imageNamed("star fill"));
}

void ReaderFeaturesOverlayViewController::viewDidAppear()
{
  NSViewController::viewDidAppear();
  const auto window = view()->window();
  if (!window)
    return;
  if (NSWorkspace::shared().isVoiceOverEnabled()) {
    const auto image = toc.image.get();
    const auto label = toc.label.get();
    if (image && label && image->window()) {
      view()->layoutSubtreeIfNeeded();
      image->setAccessibilityFrame(window->convertToScreen(label->convertTo(label->bounds(), nullptr)));
      image->setAccessibilityRole(NSAccessibilityImageRole);
      window->makeFirstResponder(image);
      image->setAccessibilityRole(NSAccessibilityTextFieldRole);
    }
    return;
  }
  window->makeFirstResponder(closeButton());
}

std::shared_ptr<NSImage> ReaderFeaturesOverlayViewController::makeNoteIcon()
{
  const int side = static_cast<int>(std::lround(buttonSize));
  const auto context = CGContext::create(nullptr, side, side, 8, 4 * side, CGColorSpaceCreateDeviceRGB(),
                                         std::uint32_t(CGImageAlphaInfo::premultipliedFirst));
  if (!context)
    return nullptr;
  const CGFloat s = side;
  context->setShadow({0, 0}, 6, paletteDropShadowStyle10Percent()->cgColor());
  context->setFillColor(white()->cgColor());
  context->fillEllipse({1, 1, s - 2, s - 2});
  context->setShadow({0, 0}, 0, paletteDropShadowStyle10Percent()->cgColor());
  context->setFillColor(paletteBrandPrimary()->cgColor());
  context->fillEllipse({(s - 26) / 2, (s - 26) / 2, 26, 26});
  if (const auto inner = NSImage::imageNamed("note_inner"))
    if (const auto picture = inner->cgImage())
      context->draw(*picture, {9, 9, 16, 15});
  const auto made = context->makeImage();
  if (!made)
    return nullptr;
  return NSImage::initWithCGImage(*made, {s, s});
}

void ReaderFeaturesOverlayViewController::populate(const std::shared_ptr<ReaderCoordinator>& readerCoordinator,
                                                   bool hasStudyQuestions)
{
  assertMainThread("ReaderFeaturesOverlayViewController.populate");
  readerCoordinator_ = readerCoordinator;
  const auto named = [](const char* name) { return NSImage::imageNamed(name); };
  const auto inBlack = [](const char* name) { return tinted(NSImage::imageNamed(name), black()); };
  const auto mark = [](const Mark& each, const std::shared_ptr<NSImage>& icon, const std::string& title,
                       const std::string& description) {
    if (const auto image = each.image.get())
      setMarkImage(*image, icon, title);
    if (const auto label = each.label.get())
      setMarkText(*label, title, description);
  };

  mark(addBookmark, named("bookmark"), NSLocalizedString("Add Bookmark"),
       NSLocalizedString("Select to save current page in your bookmarks."));
  const auto backTitle = NSLocalizedString("Back to Page");
  if (const auto pill = backToPage.image.get())
    setPillImage(*pill, named("iconprevious-arrow"), backTitle, backTitle, backToPageWidthConstraint.get().get());
  if (const auto label = backToPage.label.get())
    setMarkText(*label, backTitle,
                NSLocalizedString("Navigate back to the previous page you were on. This button appears after jumping to "
                                  "a page using any method other than previous/next page arrows"));
  const auto tocTitle = NSLocalizedString("toc_tag");
  const auto tocDescription =
      NSLocalizedString("Open and close the table of contents to view and jump to specific chapters.");
  mark(toc, named("contents"), tocTitle, tocDescription);
  if (const auto image = toc.image.get()) {
    image->setAccessibilityLabel(tocTitle + "\n" + tocDescription);
    image->setAccessibilityHelp(std::nullopt);
  }
  if (const auto label = toc.label.get())
    label->setAccessibilityRole(NSAccessibilityRole());
  mark(search, inBlack("icon_tab_search"), NSLocalizedString("search_tag"),
       NSLocalizedString("Find content, figures, highlights, and notes"));
  mark(prefs, inBlack("icon_font_controls"), NSLocalizedString("Reader Preferences"),
       NSLocalizedString("Adjust your reading view and manage your highlighters"));
  mark(workbook, named("workbook"), NSLocalizedString("Workbook"),
       NSLocalizedString("View your highlights, notes, bookmarks, and flashcards"));
  mark(options, inBlack("3-dot_menu"), NSLocalizedString("More Options"),
       NSLocalizedString("Print, Read Aloud, Help, and My Account"));
  mark(gutter, inBlack("chevron_left_large"), NSLocalizedString("Margin notes"),
       NSLocalizedString("Open and close the side margin to view your notes inline"));
  auto noteIcon = makeNoteIcon();
  mark(notes, noteIcon ? noteIcon : named("note_inner"), NSLocalizedString("Notes"),
       NSLocalizedString("View your notes right alongside your book!"));

  if (const auto image = page.image.get())
    setMarkImage(*image, named("489"), NSLocalizedString("Go to Page"));
  const auto chevron = tinted(named("chevron_left_large"), paletteLinkText());
  const bool rightToLeft = theView_->userInterfaceLayoutDirection() == NSUserInterfaceLayoutDirection::rightToLeft;
  const auto prev = prevPageImageView.get(), next = nextPageImageView.get();
  if (prev && next) {
    setMarkImage(*(rightToLeft ? next : prev), chevron,
                 NSLocalizedString(rightToLeft ? "Next Page" : "Previous Page"));
    setMarkImage(*(rightToLeft ? prev : next), rotatedHalfTurn(chevron),
                 NSLocalizedString(rightToLeft ? "Previous Page" : "Next Page"));
  }
  if (const auto label = page.label.get())
    setMarkText(*label, NSLocalizedString("Go to Page"),
                NSLocalizedString("Enter a page number to navigate to, or click the adjacent Next page and Previous "
                                  "page buttons to navigate forward or back."));

  const std::vector<std::shared_ptr<NSView>> topMarks = {askwynTop.image.get(), askwynTopVLine.get(),
                                                         askwynTopHLine.get(), askwynTop.label.get()};
  const std::vector<std::shared_ptr<NSView>> marginMarks = {askwyn.image.get(), askwynLine.get(), askwyn.label.get(),
                                                            askwynBox.get(), powerFeatureView.get()};
  if (hasStudyQuestions) {
    const auto showAskwyn = NSLocalizedString("Show Askwyn");
    if (const auto image = askwynTop.image.get())
      setMarkImage(*image, inBlack("askwyn-icon"), showAskwyn);
    if (const auto label = askwynTop.label.get())
      setMarkText(*label, NSLocalizedString("Askwyn Progress"), NSLocalizedString("View your Askwyn question progress."));
    if (const auto image = askwyn.image.get())
      setMarkImage(*image, named("askwyn-formative-incomplete"), showAskwyn);
    if (const auto label = askwyn.label.get())
      setMarkTextWithColor(*label, NSLocalizedString("Askwyn"),
                           NSLocalizedString("Prep & Practice: confirm what you know, as you go, with free practice "
                                             "questions."),
                           fromHex("#B2BEE0"));
    if (const auto text = powerFeatureTextField.get())
      text->setStringValue(NSLocalizedString("POWER FEATURE"));
  }
  for (const auto& views : {topMarks, marginMarks})
    for (const auto& view : views)
      if (view)
        view->setHidden(!hasStudyQuestions);
  if (const auto constraint = workbookImageViewTrailingConstraint.get())
    constraint->setConstant(hasStudyQuestions ? workbookTrailingWithStudyQuestions
                                              : workbookTrailingWithoutStudyQuestions);
  subscriptions_.clear();
  bindEvents();
}

void ReaderFeaturesOverlayViewController::bindEvents()
{
  subscriptions_.clear();
  const std::weak_ptr<ReaderFeaturesOverlayViewController> weak =
      std::static_pointer_cast<ReaderFeaturesOverlayViewController>(shared_from_this());
  const auto closeOverview = [](ReaderFeaturesOverlayViewController& self) {
    if (const auto reader = self.readerCoordinator_.lock())
      reader->focusMenuButton();
  };
  const auto close = closeButton();
  subscriptions_.push_back(Observable<void>::merge(theView_->pressed(), close->pressed()).sink(weak, closeOverview));
  close->setOverrideTabHandling(true);
  subscriptions_.push_back(
      Observable<void>::merge(close->tabPressed(), close->backTabPressed())
          .sink(weak, [](ReaderFeaturesOverlayViewController&) { NSSound::beep(); }));
  theView_->setOverrideEscapeHandling(true);
  subscriptions_.push_back(theView_->escapePressed().sink(weak, closeOverview));
}
