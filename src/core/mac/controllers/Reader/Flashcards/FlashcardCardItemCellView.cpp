#include "core/mac/controllers/Reader/Flashcards/FlashcardCardItemCellView.h"

#include "core/mac/controllers/Reader/FigureViewer/JQImageHandler.h"
#include "core/mac/coordinators/Reader/FlashcardPanelCoordinator.h"
#include "core/mac/ui/NSColorFromHex.h"
#include "core/mac/ui/PaletteColors.h"
#include "core/mac/ui/accessibility/Announce.h"
#include "core/mac/ui/boxes/BasicBox.h"
#include "core/mac/ui/buttons/BasicButton.h"
#include "core/mac/ui/buttons/TintedImageButton.h"
#include "core/mac/ui/dialogs/QuestionHandler.h"
#include "core/mac/ui/images/BasicImageView.h"
#include "core/mac/ui/images/NSImageHelpers.h"
#include "core/mac/ui/tables/RowHeights.h"
#include "core/mac/ui/text/BasicTextField.h"
#include "core/mac/ui/text/NSAttributedStringMeasuring.h"
#include "core/mac/ui/text/StyledText.h"
#include "core/mac/ui/views/BasicView.h"
#include "core/mac/ui/views/CardAnimations.h"
#include "core/mac/ui/views/LayoutConstraintHelpers.h"
#include "core/shared/viewmodels/FigureViewModel.h"
#include "core/shared/viewmodels/FlashcardCardViewModel.h"
#include "platform/appkit/accessibility/NSAccessibilityConstants.h"
#include "platform/appkit/app/NSWorkspace.h"
#include "platform/appkit/controls/NSCell.h"
#include "platform/appkit/controls/NSImageView.h"
#include "platform/appkit/controls/NSScrollView.h"
#include "platform/appkit/controls/NSTableView.h"
#include "platform/appkit/controls/NSTextField.h"
#include "platform/appkit/graphics/NSColor.h"
#include "platform/appkit/graphics/NSFont.h"
#include "platform/appkit/graphics/NSImage.h"
#include "platform/appkit/graphics/NSShadow.h"
#include "platform/appkit/layers/CABasicAnimation.h"
#include "platform/appkit/layers/CALayer.h"
#include "platform/appkit/text/NSAttributedString.h"
#include "platform/appkit/text/NSTextContainer.h"
#include "platform/appkit/views/NSLayoutAnchor.h"
#include "platform/appkit/views/NSLayoutConstraint.h"
#include "platform/appkit/views/NSWindow.h"
#include "platform/appkit/views/make.h"
#include "platform/foundation/DispatchQueue.h"
#include "platform/foundation/Localization.h"
#include "platform/foundation/MainThread.h"
#include "platform/foundation/Notification.h"
#include "platform/lexivane/books/Book.h"
#include "platform/lexivane/books/FigureCollection.h"
#include "platform/reactive/HandlerCall.h"
#include "platform/reactive/operators/Merge.h"
#include "platform/reactive/operators/Skip.h"

#include <algorithm>

namespace {

constexpr CGFloat iconSize = 24;
// The box's inset in the row, and the view-only label's and the inputs' in the box.
constexpr CGFloat boxInset = 8;
constexpr CGFloat labelInset = 20;
constexpr CGFloat inputLeading = 18;
constexpr CGFloat inputTrailing = 46;
constexpr CGFloat minimumInputHeight = 30;
constexpr CGFloat figureInputHeight = 116;
constexpr CGFloat moreRoom = 65;
constexpr CGFloat minimumTop = 35;
constexpr CGFloat hoverGrowth = 5;

void call(const FlashcardCardItemCellView::Callback& callback)
{
  if (callback)
    callback();
}

bool lit(const BasicButton& icon) { return icon.image() != nullptr; }

std::shared_ptr<NSFont> frontFont() { return NSFont::systemFont(17); }
std::shared_ptr<NSFont> backFont() { return NSFont::systemFont(17, NSFont::Weight::light); }

template <class View>
void setHidden(std::initializer_list<std::shared_ptr<View>> views, bool hidden)
{
  for (const auto& view : views)
    if (view)
      view->setHidden(hidden);
}

void hide(std::initializer_list<std::shared_ptr<NSView>> views) { setHidden(views, true); }
void show(std::initializer_list<std::shared_ptr<NSView>> views) { setHidden(views, false); }

std::shared_ptr<NSView> asView(const std::shared_ptr<NSView>& view) { return view; }

} // namespace

// MARK: Card data

void FlashcardCardItemCellView::CardData::reset()
{
  auto original = std::move(originalRecord);
  *this = CardData();
  originalRecord = std::move(original);
}

void FlashcardCardItemCellView::CardData::setText(const std::string& value)
{
  reset();
  isText = true;
  text = value;
  tooltip = value;
}

// MARK: Making

FlashcardCardItemCellView::FlashcardCardItemCellView(NSRect frame)
    : BasicTableCellView(frame), frontHandler_(std::make_shared<JQImageHandler>()),
      backHandler_(std::make_shared<JQImageHandler>())
{
}

FlashcardCardItemCellView::FlashcardCardItemCellView(const NSCoder& coder)
    : BasicTableCellView(coder), frontHandler_(std::make_shared<JQImageHandler>()),
      backHandler_(std::make_shared<JQImageHandler>())
{
}

FlashcardCardItemCellView::~FlashcardCardItemCellView() = default;

std::shared_ptr<FlashcardCardItemCellView> FlashcardCardItemCellView::strongSelf()
{
  return std::static_pointer_cast<FlashcardCardItemCellView>(shared_from_this());
}

std::weak_ptr<FlashcardCardItemCellView> FlashcardCardItemCellView::weakSelf() { return strongSelf(); }

std::shared_ptr<NSImage> FlashcardCardItemCellView::placeholderImage()
{
  return tinted(NSImage::imageNamed("icon_tab_figures"), paletteBrighterText());
}

