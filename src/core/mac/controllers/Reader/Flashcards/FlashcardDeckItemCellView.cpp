#include "core/mac/controllers/Reader/Flashcards/FlashcardDeckItemCellView.h"

#include "core/mac/coordinators/Reader/FlashcardPanelCoordinator.h"
#include "core/mac/ui/PaletteColors.h"
#include "core/mac/ui/buttons/BasicButton.h"
#include "core/mac/ui/images/BasicImageView.h"
#include "core/mac/ui/text/BasicTextField.h"
#include "core/mac/ui/text/NSAttributedStringMeasuring.h"
#include "core/mac/ui/text/StyledText.h"
#include "core/mac/ui/text/TextFieldWithPlaceholder.h"
#include "core/mac/ui/views/BasicView.h"
#include "core/mac/ui/views/LayoutConstraintHelpers.h"
#include "platform/appkit/controls/NSTextField.h"
#include "platform/appkit/graphics/NSColor.h"
#include "platform/appkit/graphics/NSFont.h"
#include "platform/appkit/graphics/NSImage.h"
#include "platform/appkit/graphics/NSShadow.h"
#include "platform/appkit/layers/CABasicAnimation.h"
#include "platform/appkit/layers/CALayer.h"
#include "platform/appkit/text/NSParagraphStyle.h"
#include "platform/appkit/views/NSLayoutAnchor.h"
#include "platform/appkit/views/NSLayoutConstraint.h"
#include "platform/appkit/views/NSWindow.h"
#include "platform/appkit/views/make.h"
#include "platform/appkit/accessibility/NSAccessibilityConstants.h"
#include "platform/foundation/DispatchQueue.h"
#include "platform/foundation/Localization.h"
#include "platform/foundation/MainThread.h"
#include "platform/foundation/StringFormat.h"
#include "platform/reactive/HandlerCall.h"

#include <algorithm>

