#include "core/mac/controllers/Home Redesign/Shelfs/BookInfoView.h"

#include "core/mac/controllers/Home Redesign/Shelfs/BookCoverView.h"
#include "core/mac/controllers/Home Redesign/Shelfs/ResourceKindView.h"
#include "core/mac/coordinators/Library/LibraryCoordinator.h"
#include "core/mac/ui/PaletteColors.h"
#include "core/mac/ui/declarative/KeyboardFocusableButton.h"
#include "core/mac/ui/declarative/MouseCircleButton.h"
#include "core/mac/ui/text/NSAttributedStringMeasuring.h"
#include "core/shared/viewmodels/BookViewModel.h"
#include "platform/appkit/app/DeclarativeFonts.h"
#include "platform/appkit/app/HostingContext.h"
#include "platform/appkit/app/PlainButton.h"
#include "platform/appkit/app/ShapeView.h"
#include "platform/appkit/controls/NSTextField.h"
#include "platform/appkit/controls/NSTextFieldCell.h"
#include "platform/appkit/graphics/NSBezierPath.h"
#include "platform/appkit/graphics/NSColor.h"
#include "platform/appkit/graphics/NSFont.h"
#include "platform/appkit/graphics/NSImage.h"
#include "platform/appkit/graphics/NSShadow.h"
#include "platform/appkit/layers/CALayer.h"
#include "platform/appkit/text/NSAttributedString.h"
#include "platform/appkit/views/make.h"
#include "platform/foundation/Localization.h"

#include <algorithm>
#include <cmath>
#include <functional>

namespace {

using Declarative::defaultPadding;
using Declarative::defaultSpacing;

constexpr CGFloat topSpacer = 5;
constexpr CGFloat infoCoverCornerRadius = 6;
constexpr CGFloat buttonHeight = 24;

// What decides which parts the view has and what their texts say; the rest (the
// cover's download state) is brought up to date in place.
struct Parts {
  std::string title;
  std::optional<std::string> edition;
  std::vector<std::string> values;
  std::string url;
  bool onDevice = false;
  bool sideLoaded = false;
  std::vector<ResourceKind> kinds;
  ColorScheme colorScheme = ColorScheme::light;
  CGFloat textSizeFactor = 1;

  bool operator==(const Parts&) const = default;
};

// Lays its parts out top to bottom from the width it is given, on each new frame.
class InfoLayout : public NSView {
public:
  using Arrange = std::function<void(InfoLayout&, CGFloat width, CGFloat height)>;

  explicit InfoLayout(Arrange arrange) : NSView(NSRect{0, 0, 420, 700}), arrange_(std::move(arrange)) {}

  Parts parts;
  std::shared_ptr<NSView> cover;

  bool isFlipped() const override { return true; }
  void draw(NSRect) override
  {
    paletteAllOnes()->setFill();
    NSBezierPath::bezierPathWithRect(bounds()).fill();
  }
  void setFrame(NSRect frame) override
  {
    NSView::setFrame(frame);
    arrange_(*this, frame.width(), frame.height());
  }

private:
  Arrange arrange_;
};

std::shared_ptr<NSTextField> text(const std::string& string, const std::shared_ptr<NSFont>& font,
                                  const std::shared_ptr<NSColor>& color, long lines)
{
  auto field = NSTextField::wrappingLabelWithString(string);
  field->setFont(font);
  if (color)
    field->setTextColor(color);
  field->setMaximumNumberOfLines(lines);
  // The last line that fits is cut at its end.
  if (lines > 0)
    field->cell()->setTruncatesLastVisibleLine(true);
  return field;
}

CGFloat textHeight(const NSTextField& field, CGFloat width)
{
  return height(field.attributedStringValue(), width, field.maximumNumberOfLines());
}

// The width a one-line text needs, its cell's padding included. A wrapping field has no
// intrinsic width; its cell still measures the one line.
CGFloat oneLineWidth(const NSTextField& field) { return std::ceil(field.textFieldCell()->cellSize().width); }

// The framework's standard button: its title on a rounded bezel; Tab reaches it, and
// Return and Space press it.
std::shared_ptr<PlainButton> standardButton(const std::string& title, const std::shared_ptr<NSColor>& color,
                                            std::function<void()> action)
{
  auto button = make<PlainButton>(NSRect{}, action);
  button->setAccessibilityLabel(title);
  auto bezel = make<ShapeView>(NSRect{}, ShapeView::Kind::roundedRectangle, 5);
  bezel->setFillColor(NSColor::controlBackgroundColor());
  bezel->setStrokeColor(NSColor::systemGray()->withAlphaComponent(0.5));
  bezel->setLineWidth(1);
  bezel->setStrokesInside(true);
  bezel->setAutoresizingMask({NSAutoresizingMaskOptions::width | NSAutoresizingMaskOptions::height});
  button->addSubview(bezel);
  auto label = NSTextField::labelWithString(title);
  label->setFont(NSFont::systemFont(13));
  label->setTextColor(color ? color : NSColor::labelColor());
  label->setAlignment(NSTextAlignment::center);
  button->addSubview(label);
  const NSSize size{std::ceil(label->intrinsicContentSize().width) + 24, buttonHeight};
  button->setFrameSize(size);
  bezel->setFrame(button->bounds());
  const CGFloat labelHeight = label->intrinsicContentSize().height;
  label->setFrame({0, (size.height - labelHeight) / 2, size.width, labelHeight});
  keyboardFocusAndAction(*button, [](bool) {}, std::move(action));
  return button;
}

} // namespace