std::shared_ptr<FlashcardCardItemCellView> FlashcardCardItemCellView::makeWithViews()
{
  constexpr CGFloat width = 320;
  auto cell = make<FlashcardCardItemCellView>(NSRect{0, 0, width, viewingCardHeight + 2 * rowMargin});
  auto root = make<BasicView>(NSRect{0, 0, width, viewingCardHeight + 2 * rowMargin});
  root->setTranslatesAutoresizingMaskIntoConstraints(false);
  cell->addSubview(root);
  addFullViewConstraints(root, cell);
  auto inner = make<BasicView>(NSRect{0, 0, width - 2 * boxInset, viewingCardHeight});
  inner->setTranslatesAutoresizingMaskIntoConstraints(false);
  // The box is the last stop of the keyboard in a shown card.
  inner->setAcceptsFirst(true);
  root->addSubview(inner);

  auto leadingMark = make<NSImageView>(NSRect{0, 0, iconSize, iconSize});
  auto trailingMark = make<NSImageView>(NSRect{0, 0, iconSize, iconSize});
  auto remove = make<BasicButton>(NSRect{0, 0, iconSize, iconSize});
  auto edit = make<BasicButton>(NSRect{0, 0, iconSize, iconSize});
  auto viewImage = make<BasicImageView>(NSRect{0, 0, 200, 100});
  viewImage->setImageScaling(NSImageScaling::scaleProportionallyDown);
  auto viewLabel = BasicTextField::label(NSRect{0, 0, 200, 21});
  viewLabel->setAlignment(NSTextAlignment::center);
  viewLabel->cell()->setWraps(true);
  auto more = make<BasicButton>(NSRect{0, 0, 60, 20});

  struct Side {
    std::shared_ptr<NSTextField> caption;
    std::shared_ptr<BasicBox> box;
    std::shared_ptr<TextViewWithPlaceholder> text;
    std::shared_ptr<NSScrollView> scroll;
    std::shared_ptr<BasicImageView> image;
    std::shared_ptr<BasicButton> removeFigure;
    std::shared_ptr<TintedImageButton> insertFigure;
    std::shared_ptr<BasicTextField> error;
    std::shared_ptr<NSLayoutConstraint> height;
  };
  const auto makeSide = [&] {
    Side side;
    side.caption = NSTextField::labelWithString("");
    side.box = make<BasicBox>(NSRect{0, 0, 200, minimumInputHeight + 4});
    side.box->setTitlePosition(NSTitlePosition::noTitle);
    side.scroll = make<NSScrollView>(NSRect{0, 0, 200, minimumInputHeight});
    side.scroll->setDrawsBackground(false);
    side.scroll->setHasVerticalScroller(false);
    side.text = make<TextViewWithPlaceholder>(NSRect{0, 0, 200, minimumInputHeight});
    side.text->setAutoresizingMask({NSAutoresizingMaskOptions::width});
    side.text->setRichText(false);
    side.scroll->setDocumentView(side.text);
    side.image = make<BasicImageView>(NSRect{0, 0, figureInputHeight, figureInputHeight});
    side.image->setImageScaling(NSImageScaling::scaleProportionallyDown);
    side.removeFigure = make<BasicButton>(NSRect{0, 0, 20, 20});
    side.removeFigure->setBordered(false);
    side.removeFigure->setImage(NSImage::imageNamed("delete_card"));
    side.insertFigure = make<TintedImageButton>(NSRect{0, 0, 22, 22});
    side.insertFigure->setBordered(false);
    side.error = BasicTextField::label(NSRect{0, 0, 180, 16});
    side.error->setAlignment(NSTextAlignment::right);
    return side;
  };
  Side front = makeSide();
  Side back = makeSide();
  auto swap = make<BasicButton>(NSRect{0, 0, 20, 20});
  swap->setBordered(false);
  auto divider = make<BasicBox>(NSRect{0, 0, 200, 1});
  divider->setTitlePosition(NSTitlePosition::noTitle);
  auto cancel = make<BasicButton>(NSRect{0, 0, 64, 28});
  cancel->setBordered(false);
  auto save = make<BasicButton>(NSRect{0, 0, 64, 28});

  std::vector<std::shared_ptr<NSView>> views{leadingMark, trailingMark, remove, edit, viewImage, viewLabel, more,
                                             swap, divider, cancel, save};
  for (const auto* side : {&front, &back})
    for (const std::shared_ptr<NSView>& view :
         {asView(side->caption), asView(side->box), asView(side->scroll), asView(side->image),
          asView(side->removeFigure), asView(side->insertFigure), asView(side->error)})
      views.push_back(view);
  for (const auto& view : views) {
    view->setTranslatesAutoresizingMaskIntoConstraints(false);
    inner->addSubview(view);
  }
  for (const auto& icon : {remove, edit})
    icon->setBordered(false);

  auto innerHeight = inner->heightAnchor().constraintEqualToConstant(viewingCardHeight);
  auto labelHeight = viewLabel->heightAnchor().constraintEqualToConstant(21);
  auto labelTop = viewLabel->topAnchor().constraintEqualTo(inner->topAnchor(), minimumTop);
  front.height = front.scroll->heightAnchor().constraintEqualToConstant(minimumInputHeight);
  back.height = back.scroll->heightAnchor().constraintEqualToConstant(minimumInputHeight);
  std::vector<std::shared_ptr<NSLayoutConstraint>> constraints{
      inner->leadingAnchor().constraintEqualTo(root->leadingAnchor(), boxInset),
      root->trailingAnchor().constraintEqualTo(inner->trailingAnchor(), boxInset),
      inner->topAnchor().constraintEqualTo(root->topAnchor(), rowMargin),
      root->bottomAnchor().constraintEqualTo(inner->bottomAnchor(), rowMargin),
      innerHeight,
      // View mode.
      leadingMark->leadingAnchor().constraintEqualTo(inner->leadingAnchor(), 8),
      leadingMark->bottomAnchor().constraintEqualTo(inner->bottomAnchor(), -4),
      trailingMark->trailingAnchor().constraintEqualTo(inner->trailingAnchor(), -8),
      trailingMark->bottomAnchor().constraintEqualTo(inner->bottomAnchor(), -4),
      edit->trailingAnchor().constraintEqualTo(inner->trailingAnchor(), -8),
      remove->trailingAnchor().constraintEqualTo(edit->leadingAnchor(), -6),
      viewLabel->leadingAnchor().constraintEqualTo(inner->leadingAnchor(), labelInset),
      inner->trailingAnchor().constraintEqualTo(viewLabel->trailingAnchor(), labelInset),
      labelTop,
      labelHeight,
      viewImage->leadingAnchor().constraintEqualTo(inner->leadingAnchor(), labelInset),
      inner->trailingAnchor().constraintEqualTo(viewImage->trailingAnchor(), labelInset),
      viewImage->topAnchor().constraintEqualTo(inner->topAnchor(), 34),
      viewImage->heightAnchor().constraintEqualToConstant(viewingCardHeight - 68),
      more->trailingAnchor().constraintEqualTo(inner->trailingAnchor(), -10),
      more->bottomAnchor().constraintEqualTo(inner->bottomAnchor(), -6),
      more->widthAnchor().constraintEqualToConstant(60),
      more->heightAnchor().constraintEqualToConstant(20),
      // Edit mode, top down: front caption, front input, swap row, back caption, back
      // input, Cancel and Save.
      front.caption->leadingAnchor().constraintEqualTo(inner->leadingAnchor(), 16),
      front.caption->topAnchor().constraintEqualTo(inner->topAnchor(), 8),
      front.caption->heightAnchor().constraintEqualToConstant(15),
      front.error->trailingAnchor().constraintEqualTo(inner->trailingAnchor(), -16),
      front.error->centerYAnchor().constraintEqualTo(front.caption->centerYAnchor()),
      front.scroll->topAnchor().constraintEqualTo(front.caption->bottomAnchor(), 4),
      front.height,
      swap->topAnchor().constraintEqualTo(front.scroll->bottomAnchor(), 8),
      swap->trailingAnchor().constraintEqualTo(inner->trailingAnchor(), -16),
      swap->widthAnchor().constraintEqualToConstant(20),
      swap->heightAnchor().constraintEqualToConstant(20),
      divider->leadingAnchor().constraintEqualTo(inner->leadingAnchor(), 16),
      divider->trailingAnchor().constraintEqualTo(swap->leadingAnchor(), -8),
      divider->centerYAnchor().constraintEqualTo(swap->centerYAnchor()),
      divider->heightAnchor().constraintEqualToConstant(1),
      back.caption->leadingAnchor().constraintEqualTo(inner->leadingAnchor(), 16),
      back.caption->topAnchor().constraintEqualTo(swap->bottomAnchor(), 6),
      back.caption->heightAnchor().constraintEqualToConstant(15),
      back.scroll->topAnchor().constraintEqualTo(back.caption->bottomAnchor(), 4),
      back.height,
      save->topAnchor().constraintEqualTo(back.scroll->bottomAnchor(), 14),
      save->trailingAnchor().constraintEqualTo(inner->trailingAnchor(), -12),
      save->widthAnchor().constraintEqualToConstant(64),
      save->heightAnchor().constraintEqualToConstant(28),
      cancel->trailingAnchor().constraintEqualTo(save->leadingAnchor(), -6),
      cancel->centerYAnchor().constraintEqualTo(save->centerYAnchor()),
      cancel->widthAnchor().constraintEqualToConstant(64),
      cancel->heightAnchor().constraintEqualToConstant(28),
  };
  for (const auto& icon : {remove, edit}) {
    constraints.push_back(icon->topAnchor().constraintEqualTo(inner->topAnchor(), 6));
    constraints.push_back(icon->widthAnchor().constraintEqualToConstant(iconSize));
    constraints.push_back(icon->heightAnchor().constraintEqualToConstant(iconSize));
  }
  for (const auto& mark : {leadingMark, trailingMark}) {
    constraints.push_back(mark->widthAnchor().constraintEqualToConstant(iconSize));
    constraints.push_back(mark->heightAnchor().constraintEqualToConstant(iconSize));
  }
  for (const auto* side : {&front, &back}) {
    constraints.push_back(side->scroll->leadingAnchor().constraintEqualTo(inner->leadingAnchor(), inputLeading));
    constraints.push_back(inner->trailingAnchor().constraintEqualTo(side->scroll->trailingAnchor(), inputTrailing));
    // The box frames the input, two points out.
    constraints.push_back(side->box->leadingAnchor().constraintEqualTo(side->scroll->leadingAnchor(), -2));
    constraints.push_back(side->box->trailingAnchor().constraintEqualTo(side->scroll->trailingAnchor(), 2));
    constraints.push_back(side->box->topAnchor().constraintEqualTo(side->scroll->topAnchor(), -2));
    constraints.push_back(side->box->bottomAnchor().constraintEqualTo(side->scroll->bottomAnchor(), 2));
    constraints.push_back(side->insertFigure->trailingAnchor().constraintEqualTo(inner->trailingAnchor(), -16));
    constraints.push_back(side->insertFigure->centerYAnchor().constraintEqualTo(side->scroll->centerYAnchor()));
    constraints.push_back(side->insertFigure->widthAnchor().constraintEqualToConstant(22));
    constraints.push_back(side->insertFigure->heightAnchor().constraintEqualToConstant(22));
    // A figure stands where the input would, as high as the input's figure height.
    constraints.push_back(side->image->leadingAnchor().constraintEqualTo(side->scroll->leadingAnchor()));
    constraints.push_back(side->image->topAnchor().constraintEqualTo(side->scroll->topAnchor()));
    constraints.push_back(side->image->heightAnchor().constraintEqualTo(side->scroll->heightAnchor()));
    constraints.push_back(side->image->widthAnchor().constraintEqualTo(side->scroll->heightAnchor()));
    constraints.push_back(side->removeFigure->leadingAnchor().constraintEqualTo(side->image->trailingAnchor(), 8));
    constraints.push_back(side->removeFigure->topAnchor().constraintEqualTo(side->image->topAnchor()));
    constraints.push_back(side->removeFigure->widthAnchor().constraintEqualToConstant(20));
    constraints.push_back(side->removeFigure->heightAnchor().constraintEqualToConstant(20));
  }
  NSLayoutConstraint::activate(constraints);

  cell->theView_ = root;
  cell->innerView_ = inner;
  cell->leadingConfidenceGraphic_ = leadingMark;
  cell->trailingConfidenceGraphic_ = trailingMark;
  cell->deleteButton_ = remove;
  cell->editButton_ = edit;
  cell->viewOnlyImageView_ = viewImage;
  cell->viewOnlyLabel_ = viewLabel;
  cell->frontEditLabel_ = front.caption;
  cell->frontEditBox_ = front.box;
  cell->frontTextView_ = front.text;
  cell->frontTextImageView_ = front.image;
  cell->frontImageDelete_ = front.removeFigure;
  cell->frontTextScrollView_ = front.scroll;
  cell->frontTextInsertFigure_ = front.insertFigure;
  cell->frontErrorLabel_ = front.error;
  cell->swapButton_ = swap;
  cell->backEditLabel_ = back.caption;
  cell->backEditBox_ = back.box;
  cell->backTextView_ = back.text;
  cell->backTextImageView_ = back.image;
  cell->backImageDelete_ = back.removeFigure;
  cell->backTextScrollView_ = back.scroll;
  cell->backTextInsertFigure_ = back.insertFigure;
  cell->backErrorLabel_ = back.error;
  cell->moreButton_ = more;
  cell->cancelButton_ = cancel;
  cell->saveButton_ = save;
  cell->dividerLine_ = divider;
  cell->frontTextScrollViewHeightConstraint_ = front.height;
  cell->backTextScrollViewHeightConstraint_ = back.height;
  cell->viewOnlyHeightConstraint_ = labelHeight;
  cell->viewOnlyTopConstraint_ = labelTop;
  cell->innerViewHeightConstraint_ = innerHeight;
  return cell;
}

