#include "core/mac/controllers/Reader/Search/ContentMatchChapterCellView.h"

#include "core/mac/ui/PaletteColors.h"
#include "core/mac/ui/StandardFonts.h"
#include "core/mac/ui/boxes/BasicBox.h"
#include "core/mac/ui/buttons/DisclosureButton.h"
#include "core/mac/ui/text/BasicTextField.h"
#include "core/mac/ui/views/BasicView.h"
#include "core/mac/ui/views/LayoutConstraintHelpers.h"
#include "core/mac/ui/views/Placed.h"
#include "platform/appkit/controls/NSTextField.h"
#include "platform/appkit/text/NSAttributedString.h"
#include "platform/appkit/text/NSParagraphStyle.h"
#include "platform/appkit/views/NSLayoutAnchor.h"
#include "platform/appkit/views/NSLayoutConstraint.h"
#include "platform/appkit/views/make.h"
#include "platform/foundation/MainThread.h"

namespace {

constexpr CGFloat chevronSize = 26;
constexpr CGFloat chevronLeading = 6;
constexpr CGFloat resultsWidth = 74;
constexpr CGFloat titleMargin = 14;
// The title is measured 10 points narrower than the space after the chevron: it starts
// that far from it, so that it wraps where it was measured to.
constexpr CGFloat titleLeading = 10;

} // namespace

ContentMatchChapterCellView::ContentMatchChapterCellView(NSRect frame) : DisclosureChapterCellView(frame) {}

ContentMatchChapterCellView::ContentMatchChapterCellView(const NSCoder& coder) : DisclosureChapterCellView(coder) {}

void ContentMatchChapterCellView::placeViews(ContentMatchChapterCellView& cell)
{
  auto root = make<BasicView>(NSRect{0, 0, 340, 45});
  root->setTranslatesAutoresizingMaskIntoConstraints(false);
  cell.addSubview(root);
  addFullViewConstraints(root, std::static_pointer_cast<NSView>(cell.shared_from_this()));
  auto chevron = placed(root, make<DisclosureButton>(NSRect{chevronLeading, 10, chevronSize, chevronSize}));
  auto title = placed(root, NSTextField::wrappingLabelWithString(""));
  auto results = placed(root, make<BasicTextField>(NSRect{0, 0, resultsWidth, 17}));
  results->setBordered(false);
  results->setBezeled(false);
  results->setSelectable(false);
  results->setDrawsBackground(false);
  results->setEditable(false);
  auto line = placed(root, make<BasicBox>(NSRect{0, 44, 340, 1}));
  auto titleHeight = title->heightAnchor().constraintEqualToConstant(45 - 2 * titleMargin);
  // The row's frame follows the title; in between the two may differ.
  auto bottomPin = root->bottomAnchor().constraintEqualTo(title->bottomAnchor(), titleMargin);
  bottomPin->setPriority(NSLayoutPriorityDefaultHigh);
  auto titleTrailing = root->trailingAnchor().constraintEqualTo(title->trailingAnchor(), resultsWidth + 16);
  NSLayoutConstraint::activate({
      chevron->leadingAnchor().constraintEqualTo(root->leadingAnchor(), chevronLeading),
      chevron->centerYAnchor().constraintEqualTo(title->centerYAnchor()),
      chevron->widthAnchor().constraintEqualToConstant(chevronSize),
      chevron->heightAnchor().constraintEqualToConstant(chevronSize),
      title->leadingAnchor().constraintEqualTo(chevron->trailingAnchor(), titleLeading),
      title->topAnchor().constraintEqualTo(root->topAnchor(), titleMargin),
      bottomPin,
      titleHeight,
      titleTrailing,
      root->trailingAnchor().constraintEqualTo(results->trailingAnchor(), 12),
      results->centerYAnchor().constraintEqualTo(title->centerYAnchor()),
      results->widthAnchor().constraintEqualToConstant(resultsWidth),
      line->leadingAnchor().constraintEqualTo(root->leadingAnchor()),
      line->trailingAnchor().constraintEqualTo(root->trailingAnchor()),
      line->bottomAnchor().constraintEqualTo(root->bottomAnchor()),
      line->heightAnchor().constraintEqualToConstant(1),
  });
  line->setBorderColor(paletteHexDADADA());
  line->setBoxType(NSBoxType::custom);
  cell.setOutlets({root, chevron, title, titleHeight, titleTrailing});
  cell.resultsLabel_ = results;
  cell.bottomLine_ = line;
}