BookInfoView::BookInfoView(std::shared_ptr<BookViewModel> viewModel,
                           std::shared_ptr<LibraryViewModel_V2> libraryViewModel,
                           const std::shared_ptr<LibraryCoordinator>& libraryCoordinator)
    : viewModel_(std::move(viewModel)), libraryViewModel_(std::move(libraryViewModel)),
      libraryCoordinator_(libraryCoordinator),
      labels_{NSLocalizedString("Author(s)"), NSLocalizedString("Publisher"), NSLocalizedString("Copyright"),
              NSLocalizedString("Format"), NSLocalizedString("ZPID")}
{
}

const HorizontalAlignment& BookInfoView::secondElementAlignment()
{
  static const HorizontalAlignment alignment(&SecondElementAlignment::defaultValue);
  return alignment;
}

namespace {

Parts partsOf(const BookInfoView& info, const EnvironmentValues& environment)
{
  const auto& book = *info.viewModel();
  return {book.titleNoEdition(), book.editionText(), info.values(),     book.urlString(),
          book.isBookOnDevice(), book.isSideLoaded(), book.resourceKinds(), environment.colorScheme,
          environment.textSizeFactor};
}

} // namespace

std::vector<std::string> BookInfoView::values() const
{
  return {viewModel_->getAuthor(), viewModel_->getPublisher().value_or(""),
          viewModel_->getPublicationDate().value_or(""), viewModel_->formatName().value_or(""),
          viewModel_->bookIdentifier()};
}