// MARK: Configuring

void FlashcardCardItemCellView::configure(const std::shared_ptr<FlashcardCardViewModel>& card,
                                          const std::shared_ptr<FlashcardPanelCoordinator>& delegate,
                                          bool showConfidenceGraphics, bool hasFigures,
                                          const std::optional<std::string>& pendingText,
                                          const std::optional<JQBookLocation>& pendingImageLocation,
                                          const std::optional<std::string>& pendingImagePath,
                                          const std::optional<std::string>& pendingAltText,
                                          const std::shared_ptr<Book>& book, Callback focusMethod, Callback tabMethod,
                                          Callback backtabMethod)
{
  assertMainThread("FlashcardCardItemCellView.configure");
  ++configuration_;
  keysOnceInWindow_.reset();
  saving_ = false;
  setBackgroundColor(paletteAllOnes());
  theView()->setBackgroundColor(paletteAllOnes());
  focusMethod_ = std::move(focusMethod);
  tabMethod_ = std::move(tabMethod);
  backtabMethod_ = std::move(backtabMethod);
  inEditMode_ = false;
  frontIsText_ = true;
  backIsText_ = true;
  delegate_ = delegate;
  card_ = card;
  hasFigures_ = hasFigures;
  book_ = book;
  saveButton()->setBackgroundColor(paletteBrandPrimary());

  frontCardEditted_ = false;
  backCardEditted_ = false;
  frontCardData_->reset();
  backCardData_->reset();
  frontCardData_->originalRecord =
      card ? std::optional<JQFlashcardContentRecord>(card->frontContent()) : std::nullopt;
  backCardData_->originalRecord = card ? std::optional<JQFlashcardContentRecord>(card->backContent()) : std::nullopt;
  frontShowing_ = true;

  const auto inner = innerView();
  inner->setBorderWidth(1);
  inner->setBorderColor(paletteHexDADADA());
  inner->setBackgroundColor(paletteAllOnes());
  inner->setCornerRadius(4);
  inner->setShadow(std::make_shared<NSShadow>());

  const auto divider = dividerLine();
  divider->setBorderColor(paletteHexDADADA());
  divider->setBoxType(NSBoxType::custom);
  divider->setFrame({divider->frame().origin, {divider->frame().width(), 1}});
  divider->setAcceptsFirst(false);

  inner->setShadowOpacity(0.5f);
  inner->setShadowColor(paletteBlackHalfAlpha());
  inner->setShadowOffset({0, 0});
  inner->setShadowRadius(2);
  inner->addOwnTrackingArea();
  inner->setUseBasicFocusMe(true);

  const auto label = viewOnlyLabel();
  label->setFont(NSFont::systemFont(17));
  label->setTextColor(paletteBrighterText());
  label->setHidden(false);
  label->setAccessibilityRole(NSAccessibilityButtonRole);
  label->setAccessibilityLabel(NSLocalizedString("Show back of card"));
  viewOnlyImageView()->setBackgroundColor(paletteHexFFFFFF());

  for (const bool front : {true, false}) {
    const auto insert = front ? frontTextInsertFigure() : backTextInsertFigure();
    const auto image = front ? frontTextImageView() : backTextImageView();
    const auto remove = front ? frontImageDelete() : backImageDelete();
    insert->setHidden(true);
    image->setHidden(true);
    image->setBorderColor(paletteHexDADADA());
    image->setBorderWidth(1);
    image->setBackgroundColor(paletteAllOnes());
    remove->setHidden(true);
  }
  for (const auto& box : {frontEditBox(), backEditBox()}) {
    box->setBorderWidth(1);
    box->setBorderColor(paletteHexDADADA());
    box->setBoxType(NSBoxType::custom);
    box->setBackgroundColor(paletteAllOnes());
  }
  const auto viewImage = viewOnlyImageView();
  viewImage->setHidden(true);
  viewImage->setAccessibilityRole(NSAccessibilityButtonRole);
  viewImage->setAccessibilityLabel(NSLocalizedString("Show back of card"));
  moreButton()->setHidden(true);

  frontEditLabel()->setAttributedStringValue(
      styled(NSLocalizedString("Front"), NSFont::boldSystemFont(12), paletteBrighterText()));
  frontEditLabel()->setHidden(true);
  backEditLabel()->setAttributedStringValue(
      styled(NSLocalizedString("Back"), NSFont::boldSystemFont(12), paletteBrighterText()));
  backEditLabel()->setHidden(true);

  // Marks. A mark given in a review window reaches the card's model, and the row shows
  // it without a reload.
  trailingConfidenceGraphic()->setHidden(true);
  markSubscription_ = AnyCancellable();
  if (showConfidenceGraphics) {
    leadingConfidenceGraphic()->setHidden(false);
    showConfidenceGraphics_ = true;
    showMark(card ? card->latestProficiency() : ProficiencyType::unknown);
    if (card) {
      const std::weak_ptr<FlashcardCardItemCellView> weak = strongSelf();
      markSubscription_ = card->currentProficiency.publisher().dropFirst().sink([weak](ProficiencyType mark) {
        if (const auto row = weak.lock(); row && row->showConfidenceGraphics_)
          row->showMark(mark);
      });
    }
  } else {
    leadingConfidenceGraphic()->setHidden(true);
    showConfidenceGraphics_ = false;
  }

  const struct {
    std::shared_ptr<BasicButton> button;
    const char* image;
    const char* mouseOver;
    const char* label;
  } icons[] = {{deleteButton(), "delete_card", "delete_blue", "Delete card"},
               {editButton(), "edit", "edit_blue", "Edit card"}};
  for (const auto& each : icons) {
    each.button->setImage(NSImage::imageNamed(each.image));
    each.button->setAlternateImage(NSImage::imageNamed(each.mouseOver));
    each.button->setEnabled(true);
    each.button->trackAlternateImageOnMouseOver();
    each.button->setToolTip(NSLocalizedString(each.label));
    each.button->setAccessibilityLabel(NSLocalizedString(each.label));
    each.button->setAccessibilityHelp(std::nullopt);
    each.button->setBackgroundColor(paletteClear());
  }

  swapButton()->setImage(NSImage::imageNamed("swap"));
  swapButton()->setToolTip(NSLocalizedString("Swap the front and back cards"));
  swapButton()->setAccessibilityLabel(NSLocalizedString("Swap"));
  frontImageDelete()->setToolTip(NSLocalizedString("Delete the front card's figure"));
  frontImageDelete()->setAccessibilityLabel(NSLocalizedString("Delete figure"));
  backImageDelete()->setToolTip(NSLocalizedString("Delete the back card's figure"));
  backImageDelete()->setAccessibilityLabel(NSLocalizedString("Delete figure"));

  saveButton()->setHidden(true);
  cancelButton()->setHidden(true);
  saveButton()->setupTextButton(NSLocalizedString("Save"), NSTextAlignment::center, paletteHexFFFFFF(),
                                paletteBrandPrimary(), paletteHexFFFFFF(), paletteBrandSecondary(), 4,
                                NSFont::systemFont(14));
  saveButton()->setEnabled(true);
  cancelButton()->setAttributedTitle(styled(NSLocalizedString("Cancel"), NSFont::systemFont(14), paletteBrighterText()));

  // The icons show only with the hover look.
  deleteButton()->setImage(nullptr);
  editButton()->setImage(nullptr);
  deleteButton()->setHidden(false);
  editButton()->setHidden(false);
  hide({frontTextScrollView(), frontEditBox(), swapButton(), dividerLine(), backTextScrollView(), backEditBox()});

  const struct {
    std::shared_ptr<TextViewWithPlaceholder> text;
    const char* placeholder;
    std::shared_ptr<NSFont> font;
  } texts[] = {{frontTextView(), "Front of card", NSFont::systemFont(16)},
               {backTextView(), "Back of card", NSFont::systemFont(14)}};
  const auto self = strongSelf();
  for (const auto& each : texts) {
    // A reused row may still hold the focus in an input.
    if (const auto window = each.text->window(); window && window->firstResponder() == each.text)
      window->makeFirstResponder(nullptr);
    each.text->setAlignment(NSTextAlignment::center);
    each.text->setPlaceholderString(NSLocalizedString(each.placeholder));
    each.text->setDelegate(std::static_pointer_cast<NSTextViewDelegate>(self));
    each.text->setFont(each.font);
    each.text->textContainer()->setMaximumNumberOfLines(1);
    each.text->textContainer()->setLineBreakMode(NSLineBreakMode::byTruncatingTail);
    each.text->setResponderDelegate(std::static_pointer_cast<TextViewWithPlaceholderProtocol>(self));
    each.text->setTextColor(paletteBrighterText());
  }

  for (const auto& error : {frontErrorLabel(), backErrorLabel()}) {
    error->setStringValue(NSLocalizedString("Text field can't be blank"));
    error->setTextColor(paletteHexFF0000());
    error->setFont(NSFont::systemFont(14));
  }
  hideErrors();

  frontTextView()->setAccessibilityLabel(NSLocalizedString("Front of card"));
  backTextView()->setAccessibilityLabel(NSLocalizedString("Back of card"));
  frontTextInsertFigure()->setToolTip(
      NSLocalizedString("Show the figure picker dialog and choose a figure for the front of the card"));
  frontTextInsertFigure()->setAccessibilityLabel(NSLocalizedString("Select a Figure for card front"));
  backTextInsertFigure()->setToolTip(
      NSLocalizedString("Show the figure picker dialog and choose a figure for the back of the card"));
  backTextInsertFigure()->setAccessibilityLabel(NSLocalizedString("Select a Figure for card back"));
  frontTextImageView()->setAccessibilityLabel(NSLocalizedString("Front card figure"));
  backTextImageView()->setAccessibilityLabel(NSLocalizedString("Back card figure"));

  for (const auto& insert : {frontTextInsertFigure(), backTextInsertFigure()}) {
    insert->setUsingBaseImage(false);
    insert->setBaseImage({NSImage::imageNamed("icon_tab_figures"), paletteBrighterText(), false});
    insert->setAltImage({NSImage::imageNamed("icon_tab_figures"), paletteHex949494()});
    insert->setBackgroundColor(paletteAllOnes());
  }

  backShowingMore_ = false;
  frontShowingMore_ = false;
  inTrackingArea_ = false;
  mouseOverByMouse_ = false;
  moreButton()->setupTextButton(NSLocalizedString("more"), NSTextAlignment::right, paletteBrandPrimary(),
                                paletteAllOnes(), paletteThemeColor9C(), paletteAllOnes(), 4, NSFont::systemFont(14));

  bindInputs();
  if (card) {
    loadCardData();
    showFront();
  } else {
    setPendingContent(pendingText, pendingImagePath, pendingImageLocation, pendingAltText);
    enterEditMode();
  }
  updateItemResponders();
  updateCardHeight();
  addOwnTrackingArea();
}

