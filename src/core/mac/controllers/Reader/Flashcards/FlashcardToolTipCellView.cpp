#include "core/mac/controllers/Reader/Flashcards/FlashcardToolTipCellView.h"

#include "core/mac/ui/PaletteColors.h"
#include "core/mac/ui/buttons/BasicButton.h"
#include "core/mac/ui/images/NSImageHelpers.h"
#include "core/mac/ui/tables/RowHeights.h"
#include "core/mac/ui/text/NSAttributedStringMeasuring.h"
#include "core/mac/ui/text/StyledText.h"
#include "core/mac/ui/views/BasicView.h"
#include "core/mac/ui/views/LayoutConstraintHelpers.h"
#include "platform/appkit/controls/NSImageView.h"
#include "platform/appkit/controls/NSTextField.h"
#include "platform/appkit/graphics/NSFont.h"
#include "platform/appkit/graphics/NSImage.h"
#include "platform/appkit/text/NSAttributedString.h"
#include "platform/appkit/views/NSLayoutAnchor.h"
#include "platform/appkit/views/NSLayoutConstraint.h"
#include "platform/appkit/views/make.h"
#include "platform/foundation/Localization.h"
#include "platform/foundation/MainThread.h"

#include <algorithm>

namespace {

constexpr CGFloat toolTipBoxInset = 8;
constexpr CGFloat iconBackground = 56;
constexpr CGFloat textsLeading = 12 + iconBackground + 12;
constexpr CGFloat textsTrailing = 12;
constexpr CGFloat instructionsRoom = 20;

} // namespace

FlashcardToolTipCellView::FlashcardToolTipCellView(NSRect frame) : BasicTableCellView(frame) {}

FlashcardToolTipCellView::FlashcardToolTipCellView(const NSCoder& coder) : BasicTableCellView(coder) {}

std::shared_ptr<FlashcardToolTipCellView> FlashcardToolTipCellView::makeWithViews()
{
  auto cell = make<FlashcardToolTipCellView>(NSRect{0, 0, 320, 110});
  auto root = make<BasicView>(NSRect{0, 0, 320, 110});
  root->setTranslatesAutoresizingMaskIntoConstraints(false);
  cell->addSubview(root);
  addFullViewConstraints(root, cell);
  auto inner = make<BasicView>(NSRect{0, 0, 304, 98});
  auto background = make<BasicView>(NSRect{0, 0, iconBackground, iconBackground});
  auto icon = make<NSImageView>(NSRect{0, 0, 28, 28});
  auto header = NSTextField::labelWithString("");
  header->setLineBreakMode(NSLineBreakMode::byWordWrapping);
  auto instructions = make<BasicButton>(NSRect{0, 0, 200, 40});
  instructions->setBordered(false);
  instructions->setAlignment(NSTextAlignment::left);
  for (const std::shared_ptr<NSView>& view : {std::shared_ptr<NSView>(inner), std::shared_ptr<NSView>(background),
                                              std::shared_ptr<NSView>(icon), std::shared_ptr<NSView>(header),
                                              std::shared_ptr<NSView>(instructions)})
    view->setTranslatesAutoresizingMaskIntoConstraints(false);
  root->addSubview(inner);
  inner->addSubview(background);
  background->addSubview(icon);
  inner->addSubview(header);
  inner->addSubview(instructions);
  auto headerHeight = header->heightAnchor().constraintEqualToConstant(16);
  auto instructionsHeight = instructions->heightAnchor().constraintEqualToConstant(40);
  NSLayoutConstraint::activate({
      inner->leadingAnchor().constraintEqualTo(root->leadingAnchor(), toolTipBoxInset),
      root->trailingAnchor().constraintEqualTo(inner->trailingAnchor(), toolTipBoxInset),
      inner->topAnchor().constraintEqualTo(root->topAnchor(), rowMargin),
      root->bottomAnchor().constraintEqualTo(inner->bottomAnchor(), rowMargin),
      background->leadingAnchor().constraintEqualTo(inner->leadingAnchor(), 12),
      background->topAnchor().constraintEqualTo(inner->topAnchor(), 12),
      background->widthAnchor().constraintEqualToConstant(iconBackground),
      background->heightAnchor().constraintEqualToConstant(iconBackground),
      icon->centerXAnchor().constraintEqualTo(background->centerXAnchor()),
      icon->centerYAnchor().constraintEqualTo(background->centerYAnchor()),
      icon->widthAnchor().constraintEqualToConstant(28),
      icon->heightAnchor().constraintEqualToConstant(28),
      header->leadingAnchor().constraintEqualTo(inner->leadingAnchor(), textsLeading),
      inner->trailingAnchor().constraintEqualTo(header->trailingAnchor(), textsTrailing),
      header->topAnchor().constraintEqualTo(inner->topAnchor(), textsTop),
      headerHeight,
      instructions->leadingAnchor().constraintEqualTo(inner->leadingAnchor(), textsLeading),
      inner->trailingAnchor().constraintEqualTo(instructions->trailingAnchor(), textsTrailing),
      instructions->topAnchor().constraintEqualTo(header->bottomAnchor(), textsGap),
      instructionsHeight,
      // The box is as tall as its texts (always taller than the icon's ground).
      inner->bottomAnchor().constraintEqualTo(instructions->bottomAnchor(), textsBottom),
  });
  cell->theView_ = root;
  cell->innerView_ = inner;
  cell->imageBackgroundView_ = background;
  cell->studyTipImageView_ = icon;
  cell->studyTipHeaderTextField_ = header;
  cell->studyTipHeaderHeightConstraint_ = headerHeight;
  cell->studyTipInstructionsButton_ = instructions;
  cell->studyTipInstructionsHeightConstraint_ = instructionsHeight;
  return cell;
}