std::shared_ptr<ContentMatchChapterCellView> ContentMatchChapterCellView::makeWithViews()
{
  auto cell = make<ContentMatchChapterCellView>(NSRect{0, 0, 340, 45});
  placeViews(*cell);
  return cell;
}

std::shared_ptr<FigureMatchChapterCellView> FigureMatchChapterCellView::makeWithViews()
{
  auto cell = make<FigureMatchChapterCellView>(NSRect{0, 0, 340, 45});
  placeViews(*cell);
  return cell;
}

void ContentMatchChapterCellView::configure(const std::string& title, const std::string& resultsText,
                                            std::optional<bool> expanded, Callback toggleExpandedMethod,
                                            Callback tabMethod, Callback backtabMethod, Callback upArrowMethod,
                                            Callback downArrowMethod, Callback resizedMethod)
{
  assertMainThread("ContentMatchChapterCellView.configure");
  beginConfiguration(title, std::move(tabMethod), std::move(backtabMethod), std::move(upArrowMethod),
                     std::move(downArrowMethod));
  toggleExpandedMethod_ = std::move(toggleExpandedMethod);
  resizedMethod_ = std::move(resizedMethod);
  prepareLook();

  auto natural = std::make_shared<NSMutableParagraphStyle>();
  natural->setAlignment(NSTextAlignment::natural);
  natural->setLineBreakMode(NSLineBreakMode::byWordWrapping);
  auto field = titleTextField();
  field->setAttributedStringValue(NSAttributedString(title, {{NSAttributedString::Key::paragraphStyle, natural},
                                                             {NSAttributedString::Key::font, boldSystemFont13()},
                                                             {NSAttributedString::Key::foregroundColor,
                                                              paletteBrighterText()}}));
  auto right = std::make_shared<NSMutableParagraphStyle>();
  right->setAlignment(NSTextAlignment::right);
  auto results = resultsLabel();
  results->setAttributedStringValue(NSAttributedString(resultsText, {{NSAttributedString::Key::paragraphStyle, right},
                                                                     {NSAttributedString::Key::font, systemFont12()},
                                                                     {NSAttributedString::Key::foregroundColor,
                                                                      paletteLightText()}}));
  field->setAccessibilityRole("");
  results->setAccessibilityRole("");

  const std::weak_ptr<ContentMatchChapterCellView> weakSelf =
      std::static_pointer_cast<ContentMatchChapterCellView>(shared_from_this());
  showDisclosure(expanded, [weakSelf] {
    const auto self = weakSelf.lock();
    if (self && self->toggleExpandedMethod_)
      self->toggleExpandedMethod_();
  });
  layoutTitle();
  disclosureButton()->trackMouseForDelegate();
  bindTrackingAndKeys();
}

void ContentMatchChapterCellView::layoutTitle()
{
  if (!titleTextField() || !disclosureButton() || !titleTextHeightConstraint())
    return;
  const auto constraint = titleTextHeightConstraint();
  const CGFloat h = fittingTitleHeight();
  if (constraint->constant() == h)
    return;
  constraint->setConstant(h);
  if (resizedMethod_)
    resizedMethod_();
}

void ContentMatchChapterCellView::setFrame(NSRect newFrame)
{
  const CGFloat before = frame().width();
  BasicTableCellView::setFrame(newFrame);
  if (newFrame.width() == before)
    return;
  if (adjustOnFirstDraw_) {
    adjustOnFirstDraw_ = false;
    if (auto field = titleTextField())
      field->setFrameSize({newFrame.width() - disclosureButton()->frame().maxX() -
                               titleTextFieldTrailingConstraint()->constant(),
                           titleTextHeightConstraint()->constant()});
  }
  layoutTitle();
}