// MARK: Display

CGFloat FlashcardCardItemCellView::labelWidth() const
{
  return std::max<CGFloat>(0, frame().width() - 2 * boxInset - 2 * labelInset);
}

CGFloat FlashcardCardItemCellView::inputWidth() const
{
  return std::max<CGFloat>(0, frame().width() - 2 * boxInset - inputLeading - inputTrailing);
}

void FlashcardCardItemCellView::setFrame(NSRect frame)
{
  const bool widthChanged = frame.width() != this->frame().width();
  BasicTableCellView::setFrame(frame);
  // Heights follow the width here, in layout, never while drawing.
  if (widthChanged && theView_.get() && innerViewHeightConstraint())
    updateCardHeight();
}

void FlashcardCardItemCellView::showCardData()
{
  frontIsText_ = frontCardData_->isText;
  backIsText_ = backCardData_->isText;
  const auto& front = *frontCardData_;
  const auto label = viewOnlyLabel();
  const auto viewImage = viewOnlyImageView();
  if (front.isText) {
    label->setStringValue(front.text.value_or(""));
    label->setToolTip(front.tooltip);
    frontTextView()->setString(front.text.value_or(""));
    frontTextView()->setToolTip(front.tooltip);
    viewImage->setImage(nullptr);
    viewImage->setToolTip(std::string());
    frontTextImageView()->setImage(nullptr);
    frontTextImageView()->setToolTip(std::string());
  } else {
    viewImage->setImage(front.image);
    viewImage->setBackgroundColor(paletteHexFFFFFF());
    viewImage->setToolTip(front.tooltip);
    frontTextImageView()->setImage(front.image);
    frontTextImageView()->setToolTip(front.tooltip);
    label->setStringValue("");
    label->setToolTip(std::string());
    frontTextView()->setString("");
    frontTextView()->setToolTip(std::string());
  }
  const auto& back = *backCardData_;
  if (back.isText) {
    backTextView()->setString(back.text.value_or(""));
    backTextView()->setToolTip(back.tooltip);
    backTextImageView()->setImage(nullptr);
    backTextImageView()->setToolTip(std::string());
  } else {
    backTextImageView()->setImage(back.image);
    backTextImageView()->setToolTip(back.tooltip);
    backTextView()->setString("");
    backTextView()->setToolTip(std::string());
  }
  hideErrors();
  updateItemResponders();
  updateCardHeight();
}

void FlashcardCardItemCellView::sizeInput(bool front)
{
  const bool isText = front ? frontIsText_ : backIsText_;
  const auto constraint = front ? frontTextScrollViewHeightConstraint() : backTextScrollViewHeightConstraint();
  if (!isText) {
    constraint->setConstant(figureInputHeight);
    return;
  }
  const auto text = front ? frontTextView() : backTextView();
  const bool focused = text->isAccessibilityFocused();
  text->textContainer()->setMaximumNumberOfLines(focused ? 0 : 1);
  text->textContainer()->setLineBreakMode(focused ? NSLineBreakMode::byWordWrapping
                                                  : NSLineBreakMode::byTruncatingTail);
  const auto measured = height(text->attributedString(), inputWidth() - 10, focused ? 5 : 1);
  constraint->setConstant(std::max(minimumInputHeight, measured));
}