void FlashcardToolTipCellView::configure(const NSAttributedString& instructions, ActionMethod actionMethod)
{
  assertMainThread("FlashcardToolTipCellView.configure");
  setBackgroundColor(paletteAllOnes());
  theView()->setBackgroundColor(paletteAllOnes());
  actionMethod_ = std::move(actionMethod);
  const auto inner = innerView();
  inner->setBorderWidth(1);
  inner->setBorderColor(paletteNavbarAndButtonsBackground());
  inner->setCornerRadius(8);
  studyTipImageView()->setImage(tinted(NSImage::imageNamed("study_tip"), paletteBrandPrimary()));
  studyTipHeaderTextField()->setAttributedStringValue(
      styled(NSLocalizedString("Study Tip"), NSFont::systemFont(13, NSFont::Weight::bold), paletteBrightText()));
  imageBackgroundView()->setBackgroundColor(paletteHexEAF7FC());
  bindInputs();
  const auto button = studyTipInstructionsButton();
  button->setAttributedTitle(instructions);
  button->setToolTip(instructions.string());
  updateHeights();
}

void FlashcardToolTipCellView::bindInputs()
{
  subscriptions_.clear();
  const std::weak_ptr<FlashcardToolTipCellView> weak =
      std::static_pointer_cast<FlashcardToolTipCellView>(shared_from_this());
  subscriptions_.push_back(studyTipInstructionsButton()->pressed().sink([weak] {
    if (const auto self = weak.lock(); self && self->actionMethod_)
      self->actionMethod_();
  }));
}

CGFloat FlashcardToolTipCellView::textWidth() const
{
  return std::max<CGFloat>(0, frame().width() - 2 * toolTipBoxInset - textsLeading - textsTrailing);
}

void FlashcardToolTipCellView::updateHeights()
{
  const auto header = height(studyTipHeaderTextField()->attributedStringValue(), textWidth(), 0);
  bool changed = false;
  if (studyTipHeaderHeightConstraint()->constant() != header) {
    studyTipHeaderHeightConstraint()->setConstant(header);
    changed = true;
  }
  const auto instructions =
      height(studyTipInstructionsButton()->attributedTitle(), textWidth(), 0) + instructionsRoom;
  if (studyTipInstructionsHeightConstraint()->constant() != instructions) {
    studyTipInstructionsHeightConstraint()->setConstant(instructions);
    changed = true;
  }
  if (changed)
    noteRowHeightLater(*this);
}

void FlashcardToolTipCellView::setFrame(NSRect frame)
{
  const bool widthChanged = frame.width() != this->frame().width();
  BasicTableCellView::setFrame(frame);
  // The heights follow the width here, in layout, never while drawing.
  if (widthChanged && studyTipHeaderHeightConstraint_.get())
    updateHeights();
}