namespace {

constexpr CGFloat deckIconSize = 24;
constexpr CGFloat insetBeforeEditing = 8;
constexpr CGFloat minimumNameHeight = 21;
constexpr CGFloat minimumNameTop = 35;

void callIfSet(const FlashcardDeckItemCellView::Callback& callback)
{
  if (callback)
    callback();
}

// Spaces and tabs off both ends; line breaks stay.
std::string trimmed(const std::string& text)
{
  const auto first = text.find_first_not_of(" \t");
  if (first == std::string::npos)
    return "";
  return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

bool showsIcon(const BasicButton& icon) { return icon.image() != nullptr; }

std::shared_ptr<NSParagraphStyle> nameParagraph()
{
  auto paragraph = std::make_shared<NSMutableParagraphStyle>();
  paragraph->setAlignment(NSTextAlignment::center);
  paragraph->setLineBreakMode(NSLineBreakMode::byWordWrapping);
  return paragraph;
}

} // namespace

FlashcardDeckItemCellView::FlashcardDeckItemCellView(NSRect frame) : BasicTableCellView(frame) {}

FlashcardDeckItemCellView::FlashcardDeckItemCellView(const NSCoder& coder) : BasicTableCellView(coder) {}

std::weak_ptr<FlashcardDeckItemCellView> FlashcardDeckItemCellView::weakSelf()
{
  return std::static_pointer_cast<FlashcardDeckItemCellView>(shared_from_this());
}

std::shared_ptr<FlashcardDeckItemCellView> FlashcardDeckItemCellView::makeWithViews()
{
  auto cell = make<FlashcardDeckItemCellView>(NSRect{0, 0, 320, rowHeight});
  auto root = make<BasicView>(NSRect{0, 0, 320, rowHeight});
  root->setTranslatesAutoresizingMaskIntoConstraints(false);
  cell->addSubview(root);
  addFullViewConstraints(root, cell);

  auto inner = make<BasicView>(NSRect{0, 0, 304, rowHeight - 12});
  auto remove = make<BasicButton>(NSRect{0, 0, deckIconSize, deckIconSize});
  auto edit = make<BasicButton>(NSRect{0, 0, deckIconSize, deckIconSize});
  auto play = make<BasicButton>(NSRect{0, 0, deckIconSize, deckIconSize});
  for (const auto& icon : {remove, edit, play})
    icon->setBordered(false);
  auto caption = NSTextField::labelWithString("");
  auto name = make<TextFieldWithPlaceholder>(NSRect{0, 0, 220, minimumNameHeight});
  auto cards = make<BasicButton>(NSRect{0, 0, 120, 20});
  cards->setBordered(false);
  auto error = BasicTextField::label(NSRect{0, 0, 200, 16});
  auto errorIcon = make<BasicImageView>(NSRect{0, 0, 14, 14});
  auto cancel = make<BasicButton>(NSRect{0, 0, 64, 28});
  cancel->setBordered(false);
  auto save = make<BasicButton>(NSRect{0, 0, 64, 28});

  inner->setTranslatesAutoresizingMaskIntoConstraints(false);
  root->addSubview(inner);
  for (const std::shared_ptr<NSView>& view :
       {std::shared_ptr<NSView>(remove), std::shared_ptr<NSView>(edit), std::shared_ptr<NSView>(play),
        std::shared_ptr<NSView>(caption), std::shared_ptr<NSView>(name), std::shared_ptr<NSView>(cards),
        std::shared_ptr<NSView>(errorIcon), std::shared_ptr<NSView>(error), std::shared_ptr<NSView>(cancel),
        std::shared_ptr<NSView>(save)}) {
    view->setTranslatesAutoresizingMaskIntoConstraints(false);
    inner->addSubview(view);
  }
  auto leading = inner->leadingAnchor().constraintEqualTo(root->leadingAnchor(), insetBeforeEditing);
  auto trailing = root->trailingAnchor().constraintEqualTo(inner->trailingAnchor(), insetBeforeEditing);
  auto nameHeight = name->heightAnchor().constraintEqualToConstant(minimumNameHeight);
  auto nameTop = name->topAnchor().constraintEqualTo(inner->topAnchor(), minimumNameTop);
  std::vector<std::shared_ptr<NSLayoutConstraint>> constraints{
      leading,
      trailing,
      inner->topAnchor().constraintEqualTo(root->topAnchor(), 6),
      inner->bottomAnchor().constraintEqualTo(root->bottomAnchor(), -6),
      play->trailingAnchor().constraintEqualTo(inner->trailingAnchor(), -8),
      edit->trailingAnchor().constraintEqualTo(play->leadingAnchor(), -6),
      remove->trailingAnchor().constraintEqualTo(edit->leadingAnchor(), -6),
      caption->leadingAnchor().constraintEqualTo(inner->leadingAnchor(), 12),
      caption->topAnchor().constraintEqualTo(inner->topAnchor(), 10),
      nameTop,
      nameHeight,
      name->leadingAnchor().constraintEqualTo(inner->leadingAnchor(), 36),
      name->trailingAnchor().constraintEqualTo(inner->trailingAnchor(), -36),
      cards->centerXAnchor().constraintEqualTo(inner->centerXAnchor()),
      cards->bottomAnchor().constraintEqualTo(inner->bottomAnchor(), -10),
      cards->heightAnchor().constraintEqualToConstant(20),
      errorIcon->leadingAnchor().constraintEqualTo(inner->leadingAnchor(), 12),
      errorIcon->centerYAnchor().constraintEqualTo(save->centerYAnchor()),
      errorIcon->widthAnchor().constraintEqualToConstant(14),
      errorIcon->heightAnchor().constraintEqualToConstant(14),
      error->leadingAnchor().constraintEqualTo(errorIcon->trailingAnchor(), 4),
      error->centerYAnchor().constraintEqualTo(save->centerYAnchor()),
      error->trailingAnchor().constraintEqualTo(cancel->leadingAnchor(), -4),
      save->trailingAnchor().constraintEqualTo(inner->trailingAnchor(), -10),
      save->bottomAnchor().constraintEqualTo(inner->bottomAnchor(), -8),
      save->widthAnchor().constraintEqualToConstant(64),
      save->heightAnchor().constraintEqualToConstant(28),
      cancel->trailingAnchor().constraintEqualTo(save->leadingAnchor(), -6),
      cancel->centerYAnchor().constraintEqualTo(save->centerYAnchor()),
      cancel->widthAnchor().constraintEqualToConstant(64),
      cancel->heightAnchor().constraintEqualToConstant(28),
  };
  for (const auto& icon : {remove, edit, play}) {
    constraints.push_back(icon->topAnchor().constraintEqualTo(inner->topAnchor(), 8));
    constraints.push_back(icon->widthAnchor().constraintEqualToConstant(deckIconSize));
    constraints.push_back(icon->heightAnchor().constraintEqualToConstant(deckIconSize));
  }
  NSLayoutConstraint::activate(constraints);

  cell->theView_ = root;
  cell->innerView_ = inner;
  cell->deleteButton_ = remove;
  cell->editButton_ = edit;
  cell->playButton_ = play;
  cell->deckNameLabel_ = caption;
  cell->deckNameTextField_ = name;
  cell->deckNameHeightConstraint_ = nameHeight;
  cell->deckNameTopConstraint_ = nameTop;
  cell->addCardsButton_ = cards;
  cell->inlineError_ = error;
  cell->errorImage_ = errorIcon;
  cell->cancelButton_ = cancel;
  cell->saveButton_ = save;
  cell->innerViewLeadingConstraint_ = leading;
  cell->innerViewTrailingConstraint_ = trailing;
  return cell;
}

bool FlashcardDeckItemCellView::isEditing() const
{
  const auto save = saveButton();
  return save && !save->isHidden();
}

// MARK: Configuring

void FlashcardDeckItemCellView::configure(const std::optional<std::string>& title, std::optional<long> numberOfCards,
                                          const std::shared_ptr<FlashcardPanelCoordinator>& delegate,
                                          Callback deleteDeckMethod, SaveMethod saveDeckMethod,
                                          Callback playDeckMethod, OpenMethod openDeckMethod, Callback tabMethod,
                                          Callback backtabMethod)
{
  assertMainThread("FlashcardDeckItemCellView.configure");
  setBackgroundColor(paletteAllOnes());
  tabMethod_ = std::move(tabMethod);
  backtabMethod_ = std::move(backtabMethod);

  const auto root = theView();
  root->setBackgroundColor(paletteAllOnes());
  root->setBorderWidth(0);
  root->setBorderColor(paletteHexDADADA());
  root->setCornerRadius(4);

  deleteDeckMethod_ = std::move(deleteDeckMethod);
  saveDeckMethod_ = std::move(saveDeckMethod);
  playDeckMethod_ = std::move(playDeckMethod);
  openDeckMethod_ = std::move(openDeckMethod);
  delegate_ = delegate;

  const auto inner = innerView();
  inner->setBorderWidth(1);
  inner->setBorderColor(paletteHexDADADA());
  inner->setBackgroundColor(paletteAllOnes());
  inner->setCornerRadius(4);
  inner->setShadow(std::make_shared<NSShadow>());
  inner->setShadowOpacity(0.5f);
  inner->setShadowColor(NSColor::black()->withAlphaComponent(0.5));
  inner->setShadowOffset({0, 0});
  inner->setShadowRadius(2);
  inner->addOwnTrackingArea();
  inner->setUseBasicFocusMe(true);
  // A reused row may still be editing an earlier row's name: it starts from the showing
  // layout, or it would keep no delete or rename icon for good.
  innerViewLeadingConstraint()->setConstant(insetBeforeEditing);
  innerViewTrailingConstraint()->setConstant(insetBeforeEditing);
  if (const auto window = this->window(); window && deckNameTextField()->currentEditor())
    window->makeFirstResponder(nullptr);
  deckNameTextField()->setEditable(false);

  const auto paragraph = nameParagraph();
  const auto caption = deckNameLabel();
  caption->setHidden(true);
  caption->setAttributedStringValue(
      styled(NSLocalizedString("Deck Name"), NSFont::systemFont(14, NSFont::Weight::bold), paletteLightText()));

  const auto name = deckNameTextField();
  name->setFont(NSFont::systemFont(17));
  name->setTextColor(paletteNavbarAndButtonsForeground());
  // Centred as its value and placeholder are, so that an empty field's caret and the
  // name being typed stand in the middle too.
  name->setAlignment(NSTextAlignment::center);
  name->setToolTip(title ? *title : NSLocalizedString("Type a deck name"));
  name->setAttributedStringValue(
      NSAttributedString(title.value_or(""), {{NSAttributedString::Key::paragraphStyle, paragraph},
                                              {NSAttributedString::Key::font, NSFont::systemFont(17)},
                                              {NSAttributedString::Key::foregroundColor,
                                               paletteNavbarAndButtonsForeground()}}));
  savedAttributedTitle_ = name->attributedStringValue();
  name->setEditable(false);
  name->setAccessibilityRole(NSAccessibilityButtonRole);
  name->setSelectable(false);
  name->setBordered(false);
  name->setBezeled(false);
  name->setDrawsBackground(false);
  name->setCustomColorPlaceholderString(title ? "" : NSLocalizedString("Type a deck name"));
  name->setPlaceholderString(std::nullopt);
  name->setPlaceholderAttributes({{NSAttributedString::Key::paragraphStyle, paragraph},
                                  {NSAttributedString::Key::font, NSFont::systemFont(17)},
                                  {NSAttributedString::Key::foregroundColor, paletteUnselectedButton()}});

  const auto icon = errorImage();
  icon->setImage(NSImage::imageNamed("red-error"));
  icon->setHidden(true);
  icon->setAccessibilityRole("");
  const auto error = inlineError();
  error->setAttributedStringValue(styled(NSLocalizedString("Please enter a valid deck name."), NSFont::systemFont(13),
                                         paletteRedError()));
  error->setHidden(true);

  layoutDeckName();
  if (title) {
    name->setAccessibilityLabel(String::format("Deck title %@", *title));
    name->setAccessibilityHelp(String::format("Deck %@, click to open", *title));
  }

  const struct {
    std::shared_ptr<BasicButton> button;
    const char* mouseOver;
    const char* label;
  } icons[] = {{deleteButton(), "delete_blue", "Delete deck"},
               {editButton(), "edit_blue", "Edit deck name"},
               {playButton(), "play_card_blue", "Study deck"}};
  for (const auto& each : icons) {
    each.button->setAlternateImage(NSImage::imageNamed(each.mouseOver));
    each.button->setBackgroundColor(paletteClear());
    each.button->removeMouseTracking();
    each.button->trackAlternateImageOnMouseOver();
    each.button->setToolTip(NSLocalizedString(each.label));
    each.button->setAccessibilityLabel(NSLocalizedString(each.label));
    each.button->setAccessibilityHelp(std::nullopt);
  }

  const auto cards = addCardsButton();
  cards->setBackgroundColor(paletteClear());
  setCardCount(numberOfCards);
  cards->setHidden(false);

  const auto save = saveButton();
  save->setHidden(true);
  cancelButton()->setHidden(true);
  save->setupTextButton(NSLocalizedString("Save"), NSTextAlignment::center, paletteHexFFFFFF(),
                        paletteBrandPrimary(), paletteHexFFFFFF(), paletteBrandSecondary(), 4,
                        NSFont::systemFont(14));
  cancelButton()->setAttributedTitle(
      styled(NSLocalizedString("Cancel"), NSFont::systemFont(14), paletteBrighterText()));

  lightIcons(false);
  deleteButton()->setEnabled(true);
  editButton()->setEnabled(true);
  playButton()->setEnabled(haveCards_);
  playButton()->setHidden(true);
  // Only the end of editing shows these again; a reused row starts from the showing look.
  deleteButton()->setHidden(false);
  editButton()->setHidden(false);

  bindControls();
  if (!title) {
    cards->setHidden(true);
    beginEditingName();
  }
  updateItemResponders();
  addOwnTrackingArea();
}

void FlashcardDeckItemCellView::setCardCount(std::optional<long> numberOfCards)
{
  const auto paragraph = std::make_shared<NSMutableParagraphStyle>();
  paragraph->setAlignment(NSTextAlignment::center);
  const auto font = NSFont::systemFont(13, NSFont::Weight::light);
  const auto cards = addCardsButton();
  haveCards_ = numberOfCards && *numberOfCards != 0;
  std::string title;
  std::shared_ptr<NSColor> color;
  if (haveCards_) {
    title = *numberOfCards == 1 ? NSLocalizedString("1 card")
                                : String::format(NSLocalizedString("%d cards"), *numberOfCards);
    color = paletteNavbarAndButtonsForeground();
    cards->setToolTip(NSLocalizedString("Show cards"));
  } else {
    title = NSLocalizedString("Add cards");
    color = paletteBrandPrimary();
    cards->setToolTip(NSLocalizedString("Add cards"));
  }
  cards->setAttributedTitle(NSAttributedString(title, {{NSAttributedString::Key::paragraphStyle,
                                                        std::shared_ptr<NSParagraphStyle>(paragraph)},
                                                       {NSAttributedString::Key::font, font},
                                                       {NSAttributedString::Key::foregroundColor, color}}));
}

void FlashcardDeckItemCellView::layoutDeckName()
{
  const auto name = deckNameTextField();
  const auto measured = height(name->attributedStringValue(), frame().width() - 89, 3);
  const auto nameHeight = std::max(minimumNameHeight, measured);
  deckNameHeightConstraint()->setConstant(nameHeight);
  deckNameTopConstraint()->setConstant(std::max(minimumNameTop, (frame().height() - nameHeight) * 0.5 - 18));
}

void FlashcardDeckItemCellView::updateItemResponders()
{
  std::vector<std::shared_ptr<NSView>> items;
  if (isEditing()) {
    items = {deckNameTextField(), cancelButton(), saveButton()};
  } else {
    if (deleteButton()->isEnabled())
      items.push_back(deleteButton());
    if (editButton()->isEnabled())
      items.push_back(editButton());
    if (playButton()->isEnabled() && haveCards_)
      items.push_back(playButton());
    items.push_back(addCardsButton());
  }
  setItemResponders(items);
}

// MARK: Events

void FlashcardDeckItemCellView::bindControls()
{
  subscriptions_.clear();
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
  const auto remove = deleteButton();
  const auto edit = editButton();
  const auto play = playButton();
  const auto cards = addCardsButton();
  const auto inner = innerView();
  const auto name = deckNameTextField();

  subscriptions_.push_back(remove->pressed().sink(on([](FlashcardDeckItemCellView& self) {
    const auto button = self.deleteButton();
    if (showsIcon(*button) && button->isEnabled())
      callIfSet(self.deleteDeckMethod_);
  })));
  subscriptions_.push_back(play->pressed().sink(on([](FlashcardDeckItemCellView& self) {
    const auto button = self.playButton();
    if (showsIcon(*button) && button->isEnabled() && self.haveCards_)
      callIfSet(self.playDeckMethod_);
  })));
  subscriptions_.push_back(cards->pressed().sink(on([](FlashcardDeckItemCellView& self) {
    if (self.openDeckMethod_)
      self.openDeckMethod_(!self.haveCards_);
  })));
  subscriptions_.push_back(
      saveButton()->pressed().sink(on([](FlashcardDeckItemCellView& self) { self.endEditingName(true); })));
  subscriptions_.push_back(
      cancelButton()->pressed().sink(on([](FlashcardDeckItemCellView& self) { self.endEditingName(false); })));
  subscriptions_.push_back(edit->pressed().sink(on([](FlashcardDeckItemCellView& self) {
    const auto button = self.editButton();
    if (showsIcon(*button) && button->isEnabled())
      self.beginEditingName();
  })));
  name->setOverrideEscapeHandling(true);
  subscriptions_.push_back(
      name->editCanceled().sink(on([](FlashcardDeckItemCellView& self) { self.endEditingName(false); })));
  name->setOverrideEnterHandling(true);
  subscriptions_.push_back(
      name->textEnterPressed().sink(on([](FlashcardDeckItemCellView& self) { self.returnPressed(); })));
  subscriptions_.push_back(name->textChanged().sink(on([](FlashcardDeckItemCellView& self) { self.validateName(); })));

  const auto open = on([](FlashcardDeckItemCellView& self) {
    if (!self.isEditing() && self.openDeckMethod_)
      self.openDeckMethod_(false);
  });
  subscriptions_.push_back(pressed().sink(open));
  subscriptions_.push_back(inner->pressed().sink(open));
  subscriptions_.push_back(name->pressed().sink(open));

  const auto enter = on([](FlashcardDeckItemCellView& self) { self.showHoverState(); });
  const auto leave = on([](FlashcardDeckItemCellView& self) { self.hideHoverState(); });
  subscriptions_.push_back(inner->enteredTrackingArea().sink(enter));
  subscriptions_.push_back(enteredTrackingArea().sink(enter));
  subscriptions_.push_back(inner->leftTrackingArea().sink(leave));
  subscriptions_.push_back(leftTrackingArea().sink(leave));

  // Focus moving between the row's own controls must not hide the study icon on its
  // way: a loss counts once the focus has settled outside the row's controls.
  const auto focus = on([](FlashcardDeckItemCellView& self, bool focused) {
    if (focused) {
      self.showFocusIcons(true);
      return;
    }
    const std::weak_ptr<FlashcardDeckItemCellView> row = self.weakSelf();
    DispatchQueue::main().async([row] {
      const auto still = row.lock();
      if (still && !still->controlHasFocus())
        still->showFocusIcons(false);
    });
  });
  for (const auto& control : {remove, edit, play, cards})
    subscriptions_.push_back(control->focusChange().sink(focus));
  subscriptions_.push_back(inner->focusChange().sink(on([](FlashcardDeckItemCellView& self, bool focused) {
    self.showFocusIcons(focused);
    if (focused)
      self.showHoverState();
    else
      self.hideHoverState();
  })));
  // The row's controls hand Tab to the table too, so that it steps through the row's
  // items before it leaves the row.
  for (const auto& control : {remove, edit, play, cards}) {
    control->setOverrideTabHandling(true);
    subscriptions_.push_back(
        control->tabPressed().sink(on([](FlashcardDeckItemCellView& self) { callIfSet(self.tabMethod_); })));
    subscriptions_.push_back(
        control->backTabPressed().sink(on([](FlashcardDeckItemCellView& self) { callIfSet(self.backtabMethod_); })));
  }
  inner->setOverrideTabHandling(true);
  subscriptions_.push_back(
      inner->tabPressed().sink(on([](FlashcardDeckItemCellView& self) { callIfSet(self.tabMethod_); })));
  subscriptions_.push_back(
      inner->backTabPressed().sink(on([](FlashcardDeckItemCellView& self) { callIfSet(self.backtabMethod_); })));
}

bool FlashcardDeckItemCellView::becomeFirstResponder()
{
  const bool became = BasicTableCellView::becomeFirstResponder();
  if (became) {
    if (const auto window = this->window()) {
      window->makeKeyAndOrderFront(nullptr);
      if (!restoreCurrentResponder())
        focusFirstResponder();
    }
    showHoverState();
  }
  return became;
}

// MARK: Editing

void FlashcardDeckItemCellView::validateName()
{
  const bool valid = !trimmed(deckNameTextField()->stringValue()).empty();
  saveButton()->setEnabled(valid);
  inlineError()->setHidden(valid);
  errorImage()->setHidden(inlineError()->isHidden());
}

void FlashcardDeckItemCellView::returnPressed()
{
  if (!trimmed(deckNameTextField()->stringValue()).empty()) {
    endEditingName(true);
    return;
  }
  inlineError()->setHidden(false);
  errorImage()->setHidden(false);
}

void FlashcardDeckItemCellView::beginEditingName()
{
  const auto name = deckNameTextField();
  const auto save = saveButton();
  save->setHidden(false);
  save->setEnabled(!trimmed(name->stringValue()).empty());
  inlineError()->setHidden(true);
  errorImage()->setHidden(true);
  deckNameLabel()->setHidden(false);
  prepareEditingLayout();
  name->setSelectable(true);
  name->setEditable(true);
  name->setAccessibilityRole(NSAccessibilityTextFieldRole);
  name->setCustomColorPlaceholderString(NSLocalizedString("Type a deck name"));
  name->setPlaceholderString(std::nullopt);
  // A person types at once: until the later request below, the name takes the keys
  // whenever the row comes into a window, also when the list places (or moves) it
  // after this call.
  nameAsksForKeys_ = true;
  const auto round = ++editingRound_;
  if (const auto window = this->window())
    window->makeFirstResponder(name);
  name->setBordered(true);
  cancelButton()->setHidden(false);
  addCardsButton()->setHidden(true);
  layoutDeckName();
  updateItemResponders();
  const auto self = std::static_pointer_cast<FlashcardDeckItemCellView>(shared_from_this());
  DispatchQueue::main().asyncAfter(1.0, [self, round] {
    if (self->editingRound_ != round)
      return;
    self->nameAsksForKeys_ = false;
    // A row the table has given another deck since (a list that came meanwhile) asks
    // nothing: its name is no longer edited, and taking the keys would take them from
    // the name being typed.
    if (!self->isEditing())
      return;
    const auto root = self->theView();
    if (const auto window = root ? root->window() : nullptr)
      window->makeFirstResponder(self->deckNameTextField());
  });
}

std::optional<FlashcardDeckItemCellView::TypedName> FlashcardDeckItemCellView::typedName() const
{
  if (!isEditing())
    return std::nullopt;
  const auto name = deckNameTextField();
  const auto editor = name->currentEditor();
  return TypedName{name->stringValue(), editor ? std::optional(editor->selectedRange()) : std::nullopt};
}

void FlashcardDeckItemCellView::resumeTypedName(const TypedName& typed)
{
  if (!isEditing())
    return;
  const auto name = deckNameTextField();
  name->setStringValue(typed.text);
  // A blank name is told only when the person tries to save it.
  if (!trimmed(typed.text).empty())
    validateName();
  if (!typed.selection)
    return;
  const auto window = this->window();
  if (!window || !window->makeFirstResponder(name))
    return;
  if (const auto editor = name->currentEditor())
    editor->setSelectedRange(*typed.selection);
}

void FlashcardDeckItemCellView::viewDidMoveToWindow()
{
  BasicTableCellView::viewDidMoveToWindow();
  const auto window = this->window();
  if (!window || !nameAsksForKeys_ || !isEditing())
    return;
  const auto name = deckNameTextField();
  if (window->firstResponder() == name || !window->makeFirstResponder(name))
    return;
  // Placed anew by its list, the name goes on after the letters typed so far: selected
  // whole, as a field takes the keys, the next letter would replace them.
  if (const auto editor = name->currentEditor())
    editor->setSelectedRange(NSMakeRange(long(name->stringValue().size()), 0));
}

void FlashcardDeckItemCellView::prepareEditingLayout()
{
  innerView()->setShadowRadius(2);
  for (const auto& icon : {deleteButton(), editButton(), playButton()})
    icon->setHidden(true);
  playButton()->setEnabled(false);
  innerViewLeadingConstraint()->setConstant(14);
  innerViewTrailingConstraint()->setConstant(13);
  updateItemResponders();
}

void FlashcardDeckItemCellView::endEditingName(bool save)
{
  const auto name = deckNameTextField();
  if (!name->isEditable())
    return;
  nameAsksForKeys_ = false;
  if (!save) {
    if (saveButton()->isHidden())
      return;
    name->setAttributedStringValue(savedAttributedTitle_.value_or(NSAttributedString("")));
  }
  deckNameLabel()->setHidden(true);
  // The field editor leaves with the editing.
  if (const auto window = this->window(); window && name->currentEditor())
    window->makeFirstResponder(nullptr);
  name->setSelectable(false);
  name->setEditable(false);
  name->setAccessibilityRole(NSAccessibilityButtonRole);
  name->setCustomColorPlaceholderString(std::nullopt);
  name->setPlaceholderString(std::nullopt);
  name->setBordered(false);
  for (const std::shared_ptr<NSView>& view : {std::shared_ptr<NSView>(saveButton()), std::shared_ptr<NSView>(inlineError()),
                                              std::shared_ptr<NSView>(errorImage()),
                                              std::shared_ptr<NSView>(cancelButton())})
    view->setHidden(true);
  addCardsButton()->setHidden(false);
  layoutDeckName();
  if (!name->isHidden()) {
    name->setHidden(true);
    name->setHidden(false);
  }
  if (save) {
    const auto typed = name->stringValue();
    name->setToolTip(typed);
    if (saveDeckMethod_)
      saveDeckMethod_(typed);
  } else if (const auto panel = delegate_.lock()) {
    panel->endAddingDeck();
  }
  deleteButton()->setHidden(false);
  editButton()->setHidden(false);
  playButton()->setHidden(!haveCards_);
  updateItemResponders();
}

// MARK: Hover and focus

void FlashcardDeckItemCellView::lightIcons(bool on)
{
  deleteButton()->setImage(on ? NSImage::imageNamed("delete_card") : nullptr);
  editButton()->setImage(on ? NSImage::imageNamed("edit") : nullptr);
  if (on && haveCards_)
    playButton()->setImage(NSImage::imageNamed("play_card"));
  else
    playButton()->setImage(nullptr);
  if (on) {
    deleteButton()->setAlternateImage(NSImage::imageNamed("delete_blue"));
    editButton()->setAlternateImage(NSImage::imageNamed("edit_blue"));
    if (haveCards_)
      playButton()->setAlternateImage(NSImage::imageNamed("play_card_blue"));
  }
}

void FlashcardDeckItemCellView::animateShadow(CGFloat from, CGFloat to)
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

bool FlashcardDeckItemCellView::controlHasFocus() const
{
  const auto window = this->window();
  const auto focused = window ? std::dynamic_pointer_cast<NSView>(window->firstResponder()) : nullptr;
  if (!focused)
    return false;
  for (const std::shared_ptr<NSView>& control :
       {std::shared_ptr<NSView>(deleteButton()), std::shared_ptr<NSView>(editButton()),
        std::shared_ptr<NSView>(playButton()), std::shared_ptr<NSView>(addCardsButton()),
        std::shared_ptr<NSView>(innerView())})
    if (control == focused)
      return true;
  return false;
}

void FlashcardDeckItemCellView::recalculateKeyViewLoop()
{
  if (const auto window = this->window())
    window->recalculateKeyViewLoop();
}

void FlashcardDeckItemCellView::showHoverState()
{
  if (isEditing())
    return;
  animateShadow(2, 8);
  lightIcons(true);
  playButton()->setEnabled(haveCards_);
  playButton()->setHidden(!haveCards_);
  updateItemResponders();
  recalculateKeyViewLoop();
  restoreCurrentResponder();
}

void FlashcardDeckItemCellView::hideHoverState()
{
  if (!isEditing()) {
    animateShadow(8, 2);
    lightIcons(false);
    playButton()->setEnabled(haveCards_);
    playButton()->setHidden(!haveCards_);
  }
  updateItemResponders();
  recalculateKeyViewLoop();
}

void FlashcardDeckItemCellView::showFocusIcons(bool focused)
{
  if (focused) {
    deleteButton()->setImage(NSImage::imageNamed("delete_blue"));
    editButton()->setImage(NSImage::imageNamed("edit_blue"));
  }
  if (focused && haveCards_) {
    playButton()->setImage(NSImage::imageNamed("play_card_blue"));
    playButton()->setAlternateImage(NSImage::imageNamed("play_card_blue"));
    playButton()->setHidden(false);
  } else {
    playButton()->setImage(nullptr);
    playButton()->setHidden(true);
  }
  if (!focused) {
    deleteButton()->setImage(nullptr);
    editButton()->setImage(nullptr);
  }
}