void FlashcardCardItemCellView::updateCardHeight()
{
  CGFloat total = viewingCardHeight;
  bool expandedBranch = false;
  const auto more = moreButton();
  if (inEditMode_) {
    more->setHidden(true);
    sizeInput(true);
    sizeInput(false);
    total = frontTextScrollViewHeightConstraint()->constant() + backTextScrollViewHeightConstraint()->constant() +
            editingCardHeight;
  } else {
    const bool isText = frontShowing_ ? frontIsText_ : backIsText_;
    const bool expanded = frontShowing_ ? frontShowingMore_ : backShowingMore_;
    if (isText) {
      const auto text = viewOnlyLabel()->attributedStringValue();
      const CGFloat width = labelWidth();
      const CGFloat full = height(text, width, 0) + moreRoom;
      if (!expanded) {
        const CGFloat clipped = height(text, width, 5);
        viewOnlyHeightConstraint()->setConstant(clipped);
        viewOnlyTopConstraint()->setConstant(std::max(minimumTop, (viewingCardHeight - clipped) * 0.5));
        more->setHidden(viewingCardHeight > full);
      } else {
        more->setHidden(false);
        viewOnlyTopConstraint()->setConstant(minimumTop);
        viewOnlyHeightConstraint()->setConstant(full);
        total = full;
        expandedBranch = true;
      }
    }
  }
  if (!more->isHidden())
    more->setupTextButton(NSLocalizedString(expandedBranch ? "less" : "more"), NSTextAlignment::right,
                          paletteBrandPrimary(), paletteAllOnes(), paletteThemeColor9C(), paletteAllOnes(), 4,
                          NSFont::systemFont(14));
  const CGFloat wanted = total + (inTrackingArea_ ? hoverGrowth : 0);
  const auto constraint = innerViewHeightConstraint();
  if (constraint->constant() != wanted) {
    constraint->setConstant(wanted);
    noteRowHeightLater(*this);
  }
}

void FlashcardCardItemCellView::updateItemResponders()
{
  std::vector<std::shared_ptr<NSView>> items;
  if (saveButton()->isHidden()) {
    if (deleteButton()->isEnabled())
      items.push_back(deleteButton());
    if (editButton()->isEnabled())
      items.push_back(editButton());
    if (!moreButton()->isHidden())
      items.push_back(moreButton());
    items.push_back(innerView());
  } else {
    for (const bool front : {true, false}) {
      const auto image = front ? frontTextImageView() : backTextImageView();
      const auto insert = front ? frontTextInsertFigure() : backTextInsertFigure();
      if (image->isHidden()) {
        items.push_back(front ? frontTextView() : backTextView());
        if (!insert->isHidden() && insert->isEnabled())
          items.push_back(insert);
      } else {
        items.push_back(front ? frontImageDelete() : backImageDelete());
      }
      const auto error = front ? frontErrorLabel() : backErrorLabel();
      if (!error->isHidden())
        items.push_back(error);
      if (front)
        items.push_back(swapButton());
    }
    items.push_back(cancelButton());
    items.push_back(saveButton());
  }
  setItemResponders(items);
  recalculateKeyViewLoop();
}

void FlashcardCardItemCellView::hideErrors()
{
  frontErrorLabel()->setHidden(true);
  backErrorLabel()->setHidden(true);
  frontTextView()->setAccessibilityHelp(std::nullopt);
  backTextView()->setAccessibilityHelp(std::nullopt);
}

void FlashcardCardItemCellView::updateInsertFigureButtons()
{
  for (const bool front : {true, false}) {
    const auto insert = front ? frontTextInsertFigure() : backTextInsertFigure();
    const bool empty = !side(front).text.has_value();
    insert->setEnabled(empty);
    insert->setUsingBaseImage(empty);
  }
}

void FlashcardCardItemCellView::showSide(bool front)
{
  const auto& data = side(front);
  const auto shownLabel = NSLocalizedString(front ? "Show back of card" : "Show front of card");
  const auto label = viewOnlyLabel();
  const auto viewImage = viewOnlyImageView();
  viewImage->setAccessibilityLabel(shownLabel);
  label->setAccessibilityLabel(shownLabel);
  frontShowing_ = front;
  const bool expanded = front ? frontShowingMore_ : backShowingMore_;
  leadingConfidenceGraphic()->setHidden(!front || !showConfidenceGraphics_);
  trailingConfidenceGraphic()->setHidden(front || !showConfidenceGraphics_);
  if (data.isText) {
    const auto text = data.text.value_or("");
    viewImage->setHidden(true);
    label->setHidden(false);
    label->setAccessibilityRole(NSAccessibilityButtonRole);
    label->setFont(front ? frontFont() : backFont());
    label->setStringValue(text);
    label->setToolTip(text);
    // Wrapped either way (the height is measured from the label's text); clipped to five
    // lines with an ellipsis unless expanded.
    label->setLineBreakMode(NSLineBreakMode::byWordWrapping);
    label->cell()->setTruncatesLastVisibleLine(!expanded);
    label->setMaximumNumberOfLines(expanded ? 0 : 5);
  } else {
    label->setHidden(true);
    viewImage->setHidden(false);
    viewImage->setToolTip(data.tooltip);
    viewImage->setImage(data.image);
    viewImage->setBackgroundColor(paletteHexFFFFFF());
  }
  updateCardHeight();
  recalculateKeyViewLoop();
}

void FlashcardCardItemCellView::showFront() { showSide(true); }

void FlashcardCardItemCellView::toggleShowMore()
{
  if (frontShowing_)
    frontShowingMore_ = !frontShowingMore_;
  else
    backShowingMore_ = !backShowingMore_;
  showSide(frontShowing_);
  updateItemResponders();
}

void FlashcardCardItemCellView::showMark(ProficiencyType mark)
{
  std::string image = "gray bar";
  std::string tip = "Card not marked as I know or Don't know";
  if (mark == ProficiencyType::iDontKnowIt) {
    image = "red bar";
    tip = "Card marked as: I Don't Know it";
  } else if (mark == ProficiencyType::iKnowIt) {
    image = "green bar";
    tip = "Card marked as: I Know it";
  }
  for (const auto& graphic : {leadingConfidenceGraphic(), trailingConfidenceGraphic()}) {
    graphic->setImage(NSImage::imageNamed(image));
    graphic->setToolTip(NSLocalizedString(tip));
  }
  for (const auto& graphic : {leadingConfidenceGraphic(), trailingConfidenceGraphic()})
    graphic->setAccessibilityLabel(leadingConfidenceGraphic()->toolTip());
}

void FlashcardCardItemCellView::flipCard()
{
  if (!saveButton()->isHidden())
    return;
  frontShowing_ = !frontShowing_;
  animateFlip(*innerView(), 0.5);
  const auto self = strongSelf();
  DispatchQueue::main().asyncAfter(0.25, [self] { self->showSide(self->frontShowing_); });
}

void FlashcardCardItemCellView::animateShadow(CGFloat from, CGFloat to)
{
  const auto inner = innerView();
  auto animation = std::make_shared<CABasicAnimation>("shadowRadius");
  animation->setFromValue(from);
  animation->setToValue(to);
  animation->setDuration(0.3);
  if (const auto layer = inner->layer())
    layer->add(animation, "shadowRadius");
  inner->setShadowRadius(to);
}

void FlashcardCardItemCellView::lightIcons(bool on)
{
  deleteButton()->setImage(on ? NSImage::imageNamed("delete_card") : nullptr);
  editButton()->setImage(on ? NSImage::imageNamed("edit") : nullptr);
  if (on) {
    deleteButton()->setAlternateImage(NSImage::imageNamed("delete_blue"));
    editButton()->setAlternateImage(NSImage::imageNamed("edit_blue"));
  }
}

void FlashcardCardItemCellView::showHover()
{
  const bool changed = !inTrackingArea_;
  inTrackingArea_ = true;
  if (!lit(*editButton())) {
    if (!innerView()->layer())
      return;
    animateShadow(2, 8);
    lightIcons(true);
  }
  if (changed)
    updateCardHeight();
  recalculateKeyViewLoop();
}