// Every change of the book evaluates the view afresh.
std::shared_ptr<NSView> BookInfoView::makeView(HostingContext& context)
{
  context.observe(*viewModel_);
  const auto& environment = context.environment();
  const auto book = viewModel_;
  const std::weak_ptr<LibraryCoordinator> coordinator = libraryCoordinator_;

  // Header: the cover, clipped round and shadowed; the title column; the close button.
  auto coverShadow = make<NSView>(NSRect{0, 0, coverWidth, coverHeight});
  auto shadow = std::make_shared<NSShadow>();
  shadow->setShadowColor(NSColor::black()->withAlphaComponent(0.33));
  shadow->setShadowBlurRadius(4);
  coverShadow->setShadow(shadow);
  auto coverClip = make<NSView>(NSRect{0, 0, coverWidth, coverHeight});
  coverClip->setWantsLayer(true);
  coverClip->layer()->setCornerRadius(infoCoverCornerRadius);
  coverClip->layer()->setMasksToBounds(true);
  BookCoverView cover(book, coverWidth, coverHeight, iconSize);
  auto coverView = cover.makeView(context);
  coverView->setFrame({0, 0, coverWidth, coverHeight});
  coverClip->addSubview(coverView);
  coverShadow->addSubview(coverClip);

  ResourceKindView kinds(book);
  auto kindsView = kinds.makeView(context);
  kindsView->setFrameSize(kindsView->fittingSize());
  auto title = text(book->titleNoEdition(), Declarative::body(environment), nullptr, 0);
  const auto editionText = book->editionText();
  auto edition = editionText ? text(*editionText, Declarative::body(environment), nullptr, 0) : nullptr;
  auto close = make<MouseCircleButton>(
      false, NSLocalizedString("Close Panel"),
      [coordinator] {
        if (const auto library = coordinator.lock())
          library->closeInfoPanel(true, true);
      },
      NSImage::imageNamed("x_medium_icon"), [] {});

  // Details: the rows with a value, then the address with Copy URL.
  struct Row {
    std::shared_ptr<NSTextField> label;
    std::shared_ptr<NSTextField> value;
  };
  std::vector<Row> rows;
  const auto names = labels_;
  const auto shownValues = values();
  auto row = [&](const std::string& label, const std::string& value) {
    return Row{text(label, Declarative::headline(environment), nullptr, 0),
               text(value, Declarative::subheadline(environment), paletteNormalText(), valueLines)};
  };
  for (std::size_t i = 0; i < names.size(); ++i)
    if (!shownValues[i].empty())
      rows.push_back(row(names[i], shownValues[i]));
  rows.push_back(row(NSLocalizedString("URL"), book->urlString()));
  auto copy = make<MouseCircleButton>(
      false, NSLocalizedString("Copy URL"),
      [coordinator, book] {
        if (const auto library = coordinator.lock())
          library->copyBookURL(book);
      },
      NSImage::imageNamed("copy-icon"), [] {});

  // The device section, while the book is on the device.
  std::shared_ptr<ShapeView> divider;
  std::shared_ptr<PlainButton> checkButton, removeButton;
  if (book->isBookOnDevice()) {
    divider = make<ShapeView>(NSRect{}, ShapeView::Kind::rectangle);
    divider->setFillColor(NSColor::systemGray());
    if (!book->isSideLoaded())
      checkButton = standardButton(NSLocalizedString("Check for Book Updates"), nullptr, [coordinator, book] {
        if (const auto library = coordinator.lock())
          library->checkForBookUpdate(book, true);
      });
    removeButton = standardButton(NSLocalizedString("Remove from Device"), NSColor::systemRed(),
                                  [book] { book->removeDownload(); });
  }

  auto arrange = [=](InfoLayout&, CGFloat width, CGFloat height) {
    CGFloat y = topSpacer + defaultSpacing;
    const NSRect coverFrame{defaultPadding, y + defaultPadding, coverWidth, coverHeight};
    coverShadow->setFrame(coverFrame);
    const CGFloat columnX = coverFrame.maxX() + defaultPadding + defaultSpacing;
    const CGFloat closeX = width - MouseCircleButton::side - defaultSpacing;
    close->setFrameOrigin({closeX, y});
    const CGFloat columnWidth = std::max<CGFloat>(0, closeX - defaultSpacing - columnX);
    CGFloat columnY = y;
    kindsView->setFrameOrigin({columnX, columnY});
    columnY += kindsView->frame().height() + defaultSpacing;
    title->setFrame({columnX, columnY, columnWidth, textHeight(*title, columnWidth)});
    columnY += title->frame().height() + defaultSpacing;
    if (edition)
      edition->setFrame({columnX, columnY, columnWidth, textHeight(*edition, columnWidth)});
    y = coverFrame.maxY() + defaultPadding + defaultSpacing;

    // A row's guide is its value's leading edge, after the label; the stack lines the
    // guides up, so the row with the widest label sets the column.
    const auto& alignment = secondElementAlignment();
    const auto rowGuide = [&](const Row& shown) {
      return oneLineWidth(*shown.label) + defaultSpacing + alignment.defaultValue(shown.value->frame().size);
    };
    CGFloat widestGuide = 0;
    for (const auto& shown : rows)
      widestGuide = std::max(widestGuide, rowGuide(shown));
    const CGFloat left = defaultPadding + defaultPadding;
    const CGFloat column = left + widestGuide;
    const CGFloat right = width - defaultPadding - defaultPadding;
    y += defaultPadding;
    for (std::size_t i = 0; i < rows.size(); ++i) {
      const bool address = i + 1 == rows.size();
      const CGFloat rowX = HorizontalAlignment::childX(column, rowGuide(rows[i]));
      const CGFloat labelWidth = oneLineWidth(*rows[i].label);
      const CGFloat valueX = rowX + labelWidth + defaultSpacing;
      const CGFloat valueRight = address ? right - MouseCircleButton::side - defaultSpacing : right;
      const CGFloat valueWidth = std::max<CGFloat>(0, valueRight - valueX);
      const CGFloat labelHeight = textHeight(*rows[i].label, labelWidth);
      rows[i].label->setFrame({rowX, y, labelWidth, labelHeight});
      const CGFloat valueHeight = textHeight(*rows[i].value, valueWidth);
      rows[i].value->setFrame({valueX, y, valueWidth, valueHeight});
      if (address)
        copy->setFrameOrigin({right - MouseCircleButton::side, y});
      y += std::max(labelHeight, valueHeight + defaultPadding) + (address ? 0 : rowSpacing);
    }
    y += defaultPadding;

    if (!divider)
      return;
    // The section's spacer and the closing one share the free height.
    CGFloat section = defaultPadding + 1 + defaultPadding + buttonHeight + defaultPadding;
    if (checkButton)
      section += buttonHeight + 2 * defaultPadding;
    y += std::max<CGFloat>(0, height - y - section) / 2;
    y += defaultPadding;
    divider->setFrame({defaultPadding, y, std::max<CGFloat>(0, width - 2 * defaultPadding), 1});
    y += 1 + defaultPadding;
    for (const auto& button : {checkButton, removeButton}) {
      if (!button)
        continue;
      button->setFrameOrigin({(width - button->frame().width()) / 2, y});
      y += buttonHeight + 2 * defaultPadding;
    }
  };

  auto root = make<InfoLayout>(arrange);
  root->parts = partsOf(*this, environment);
  root->cover = coverView;
  for (const auto& view :
       std::initializer_list<std::shared_ptr<NSView>>{coverShadow, kindsView, title, edition, close, copy, divider,
                                                      checkButton, removeButton})
    if (view)
      root->addSubview(view);
  for (const auto& shown : rows) {
    root->addSubview(shown.label);
    root->addSubview(shown.value);
  }
  root->setFrame(root->frame());
  return root;
}

bool BookInfoView::updateView(NSView& view, HostingContext& context)
{
  auto& root = static_cast<InfoLayout&>(view);
  if (root.parts != partsOf(*this, context.environment()))
    return false;
  BookCoverView(viewModel_, coverWidth, coverHeight, iconSize).updateView(*root.cover, context);
  return true;
}