void FlashcardCardItemCellView::hideHover()
{
  const bool changed = inTrackingArea_;
  mouseOverByMouse_ = false;
  inTrackingArea_ = false;
  if (saveButton()->isHidden()) {
    if (!innerView()->layer())
      return;
    animateShadow(8, 2);
    lightIcons(false);
  }
  if (changed)
    updateCardHeight();
  recalculateKeyViewLoop();
}

void FlashcardCardItemCellView::recalculateKeyViewLoop()
{
  const auto root = theView();
  if (const auto window = root ? root->window() : nullptr)
    window->recalculateKeyViewLoop();
}

bool FlashcardCardItemCellView::becomeFirstResponder()
{
  const bool became = BasicTableCellView::becomeFirstResponder();
  if (became) {
    if (const auto window = this->window()) {
      window->makeKeyWindow();
      if (!restoreCurrentResponder())
        focusFirstResponder();
    }
  }
  return became;
}

// MARK: Content

void FlashcardCardItemCellView::loadCardData()
{
  frontCardData_->reset();
  backCardData_->reset();
  if (!card_) {
    showCardData();
    return;
  }
  for (const bool front : {true, false}) {
    const auto& record = front ? card_->frontContent() : card_->backContent();
    auto& data = side(front);
    if (record.kind == 0) {
      data.setText(record.value);
      continue;
    }
    data.isText = false;
    const auto caption = record.metadata.find(1);
    data.tooltip = caption == record.metadata.end() ? std::string() : caption->second;
    if (record.kind != 1)
      continue;
    spawn(
        [](std::shared_ptr<FlashcardCardItemCellView> row, std::shared_ptr<FlashcardCardViewModel> card,
           std::shared_ptr<CardData> data, std::uint64_t configuration, bool front) -> Task<> {
          auto loading = front ? card->frontImage() : card->backImage();
          const auto image = co_await std::move(loading);
          // A load for a card the row no longer shows is dropped.
          if (row->configuration_ != configuration)
            co_return;
          if (!image) {
            data->image = placeholderImage();
            co_return;
          }
          const auto handler = front ? row->frontHandler_ : row->backHandler_;
          auto making = handler->makeImage(image);
          auto made = co_await std::move(making);
          if (row->configuration_ != configuration)
            co_return;
          data->image = made;
          row->showCardData();
          if (!row->inEditMode_)
            row->showSide(row->frontShowing_);
        },
        strongSelf(), card_, front ? frontCardData_ : backCardData_, configuration_, front);
  }
  showCardData();
}

void FlashcardCardItemCellView::setPendingContent(const std::optional<std::string>& text,
                                                  const std::optional<std::string>& imagePath,
                                                  const std::optional<JQBookLocation>& imageLocation,
                                                  const std::optional<std::string>& altText)
{
  frontCardData_->reset();
  backCardData_->reset();
  if (text) {
    frontCardData_->setText(*text);
  } else if (imagePath) {
    auto& front = *frontCardData_;
    front.isText = false;
    front.tooltip = altText.value_or("");
    front.imagePath = imagePath;
    front.imageLocation = imageLocation;
    front.altText = altText.value_or("");
    const auto book = book_.lock();
    if (!book)
      return;
    front.image = placeholderImage();
    spawn(
        [](std::shared_ptr<FlashcardCardItemCellView> row, std::shared_ptr<Book> book, std::string path,
           std::shared_ptr<CardData> data, std::uint64_t configuration) -> Task<> {
          std::shared_ptr<JQImage> image;
          try {
            auto loading = book->getImage(path);
            image = co_await std::move(loading);
          } catch (...) {
            co_return;
          }
          if (!image || row->configuration_ != configuration)
            co_return;
          auto making = row->frontHandler_->makeImage(image);
          auto made = co_await std::move(making);
          if (row->configuration_ != configuration || data != row->frontCardData_ || data->isText)
            co_return;
          data->image = made;
          row->frontTextImageView()->setBackgroundColor(paletteHexFFFFFF());
          row->showCardData();
          row->enterEditMode();
          row->refreshEditState();
        },
        strongSelf(), book, *imagePath, frontCardData_, configuration_);
  }
  showCardData();
}

void FlashcardCardItemCellView::setFigure(const std::shared_ptr<FigureViewModel>& figure, bool front,
                                          const std::shared_ptr<NSImage>& image)
{
  auto& data = side(front);
  data.reset();
  data.isText = false;
  data.figureViewModel = figure;
  data.image = image;
  data.altText = figure ? figure->altText : std::string();
  (front ? frontCardEditted_ : backCardEditted_) = true;
  if (image) {
    showCardData();
    enterEditMode();
    refreshEditState();
    return;
  }
  data.image = placeholderImage();
  if (!figure)
    return;
  spawn(
      [](std::weak_ptr<FlashcardCardItemCellView> weak, std::shared_ptr<FigureViewModel> figure,
         std::shared_ptr<CardData> data, std::uint64_t configuration, bool front) -> Task<> {
        auto loading = figure->loadImage();
        const auto loaded = co_await std::move(loading);
        const auto row = weak.lock();
        if (!loaded || !row || row->configuration_ != configuration || data->figureViewModel != figure)
          co_return;
        const auto handler = front ? row->frontHandler_ : row->backHandler_;
        auto making = handler->makeImage(loaded);
        auto made = co_await std::move(making);
        if (row->configuration_ != configuration || data->figureViewModel != figure)
          co_return;
        data->image = made;
        row->showCardData();
        row->enterEditMode();
        row->refreshEditState();
      },
      weakSelf(), figure, front ? frontCardData_ : backCardData_, configuration_, front);
}

void FlashcardCardItemCellView::figurePicked(const std::shared_ptr<FigureViewModel>& figure,
                                             const std::shared_ptr<NSImage>& image,
                                             const std::shared_ptr<FlashcardCardViewModel>& card)
{
  // A picker opened for another card than the row shows now hands over nothing.
  if (card != card_)
    return;
  setFigure(figure, figureForFront_, image);
}

void FlashcardCardItemCellView::removeFigure(bool front)
{
  (front ? frontCardEditted_ : backCardEditted_) = true;
  side(front).reset();
  showCardData();
  enterEditMode();
  refreshEditState();
}

void FlashcardCardItemCellView::saveCard()
{
  const auto record = [](const CardData& data) {
    JQFlashcardContentRecord content{0, data.text.value_or("")};
    if (data.isText)
      return content;
    if (data.figureViewModel) {
      const auto& figure = *data.figureViewModel;
      content.kind = 1;
      content.value = figure.collection ? figure.collection->imageDataPath(figure.token) : std::string();
      content.metadata = {{0, figure.altText}, {1, figure.captionTitle}, {2, figure.captionBody}};
    } else if (data.imagePath) {
      content.kind = 1;
      content.value = *data.imagePath;
      content.metadata = {{0, data.altText.value_or("")}, {1, ""}, {2, ""}};
    } else if (data.originalRecord) {
      content = *data.originalRecord;
    }
    return content;
  };
  const auto front = record(*frontCardData_);
  const auto back = record(*backCardData_);
  const auto delegate = delegate_.lock();
  if (!delegate)
    return;
  saving_ = true;
  saveButton()->setEnabled(false);
  spawn(
      [](std::shared_ptr<FlashcardCardItemCellView> row, TaskHandle<bool> saving,
         std::uint64_t configuration) -> Task<> {
        bool saved = false;
        try {
          saved = co_await saving.value();
        } catch (...) {
          saved = false;
        }
        // The row shows another card by now: its own save is no longer this row's.
        if (row->configuration_ != configuration)
          co_return;
        row->finishSave(saved);
      },
      strongSelf(), delegate->editCard(card_, front, back), configuration_);
}

void FlashcardCardItemCellView::finishSave(bool saved)
{
  saving_ = false;
  saveButton()->setEnabled(true);
  if (!saved) {
    const auto coordinator = delegate_.lock();
    const auto reason = coordinator ? coordinator->cardSaveFailure() : std::string();
    presentError(NSLocalizedString("The card could not be saved"),
                 reason.empty() ? NSLocalizedString("Your changes are still in the card. Please try again.")
                                : reason + " " + NSLocalizedString("Your changes are still in the card."));
    return;
  }
  frontCardEditted_ = false;
  backCardEditted_ = false;
  leaveEditMode(true);
}

void FlashcardCardItemCellView::swapSides()
{
  logEvent(AnalyticsEvent::flashcards_frontback_toggle, {{"zpid", bookId()}});
  std::swap(frontCardData_, backCardData_);
  std::swap(frontCardEditted_, backCardEditted_);
  showCardData();
  setSideEditControls(true);
  setSideEditControls(false);
  refreshEditState();
}

void FlashcardCardItemCellView::setSideEditControls(bool front)
{
  const bool isText = side(front).isText;
  const auto insert = front ? frontTextInsertFigure() : backTextInsertFigure();
  insert->setHidden(!isText || !hasFigures_);
  for (const std::shared_ptr<NSView>& view : {asView(front ? frontTextImageView() : backTextImageView()),
                                              asView(front ? frontImageDelete() : backImageDelete())})
    view->setHidden(isText);
  for (const std::shared_ptr<NSView>& view : {asView(front ? frontTextScrollView() : backTextScrollView()),
                                              asView(front ? frontEditBox() : backEditBox())})
    view->setHidden(!isText);
}

bool FlashcardCardItemCellView::validateCard()
{
  const auto error = frontErrorLabel();
  if (saveButton()->isHidden()) {
    error->setHidden(true);
  } else {
    const bool blank = frontTextView()->string().empty() && !frontTextImageView()->image() &&
                       backTextView()->string().empty() && !backTextImageView()->image();
    error->setHidden(!blank);
  }
  backErrorLabel()->setHidden(true);
  if (!error->isHidden()) {
    announceBlankSide(true);
    return false;
  }
  return true;
}

void FlashcardCardItemCellView::announceBlankSide(bool)
{
  const auto message = NSLocalizedString("Front of card is invalid, Text field can't be blank");
  frontTextView()->setAccessibilityHelp(message);
  announce(message);
}

void FlashcardCardItemCellView::showFigurePicker(bool front)
{
  hideErrors();
  updateEditBoxBorders(front, !front);
  figureForFront_ = front;
  if (const auto window = theView()->window())
    window->selectKeyViewPrecedingView(front ? frontTextInsertFigure() : backTextInsertFigure());
  if (const auto delegate = delegate_.lock())
    delegate->presentFigurePicker(card_, strongSelf());
}

void FlashcardCardItemCellView::insertFigureForFocusedSide()
{
  if (!hasFigures_)
    return;
  const auto window = theView()->window();
  const bool back = window && window->firstResponder() == backTextView();
  showFigurePicker(!back);
}

// MARK: Input

void FlashcardCardItemCellView::bindInputs()
{
  subscriptions_.clear();
  frontTextView()->setOverrideTabHandling(true);
  backTextView()->setOverrideTabHandling(true);
  innerView()->setOverrideTabHandling(true);
  const auto weak = weakSelf();
  // The action takes the row, with or without the stream's value (streams without a
  // value deliver an empty one), as the reactive library's owner handlers do. Each
  // choice depends on the values given: clang 14 compiles a call that does not at once,
  // and then fails on actions that need the value.
  const auto on = [weak](auto action) {
    return [weak, action](const auto&... value) -> void {
      if (const auto self = weak.lock())
        callOwnerHandler(action, self, value...);
    };
  };
  using Row = FlashcardCardItemCellView;
  subscriptions_.push_back(deleteButton()->pressed().sink(on([](Row& self) {
    const auto button = self.deleteButton();
    if (!lit(*button) || !button->isEnabled())
      return;
    if (const auto delegate = self.delegate_.lock())
      delegate->deleteCard(self.card_);
  })));
  subscriptions_.push_back(swapButton()->pressed().sink(on([](Row& self) { self.swapSides(); })));
  subscriptions_.push_back(saveButton()->pressed().sink(on([](Row& self) { self.exitEditMode(true); })));
  subscriptions_.push_back(cancelButton()->pressed().sink(on([](Row& self) { self.exitEditMode(false); })));
  subscriptions_.push_back(editButton()->pressed().sink(on([](Row& self) { self.enterEditMode(); })));
  subscriptions_.push_back(moreButton()->pressed().sink(on([](Row& self) { self.toggleShowMore(); })));
  subscriptions_.push_back(frontTextInsertFigure()->pressed().sink(on([](Row& self) { self.showFigurePicker(true); })));
  subscriptions_.push_back(frontImageDelete()->pressed().sink(on([](Row& self) { self.removeFigure(true); })));
  subscriptions_.push_back(backTextInsertFigure()->pressed().sink(on([](Row& self) { self.showFigurePicker(false); })));
  subscriptions_.push_back(backImageDelete()->pressed().sink(on([](Row& self) { self.removeFigure(false); })));
  subscriptions_.push_back(
      Observable<void>::merge(pressed(), innerView()->pressed(), viewOnlyLabel()->pressed(),
                              viewOnlyImageView()->pressed())
          .sink(on([](Row& self) { self.flipCard(); })));

  const auto enter = on([](Row& self) {
    const bool wasOn = self.inTrackingArea_;
    self.showHover();
    if (!wasOn)
      self.mouseOverByMouse_ = true;
  });
  const auto leave = on([](Row& self) {
    if (NSWorkspace::shared().isVoiceOverEnabled()) {
      if (self.mouseOverByMouse_)
        self.hideHover();
      return;
    }
    self.hideHover();
  });
  subscriptions_.push_back(Observable<void>::merge(innerView()->enteredTrackingArea(), enteredTrackingArea()).sink(enter));
  subscriptions_.push_back(innerView()->leftTrackingArea().sink(leave));
  subscriptions_.push_back(leftTrackingArea().sink([leave](bool) { leave(); }));

  // A text input moves the focus along the window's key-view loop itself right after it
  // tells of Tab; the table's step through the row's items comes after that move.
  const auto later = [weak](Callback Row::*method) {
    return [weak, method] {
      DispatchQueue::main().async([weak, method] {
        if (const auto self = weak.lock())
          call((*self).*method);
      });
    };
  };
  subscriptions_.push_back(Observable<void>::merge(frontTextView()->tabPressed(), backTextView()->tabPressed())
                               .sink(later(&Row::tabMethod_)));
  subscriptions_.push_back(Observable<void>::merge(frontTextView()->backTabPressed(), backTextView()->backTabPressed())
                               .sink(later(&Row::backtabMethod_)));

  const auto focusIcons = [](Row& self, bool focused) {
    self.deleteButton()->setImage(focused ? NSImage::imageNamed("delete_blue") : nullptr);
    self.editButton()->setImage(focused ? NSImage::imageNamed("edit_blue") : nullptr);
  };
  subscriptions_.push_back(Observable<bool>::merge(deleteButton()->focusChange(), editButton()->focusChange(),
                                                   viewOnlyImageView()->focusChange(), viewOnlyLabel()->focusChange())
                               .sink(on([focusIcons](Row& self, bool focused) {
                                 focusIcons(self, focused);
                                 if (focused) {
                                   self.makeFocusedItemCurrent();
                                   call(self.focusMethod_);
                                 }
                               })));
  subscriptions_.push_back(innerView()->focusChange().sink(on([focusIcons](Row& self, bool focused) {
    focusIcons(self, focused);
    if (focused) {
      self.makeFocusedItemCurrent();
      call(self.focusMethod_);
      self.showHover();
    } else {
      self.hideHover();
    }
  })));
  subscriptions_.push_back(innerView()->tabPressed().sink(on([](Row& self) { call(self.tabMethod_); })));
  subscriptions_.push_back(innerView()->backTabPressed().sink(on([](Row& self) { call(self.backtabMethod_); })));
  // The row's buttons hand Tab to the table too (the kit's buttons take it themselves
  // otherwise), so that it steps through the row's items before it leaves the row.
  for (const auto& button : {deleteButton(), editButton(), moreButton(), swapButton(), cancelButton(), saveButton(),
                             frontImageDelete(), backImageDelete(), std::shared_ptr<BasicButton>(frontTextInsertFigure()),
                             std::shared_ptr<BasicButton>(backTextInsertFigure())}) {
    button->setOverrideTabHandling(true);
    subscriptions_.push_back(button->tabPressed().sink(on([](Row& self) { call(self.tabMethod_); })));
    subscriptions_.push_back(button->backTabPressed().sink(on([](Row& self) { call(self.backtabMethod_); })));
  }
  subscriptions_.push_back(theView()->didChangeEffectiveAppearance().sink(on([](Row& self) {
    self.setBackgroundColor(paletteAllOnes());
    self.showCardData();
  })));
}

// MARK: Editing

void FlashcardCardItemCellView::focus(const std::shared_ptr<NSView>& target)
{
  if (const auto window = target->window()) {
    window->makeKeyWindow();
    window->makeFirstResponder(target);
  }
}

void FlashcardCardItemCellView::enterEditMode()
{
  logEvent(AnalyticsEvent::flashcards_edit_card, {{"zpid", bookId()}});
  const auto inner = innerView();
  inner->setShadowColor(paletteDropShadow());
  inner->setShadowRadius(2);
  hide({deleteButton(), editButton()});
  backShowingMore_ = false;
  frontShowingMore_ = false;
  show({frontTextScrollView(), frontEditBox(), frontEditLabel(), swapButton(), dividerLine(), backTextScrollView(),
        backEditBox(), backEditLabel(), saveButton(), cancelButton()});
  frontTextView()->setBackgroundColor(paletteAllOnes());
  backTextView()->setBackgroundColor(paletteAllOnes());
  hide({viewOnlyLabel(), moreButton(), viewOnlyImageView()});
  setSideEditControls(true);
  setSideEditControls(false);
  updateInsertFigureButtons();
  inEditMode_ = true;

  call(focusMethod_);
  recalculateKeyViewLoop();
  hideErrors();
  updateItemResponders();
  updateCardHeight();
  // The re-focus acts on what the row shows then, and on nothing once the reader closed.
  // A person already typing keeps the keyboard where the letters go.
  const auto self = strongSelf();
  DispatchQueue::main().asyncAfter(1.0, [self, front = frontTextView()->string(), back = backTextView()->string()] {
    const auto root = self->theView();
    const auto window = root ? root->window() : nullptr;
    if (!window)
      return;
    if (self->inEditMode_ && (self->frontTextView()->string() != front || self->backTextView()->string() != back))
      return;
    if (self->frontTextView()->isHidden())
      window->makeFirstResponder(self->frontTextImageView());
    else
      window->makeFirstResponder(self->frontTextView());
  });
  call(focusMethod_);
  // The table's focus of the row (focusMethod) gives the row's current item the focus:
  // the input to start in is made current first and focused last, so that it keeps it.
  const auto target = frontTextView()->string().empty() ? frontTextView() : backTextView();
  if (const auto& items = itemsResponders()) {
    const auto found = std::find(items->begin(), items->end(), std::static_pointer_cast<NSView>(target));
    if (found != items->end())
      setCurrentResponder(long(found - items->begin()));
  }
  keysOnceInWindow_.reset();
  if (target->window()) {
    focus(target);
  } else {
    // The list places the row after this: the input takes the keys as it comes into the
    // window, so that a person typing as soon as the row shows loses nothing.
    keysOnceInWindow_ = target;
    const std::shared_ptr<NSView> later = target;
    DispatchQueue::main().asyncAfter(0.25, [self, later] {
      // Done already when the row came into the window: the person may be typing on.
      if (self->keysOnceInWindow_.lock() != later)
        return;
      self->keysOnceInWindow_.reset();
      if (later->window()) {
        later->window()->makeKeyWindow();
        later->window()->makeFirstResponder(later);
      }
    });
  }
}

void FlashcardCardItemCellView::viewDidMoveToWindow()
{
  BasicTableCellView::viewDidMoveToWindow();
  const auto target = keysOnceInWindow_.lock();
  if (!target || !window() || !inEditMode_)
    return;
  keysOnceInWindow_.reset();
  if (target->window() && !target->isHidden())
    focus(target);
}

void FlashcardCardItemCellView::exitEditMode(bool save)
{
  keysOnceInWindow_.reset();
  if (save) {
    if (saving_ || !validateCard())
      return;
    // The row stays in edit mode, its text kept, until the service took the card.
    saveCard();
    return;
  }
  showCardData();
  frontCardEditted_ = false;
  backCardEditted_ = false;
  const bool newCard = !card_;
  const auto delegate = delegate_.lock();
  leaveEditMode(false);
  // Only the new-card row's Cancel leaves the adding state; an existing card's Cancel
  // ends its own edit alone.
  if (newCard && delegate)
    delegate->cancelAddingCard();
}

void FlashcardCardItemCellView::leaveEditMode(bool)
{
  hide({frontTextScrollView(), frontEditBox(), frontEditLabel(), swapButton(), dividerLine(), backTextScrollView(),
        backEditBox(), backEditLabel(), saveButton(), cancelButton()});
  hideErrors();
  show({editButton(), deleteButton(), viewOnlyLabel()});
  viewOnlyLabel()->setAccessibilityRole(NSAccessibilityButtonRole);
  hide({frontTextInsertFigure(), backTextInsertFigure(), frontTextImageView(), backTextImageView(),
        frontImageDelete(), backImageDelete()});
  inEditMode_ = false;
  showSide(true);
  updateItemResponders();
  updateCardHeight();
  call(editEndedMethod_);
}

bool FlashcardCardItemCellView::hasUnsavedEdits() const
{
  return inEditMode_ && (saving_ || frontCardEditted_ || backCardEditted_);
}

void FlashcardCardItemCellView::updateEditBoxBorders(bool front, bool back)
{
  frontEditBox()->setBorderWidth(front ? 2 : 1);
  frontEditBox()->setBorderColor(front ? paletteHex53A3F9() : paletteHexDADADA());
  backEditBox()->setBorderWidth(back ? 2 : 1);
  backEditBox()->setBorderColor(back ? paletteHex53A3F9() : paletteHexDADADA());
}

void FlashcardCardItemCellView::refreshEditState()
{
  updateInsertFigureButtons();
  updateEditBoxBorders(frontTextView()->isAccessibilityFocused(), backTextView()->isAccessibilityFocused());
  updateCardHeight();
}

void FlashcardCardItemCellView::validateCardTexts(TextViewWithPlaceholder& textView)
{
  refreshEditState();
  if (&textView == frontTextView().get() && !frontErrorLabel()->isHidden())
    announce(NSLocalizedString("Front of card is invalid, Text field can't be blank"));
}

void FlashcardCardItemCellView::makeFocusedItemCurrent()
{
  const auto window = this->window();
  const auto focused = window ? std::dynamic_pointer_cast<NSView>(window->firstResponder()) : nullptr;
  const auto& items = itemsResponders();
  if (!focused || !items)
    return;
  const auto found = std::find(items->begin(), items->end(), focused);
  if (found != items->end())
    setCurrentResponder(long(found - items->begin()));
}

void FlashcardCardItemCellView::responderStatusChanged(bool isFirstResponder, TextViewWithPlaceholder& textView)
{
  if (isFirstResponder) {
    validateCardTexts(textView);
    // Told before the text view has the focus: it is the current item from then on.
    const auto& items = itemsResponders();
    const auto view = std::static_pointer_cast<NSView>(textView.shared_from_this());
    if (items)
      if (const auto found = std::find(items->begin(), items->end(), view); found != items->end())
        setCurrentResponder(long(found - items->begin()));
    return;
  }
  // Told before the text view gives up the focus: the state follows once it has.
  const auto self = weakSelf();
  DispatchQueue::main().async([self] {
    if (const auto row = self.lock())
      row->refreshEditState();
  });
}

void FlashcardCardItemCellView::textDidChange(const Notification& notification)
{
  if (notification.objectIdentity == dynamic_cast<const void*>(frontTextView().get()))
    frontCardEditted_ = true;
  else if (notification.objectIdentity == dynamic_cast<const void*>(backTextView().get()))
    backCardEditted_ = true;
  hideErrors();
  const auto frontText = frontTextView()->string();
  const auto backText = backTextView()->string();
  frontCardData_->text = frontText.empty() ? std::nullopt : std::optional<std::string>(frontText);
  backCardData_->text = backText.empty() ? std::nullopt : std::optional<std::string>(backText);
  refreshEditState();
}

bool FlashcardCardItemCellView::textView(NSText& textView, const std::string& doCommandBy)
{
  if (doCommandBy != "insertNewline:")
    return false;
  if (&textView == frontTextView().get()) {
    const auto back = backTextView();
    if (const auto window = back->window()) {
      window->makeKeyWindow();
      window->makeFirstResponder(back);
    }
    return true;
  }
  if (&textView == backTextView().get())
    exitEditMode(true);
  return true;
}

void FlashcardCardItemCellView::textDidEndEditing(const Notification&) {}

std::string FlashcardCardItemCellView::bookId() const
{
  const auto book = book_.lock();
  const auto id = book ? book->id() : std::string();
  return id.empty() ? std::string("nil") : id;
}
