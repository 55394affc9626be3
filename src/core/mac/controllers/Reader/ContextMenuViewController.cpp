#include "core/mac/controllers/Reader/ContextMenuViewController.h"

#include "core/mac/app/InstantiateControllerOrFail.h"
#include "core/mac/app/ShowNotification.h"
#include "core/mac/controllers/Reader/Flashcards/FlashcardMenuViewController.h"
#include "core/mac/controllers/Reader/HighlightButton.h"
#include "core/mac/controllers/Reader/HighlighterSwatch.h"
#include "core/mac/coordinators/Reader/BookPanelsCoordinator.h"
#include "core/mac/coordinators/Reader/ContextMenuCoordinator.h"
#include "core/mac/coordinators/Reader/FlashcardsCoordinator.h"
#include "core/mac/coordinators/Reader/HighlightersCoordinator.h"
#include "core/mac/coordinators/Reader/PreferencesCoordinator.h"
#include "core/mac/controllers/Reader/Margin/GutterViewController.h"
#include "core/mac/ui/NSColorFromHex.h"
#include "core/mac/ui/PaletteColors.h"
#include "core/mac/ui/boxes/BasicBox.h"
#include "core/mac/ui/buttons/BorderedBasicButton.h"
#include "core/mac/ui/buttons/ButtonWithImageSpace.h"
#include "core/mac/ui/controllers/SimpleButtonViewController.h"
#include "core/mac/ui/images/BasicImageView.h"
#include "core/mac/ui/popups/PopupWindows.h"
#include "core/mac/ui/text/StyledText.h"
#include "core/mac/ui/views/BasicView.h"
#include "core/shared/viewmodels/BookViewModel.h"
#include "core/shared/viewmodels/FlashcardDeckViewModel.h"
#include "core/shared/viewmodels/HighlightItem.h"
#include "platform/appkit/app/NSWorkspace.h"
#include "platform/appkit/controls/NSScrollView.h"
#include "platform/appkit/controls/NSTextField.h"
#include "platform/appkit/graphics/NSColor.h"
#include "platform/appkit/graphics/NSFont.h"
#include "platform/appkit/graphics/NSImage.h"
#include "platform/appkit/text/NSAttributedString.h"
#include "platform/appkit/views/NSLayoutAnchor.h"
#include "platform/appkit/views/NSLayoutConstraint.h"
#include "platform/appkit/views/NSEvent.h"
#include "platform/appkit/views/NSWindow.h"
#include "platform/appkit/views/NSWindowController.h"
#include "platform/appkit/views/make.h"
#include "platform/foundation/CharacterSet.h"
#include "platform/foundation/DispatchQueue.h"
#include "platform/foundation/Localization.h"
#include "platform/foundation/MainThread.h"
#include "platform/foundation/StringFormat.h"
#include "platform/foundation/URL.h"
#include "platform/foundation/URLComponents.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/reactive/operators/Merge.h"
#include "platform/lexivane/books/Book.h"
#include "platform/lexivane/books/JQHighlighter.h"
#include "platform/lexivane/viewer/JQPopupMenuLocation.h"
#include "platform/lexivane/viewer/ViewerBookViewController.h"

#include <algorithm>
#include <tuple>

namespace {

constexpr CGFloat menuWidth = 236;
constexpr CGFloat inset = 12;
constexpr CGFloat rowHeight = 32;

std::string localized(const char* key) { return NSLocalizedString(key); }

std::shared_ptr<NSFont> labelFont() { return NSFont::systemFont(13, NSFont::Weight::medium); }

// A colour as its components in the current appearance, for comparing by value.
std::tuple<bool, CGFloat, CGFloat, CGFloat, CGFloat> key(const std::shared_ptr<NSColor>& color)
{
  if (!color)
    return {false, 0, 0, 0, 0};
  const auto components = color->cgColor();
  return {true, components.red, components.green, components.blue, components.alpha};
}

auto attributesKey(const ContextMenuViewController::ButtonAttributes& attributes)
{
  return std::make_tuple(key(attributes.outerCircleColor), key(attributes.borderColor), key(attributes.fillColor),
                         attributes.selected, attributes.shared);
}

bool sameHighlighter(const std::shared_ptr<JQHighlighter>& lhs, const std::shared_ptr<JQHighlighter>& rhs)
{
  if (!lhs || !rhs)
    return !lhs && !rhs;
  return lhs->getGUID() == rhs->getGUID();
}

} // namespace

bool ContextMenuViewController::ButtonAttributes::operator==(const ButtonAttributes& other) const
{
  return attributesKey(*this) == attributesKey(other);
}

bool ContextMenuViewController::ButtonAttributes::operator<(const ButtonAttributes& other) const
{
  return attributesKey(*this) < attributesKey(other);
}

ContextMenuViewController::ContextMenuViewController(const NSCoder& coder) : NSViewController(coder)
{
  addAction("copy:", &ContextMenuViewController::copy);
}

ContextMenuViewController::~ContextMenuViewController() = default;

void ContextMenuViewController::loadView()
{
  auto root = make<BasicView>(NSRect{0, 0, menuWidth, 400});
  theView_ = root;
  const auto pin = [&](const std::shared_ptr<NSView>& view, CGFloat height) {
    view->setTranslatesAutoresizingMaskIntoConstraints(false);
    root->addSubview(view);
    NSLayoutConstraint::activate({view->leadingAnchor().constraintEqualTo(root->leadingAnchor()),
                                  view->trailingAnchor().constraintEqualTo(root->trailingAnchor()),
                                  view->heightAnchor().constraintEqualToConstant(height)});
  };
  const auto topAt = [&](const std::shared_ptr<NSView>& view, CGFloat constant) {
    auto constraint = view->topAnchor().constraintEqualTo(root->topAnchor(), constant);
    constraint->setActive(true);
    return constraint;
  };

  auto sharedImage = make<BasicImageView>(NSRect{inset, 12, 16, 16});
  sharedImage->setTranslatesAutoresizingMaskIntoConstraints(false);
  root->addSubview(sharedImage);
  NSLayoutConstraint::activate({sharedImage->leadingAnchor().constraintEqualTo(root->leadingAnchor(), inset),
                                sharedImage->topAnchor().constraintEqualTo(root->topAnchor(), 12),
                                sharedImage->widthAnchor().constraintEqualToConstant(16),
                                sharedImage->heightAnchor().constraintEqualToConstant(16)});
  sharedByImageView_ = sharedImage;
  auto sharedLabel = NSTextField::labelWithString("");
  sharedLabel->setTranslatesAutoresizingMaskIntoConstraints(false);
  root->addSubview(sharedLabel);
  NSLayoutConstraint::activate({sharedLabel->leadingAnchor().constraintEqualTo(sharedImage->trailingAnchor(), 8),
                                sharedLabel->trailingAnchor().constraintEqualTo(root->trailingAnchor(), -inset),
                                sharedLabel->centerYAnchor().constraintEqualTo(sharedImage->centerYAnchor())});
  sharedByLabel_ = sharedLabel;

  auto label = NSTextField::labelWithString("");
  label->setTranslatesAutoresizingMaskIntoConstraints(false);
  root->addSubview(label);
  NSLayoutConstraint::activate({label->leadingAnchor().constraintEqualTo(root->leadingAnchor(), inset),
                                label->trailingAnchor().constraintEqualTo(root->trailingAnchor(), -inset),
                                label->topAnchor().constraintEqualTo(root->topAnchor(), 12),
                                label->heightAnchor().constraintEqualToConstant(17)});
  label->setFrame({inset, 12, menuWidth - 2 * inset, 17});
  colorLabel_ = label;

  auto scroll = make<NSScrollView>(NSRect{inset, 41, menuWidth - 2 * inset, buttonDiameter});
  auto swatches = make<BasicView>(NSRect{0, 0, menuWidth - 2 * inset, buttonDiameter});
  scroll->setDocumentView(swatches);
  scroll->setHasVerticalScroller(true);
  scroll->setTranslatesAutoresizingMaskIntoConstraints(false);
  root->addSubview(scroll);
  auto scrollHeight = scroll->heightAnchor().constraintEqualToConstant(buttonDiameter);
  NSLayoutConstraint::activate({scroll->leadingAnchor().constraintEqualTo(root->leadingAnchor(), inset),
                                scroll->trailingAnchor().constraintEqualTo(root->trailingAnchor(), -inset),
                                scroll->topAnchor().constraintEqualTo(label->bottomAnchor(), 12), scrollHeight});
  highlightersScrollView_ = scroll;
  highlightersView_ = swatches;
  highlightersViewHeightConstraint_ = scrollHeight;

  topLine_ = make<BasicBox>(NSRect{0, 0, menuWidth, 1});
  pin(topLine_, 1);
  topLineTopConstraint_ = topAt(topLine_, 101);

  auto note = make<BorderedBasicButton>(NSRect{0, 0, menuWidth, rowHeight});
  pin(note, rowHeight);
  note->topAnchor().constraintEqualTo(topLine_->bottomAnchor(), 4)->setActive(true);
  addViewNoteButton_ = note;

  auto copy = make<BorderedBasicButton>(NSRect{0, 0, menuWidth, rowHeight});
  pin(copy, rowHeight);
  copyButtonTopConstraint_ = topAt(copy, 0);
  copyButton_ = copy;

  auto lookup = make<BorderedBasicButton>(NSRect{0, 0, menuWidth, rowHeight});
  pin(lookup, rowHeight);
  lookoutButtonTopConstraint_ = topAt(lookup, 0);
  lookupButton_ = lookup;
  auto wikipedia = make<BorderedBasicButton>(NSRect{0, 0, menuWidth, rowHeight});
  pin(wikipedia, rowHeight);
  wikipedia->topAnchor().constraintEqualTo(lookup->bottomAnchor(), buttonSpacing)->setActive(true);
  wikipediaButton_ = wikipedia;

  auto flashcard = make<ButtonWithImageSpace>(NSRect{0, 0, menuWidth, rowHeight});
  // A row like the text rows above it: a bezel would also draw its title at 7 points
  // in from the edge instead of at the rows' common inset.
  flashcard->setBordered(false);
  pin(flashcard, rowHeight);
  createFlashcardTopConstraint_ = topAt(flashcard, 0);
  createFlashcardButton_ = flashcard;

  bottomLine_ = make<BasicBox>(NSRect{0, 0, menuWidth, 1});
  pin(bottomLine_, 1);
  lineAboveReadAloudTopConstraint_ = topAt(bottomLine_, 0);
  auto readAloud = make<ButtonWithImageSpace>(NSRect{0, 0, menuWidth, rowHeight});
  readAloud->setBordered(false);
  pin(readAloud, rowHeight);
  readAloud->topAnchor().constraintEqualTo(bottomLine_->bottomAnchor(), 5)->setActive(true);
  readAloudFromHere_ = readAloud;

  setView(root);
}

void ContextMenuViewController::setupRowButton(BorderedBasicButton& button, const std::string& title)
{
  button.setupTextButton(title, NSTextAlignment::natural, paletteBrighterText(), paletteAllOnes(),
                         paletteBrighterText(), paletteHoverBackgroundColor(), 0, NSFont::systemFont(14));
}

void ContextMenuViewController::viewDidLoad()
{
  NSViewController::viewDidLoad();
  theView_->setCornerRadius(6);
  copyButton()->setAccessibilityLabel(localized("Copy"));
  createFlashcardButton()->setAccessibilityLabel(localized("Create Flashcard"));
  lookupButton()->setAccessibilityLabel(localized("Define"));
  wikipediaButton()->setAccessibilityLabel(localized("Search with Wikipedia"));
  theView_->setBackgroundColor(paletteAllOnes());
  highlightersView()->setBackgroundColor(paletteAllOnes());
  highlightersScrollView()->setBackgroundColor(paletteAllOnes());
  setupRowButton(*copyButton(), localized("Copy"));
  setupRowButton(*lookupButton(), localized("Define"));
  setupRowButton(*wikipediaButton(), localized("Search with Wikipedia"));

  ButtonWithImageSpace::Setup flashcard;
  flashcard.title = localized("Create Flashcard");
  flashcard.textColor = paletteBrighterText();
  flashcard.mouseOverTextColor = paletteBrighterText();
  flashcard.font = NSFont::systemFont(14);
  flashcard.imageSpacing = 12;
  flashcard.horizontalBorder = 13;
  flashcard.backgroundColor = paletteAllOnes();
  flashcard.mouseOverBackgroundColor = paletteHoverBackgroundColor();
  flashcard.centered = false;
  flashcard.trailing = true;
  flashcard.imageHugsTitle = false;
  flashcard.image = NSImage::imageNamed("chevron_right_list");
  flashcard.imageColor = paletteThemeColor6A();
  createFlashcardButton()->setup(flashcard);

  ButtonWithImageSpace::Setup readAloud = flashcard;
  readAloud.title = localized("Read aloud from here");
  readAloud.centered = true;
  readAloud.trailing = false;
  readAloud.imageHugsTitle = true;
  readAloud.image = nullptr;
  readAloud.imageColor = nullptr;
  readAloudFromHere()->setup(readAloud);

  topLine_->setBorderColor(fromHex("#DADADA"));
  bottomLine_->setBorderColor(fromHex("#DADADA"));
  manageHighlightersButtonOnText_ =
      std::make_shared<NSAttributedString>(styled(localized("My Highlighters"), labelFont(), paletteNormalText()));
  manageHighlightersButton_ = makeManageHighlightersButton();
  flashcardMenuVC()->configure(localized("Choose a Deck"), std::nullopt, localized("FLASHCARD DECKS"),
                               localized("Flashcard decks scroll area"));
  flashcardButtonVC();
  highlightersScrollView()->setAccessibilityLabel(localized("Highlighters"));
  for (const auto& row : {addViewNoteButton(), copyButton(), lookupButton(), wikipediaButton()})
    row->setHorizontalBorder(13);
  createFlashcardButton()->trackMouseForDelegate();
  sharedByImageView()->setCornerRadius(4);
  for (const auto& line : {topLine_, bottomLine_}) {
    line->setBoxType(NSBoxType::custom);
    line->setFrame({line->frame().origin, {bottomLine_->frame().width(), 1}});
    line->setAcceptsFirst(false);
  }
}

void ContextMenuViewController::configure(const std::shared_ptr<ViewerBookViewController>& viewer,
                                          const std::shared_ptr<HighlightersCoordinator>& highlightersCoordinator,
                                          const std::shared_ptr<ContextMenuCoordinator>& contextMenuCoordinator,
                                          const std::shared_ptr<BookPanelsCoordinator>& bookPanelsCoordinator,
                                          const std::shared_ptr<FlashcardsCoordinator>& flashcardsCoordinator,
                                          const std::shared_ptr<BookViewModel>& bookViewModel,
                                          const std::shared_ptr<PreferencesCoordinator>& preferencesCoordinator,
                                          bool flashcardsEnabled)
{
  assertMainThread("ContextMenuViewController::configure");
  loadViewIfNeeded();
  lexivaneBookVC_ = viewer;
  bookNavigation_ = std::static_pointer_cast<JQBookReaderProtocol>(viewer);
  highlightersCoordinator_ = highlightersCoordinator;
  contextMenuCoordinator_ = contextMenuCoordinator;
  bookPanelsCoordinator_ = bookPanelsCoordinator;
  flashcardsCoordinator_ = flashcardsCoordinator;
  bookViewModel_ = bookViewModel;
  preferencesCoordinator_ = preferencesCoordinator;
  const auto book = viewer ? viewer->book() : nullptr;
  flashcardsEnabled_ = flashcardsEnabled && !(book && book->isSideLoaded());
  subscriptions_.clear();
  const auto weakThis = weakSelf();
  theView_->didChangeEffectiveAppearance()
      .sink([weakThis] {
        if (const auto self = weakThis.lock()) {
          self->buttonCache_.clear();
          self->imageCache_.clear();
          if (const auto& button = self->manageHighlightersButton_) {
            const auto image = manageHighlightersImage();
            button->setImage(image);
            button->setAlternateImage(image);
          }
        }
      })
      .store(subscriptions_);
  bindControls();
}

void ContextMenuViewController::bindControls()
{
  const auto weakThis = weakSelf();
  const auto on = [&](const auto& stream, std::function<void(ContextMenuViewController&)> action) {
    stream
        .sink([weakThis, action] {
          if (const auto self = weakThis.lock())
            action(*self);
        })
        .store(subscriptions_);
  };
  on(addViewNoteButton()->pressed(), [](ContextMenuViewController& self) { self.addOrViewNote(); });
  on(copyButton()->pressed(), [](ContextMenuViewController& self) { self.copyText(); });
  on(lookupButton()->pressed(), [](ContextMenuViewController& self) {
    if (!self.bookText_)
      return;
    self.define(*self.bookText_);
    self.closeMenu();
  });
  on(wikipediaButton()->pressed(), [](ContextMenuViewController& self) {
    if (!self.bookText_)
      return;
    self.searchWikipedia(*self.bookText_);
    self.closeMenu();
  });
  on(readAloudFromHere()->pressed(), [](ContextMenuViewController& self) {
    self.startReadAloudFromHere();
    self.closeMenu();
  });
  on(createFlashcardButton()->pressed(), [](ContextMenuViewController& self) {
    if (self.flashcardsEnabled_)
      self.toggleFlashcardMenu();
  });
  flashcardMenuVC()->rowSelected()
      .sink([weakThis](int index) {
        if (const auto self = weakThis.lock())
          self->chooseDeck(index);
      })
      .store(subscriptions_);
  on(createFlashcardButton()->enteredTrackingArea(), [](ContextMenuViewController& self) {
    if (self.childWindowVisible())
      return;
    self.createFlashcardButton()->setBackgroundColor(paletteHoverBackgroundColor());
    self.showFlashcardMenu();
  });
  createFlashcardButton()
      ->leftTrackingArea()
      .sink([weakThis](NSPoint point) {
        if (const auto self = weakThis.lock())
          self->createFlashcardRowLeft(point);
      })
      .store(subscriptions_);
  const auto deckView = flashcardMenuVC()->theView();
  const auto buttonView = flashcardButtonVC()->theView();
  on(Observable<void>::merge(deckView->enteredTrackingArea(), buttonView->enteredTrackingArea()),
     [](ContextMenuViewController& self) {
       self.createFlashcardButton()->setBackgroundColor(paletteHoverBackgroundColor());
     });
  on(Observable<void>::merge(deckView->leftTrackingArea(), buttonView->leftTrackingArea()),
     [](ContextMenuViewController& self) {
       self.createFlashcardButton()->setBackgroundColor(paletteAllOnes());
       self.closeChildWindow();
     });
  on(manageHighlightersButton_->pressed(), [](ContextMenuViewController& self) { self.showMyHighlighters(); });
  manageHighlightersButton_->focusChange()
      .sink([weakThis](bool gained) {
        if (const auto self = weakThis.lock(); self && gained)
          self->scrollToButton(self->manageHighlightersButton_);
      })
      .store(subscriptions_);
}

void ContextMenuViewController::closeMenu()
{
  if (const auto delegate = popupDelegate_.lock())
    delegate->dismissPopup();
}

NSAttributedString ContextMenuViewController::labelText(const std::string& text) const
{
  return styled(text, labelFont(), paletteNormalText());
}

// MARK: Rows

void ContextMenuViewController::addOrViewNote()
{
  const auto panels = bookPanelsCoordinator_.lock();
  if (highlight_) {
    if (highlight_->hasNote()) {
      if (panels)
        panels->showMarginAndOpen(highlight_);
    } else if (panels) {
      if (const auto& gutter = panels->gutterViewController())
        gutter->hideCurrentCard();
      panels->showInMargin(highlight_, false, JQPopupMenuLocation::topOf(targetRect_, targetView_.lock().get()));
    }
  } else {
    if (panels)
      if (const auto& gutter = panels->gutterViewController())
        gutter->hideCurrentCard();
    if (const auto reader = bookNavigation_.lock())
      reader->highlightSelectedText(BookPanelsCoordinator::noteEditContext);
  }
  closeMenu();
}

void ContextMenuViewController::copyText()
{
  if (const auto reader = bookNavigation_.lock()) {
    if (highlight_)
      reader->copyHighlightText(highlight_->token, JQAttributionFormatEnum{0});
    else
      reader->copySelectedText(JQAttributionFormatEnum{0});
  }
  closeMenu();
  showNotification(MyNotificationCategories::bookTextMsg, localized("Text Copied"),
                   localized("Selected text copied to clipboard"), bookViewModel_.lock());
}

void ContextMenuViewController::copy(const std::any&) { copyText(); }

bool ContextMenuViewController::validateMenuItemAction(const std::string& action) const { return action == "copy:"; }

void ContextMenuViewController::updateTooltips(const std::shared_ptr<HighlightItem>& highlight)
{
  if (!highlight && highlightWasNil_.value_or(false))
    return;
  if (highlight && highlightWasNil_ == false && highlightHadNoteText_ && *highlightHadNoteText_ == highlight->hasNote())
    return;
  const auto note = addViewNoteButton();
  if (highlight) {
    const bool hasNote = highlight->hasNote();
    highlightWasNil_ = false;
    highlightHadNoteText_ = hasNote;
    copyButton()->setToolTip(localized("Copy the highlight to the clipboard"));
    createFlashcardButton()->setToolTip(localized("Create a flashcard using the highlight text"));
    lookupButton()->setToolTip(localized("Get the definition and more of the highlight"));
    wikipediaButton()->setToolTip(localized("Get the definition and more of the highlight"));
    note->setHidden(false);
    setupRowButton(*note, localized(hasNote ? "View note" : "Add Note"));
    note->setToolTip(localized(hasNote ? "View the note for the highlight" : "Add a note to the highlight"));
  } else {
    highlightWasNil_ = true;
    highlightHadNoteText_.reset();
    copyButton()->setToolTip(localized("Copy the selected text to the clipboard"));
    createFlashcardButton()->setToolTip(localized("Create a flashcard using the selected text"));
    lookupButton()->setToolTip(localized("Get the definition and more of the selected text"));
    wikipediaButton()->setToolTip(localized("Get the definition and more of the selected text"));
    setupRowButton(*note, localized("Add Note"));
    note->setHidden(false);
    note->setToolTip(localized("Create a highlight of the selected text with a note"));
  }
}

// MARK: Swatch grid

void ContextMenuViewController::sortHighlighters(const std::vector<std::shared_ptr<JQHighlighter>>& highlighters)
{
  sortedHighlighters_.clear();
  const auto firstWithGuid = [&](const std::string& guid) {
    return std::find_if(highlighters.begin(), highlighters.end(),
                        [&](const auto& highlighter) { return highlighter && highlighter->getGUID() == guid; });
  };
  if (selectedHighlighter_)
    if (const auto found = firstWithGuid(selectedHighlighter_->getGUID()); found != highlighters.end())
      sortedHighlighters_.push_back(*found);
  if (activeHighlighter_ && !(selectedHighlighter_ && selectedHighlighter_->getGUID() == activeHighlighter_->getGUID()))
    if (const auto found = firstWithGuid(activeHighlighter_->getGUID()); found != highlighters.end())
      sortedHighlighters_.push_back(*found);
  for (const auto& highlighter : highlighters)
    if (highlighter && std::find(sortedHighlighters_.begin(), sortedHighlighters_.end(), highlighter) ==
                           sortedHighlighters_.end())
      sortedHighlighters_.push_back(highlighter);
}

CGFloat ContextMenuViewController::layoutHighlighterRows()
{
  const auto view = highlightersView();
  const CGFloat width = view->frame().width();
  CGFloat rows = 1;
  CGFloat x = 0;
  for (std::size_t i = 0; i < sortedHighlighters_.size(); ++i) {
    if (x + buttonDiameter > width) {
      rows += 1;
      x = 0;
    }
    x += highlightOffset + buttonDiameter;
  }
  if (x + buttonDiameter > width)
    rows += 1;
  highlightersFrameHeight_ = (rows - 1) * highlightOffset + rows * buttonDiameter;
  const auto scroll = highlightersScrollView();
  scroll->setAutohidesScrollers(rows <= 3);
  const CGFloat visible = rows <= 1   ? buttonDiameter
                          : rows == 2 ? 2 * buttonDiameter + 8
                                      : 3 * buttonDiameter + 16;
  highlightersViewHeightConstraint()->setConstant(visible);
  scroll->setFrame({scroll->frame().origin, {scroll->frame().width(), visible}});
  view->setFrame({view->frame().origin, {view->frame().width(), highlightersFrameHeight_}});
  return rows;
}

void ContextMenuViewController::buildHighlighterButtons()
{
  ++swatchBuilds_;
  const auto view = highlightersView();
  const auto subviews = view->subviews();
  for (const auto& subview : subviews)
    subview->removeFromSuperview();
  const CGFloat rows = layoutHighlighterRows();
  const CGFloat width = view->frame().width();
  CGFloat y = (rows - 1) * (buttonDiameter + highlightOffset);
  CGFloat x = 3;
  const auto label = colorLabel();
  label->setStringValue("");
  for (const auto& highlighter : sortedHighlighters_) {
    if (buttonDiameter + x > width) {
      y -= buttonDiameter + highlightOffset;
      x = 3;
    }
    if (selectedHighlighter_ && highlighter->getGUID() == selectedHighlighter_->getGUID())
      label->setAttributedStringValue(labelText(highlighter->getLabel()));
    const auto button = highlighterButton(highlighter);
    button->setFrameOrigin({x, y});
    view->addSubview(button);
    x += buttonDiameter + highlightOffset;
  }
  if (label->stringValue().empty() && activeHighlighter_)
    label->setAttributedStringValue(labelText(activeHighlighter_->getLabel()));
  if (buttonDiameter + x > width) {
    y -= buttonDiameter + highlightOffset;
    x = 0;
  }
  manageHighlightersButton_->setFrameOrigin({x, y});
  const auto current = selectedHighlighter_ ? selectedHighlighter_ : activeHighlighter_;
  manageHighlightersButton_->setupMouseOverImageAndLabel(label, labelText(current ? current->getLabel() : ""),
                                                         *manageHighlightersButtonOnText_);
  view->addSubview(manageHighlightersButton_);
}

void ContextMenuViewController::scrollToButton(const std::shared_ptr<NSView>& button)
{
  const auto scroll = highlightersScrollView();
  if (const auto document = scroll ? scroll->documentView() : nullptr)
    document->scroll({0, button->frame().minY()});
}

void ContextMenuViewController::updateHighlighters(const std::vector<std::shared_ptr<JQHighlighter>>& highlighters)
{
  selectedHighlighter_ = highlight_ ? highlight_->highlighter() : nullptr;
  if (wasHighlighters_ && *wasHighlighters_ == highlighters &&
      sameHighlighter(wasSelectedHighlighter_, selectedHighlighter_) &&
      sameHighlighter(wasActiveHighlighter_, activeHighlighter_))
    return;
  wasHighlighters_ = highlighters;
  wasSelectedHighlighter_ = selectedHighlighter_;
  wasActiveHighlighter_ = activeHighlighter_;
  sortHighlighters(highlighters);
  buildHighlighterButtons();
}

std::shared_ptr<HighlightButton>
ContextMenuViewController::cachedHighlighterButton(const std::shared_ptr<JQHighlighter>& highlighter)
{
  const std::string guid = highlighter->getGUID();
  if (const auto found = buttonCache_.find(guid); found != buttonCache_.end()) {
    found->second->highlighter = highlighter;
    return found->second;
  }
  auto button = make<HighlightButton>(NSRect{0, 0, buttonDiameter, buttonDiameter});
  button->highlighter = highlighter;
  button->setBordered(false);
  button->setImageScaling(NSImageScaling::scaleNone);
  button->setAccessibilityLabel(highlighter->getLabel());
  button->setTarget(shared_from_this());
  button->setBackgroundColor(NSColor::clear());
  button->setEnabled(true);
  const auto weakThis = weakSelf();
  const std::weak_ptr<HighlightButton> weakButton = button;
  button->pressed()
      .sink([weakThis, weakButton] {
        const auto self = weakThis.lock();
        const auto pressed = weakButton.lock();
        if (self && pressed)
          self->highlighterButtonPressed(pressed);
      })
      .store(subscriptions_);
  button->focusChange()
      .sink([weakThis, weakButton](bool gained) {
        const auto self = weakThis.lock();
        const auto focused = weakButton.lock();
        if (self && focused && gained)
          self->scrollToButton(focused);
      })
      .store(subscriptions_);
  buttonCache_[guid] = button;
  return button;
}

std::shared_ptr<HighlightButton>
ContextMenuViewController::highlighterButton(const std::shared_ptr<JQHighlighter>& highlighter)
{
  const auto button = cachedHighlighterButton(highlighter);
  const std::string guid = highlighter->getGUID();
  const bool selected = selectedHighlighter_ && selectedHighlighter_->getGUID() == guid;
  const bool marked = selected || (!selectedHighlighter_ && activeHighlighter_ && activeHighlighter_->getGUID() == guid);
  const auto light = fromHex(highlighter->getHexColor());
  const auto dark = fromHex(highlighter->getDarkHexColor());
  const ButtonAttributes attributes{marked ? dark : nullptr, dark, selected ? paletteSharedHighlight() : light, selected,
                                    highlighter->isShared() || highlighter->isSubscribed()};
  if (const auto found = imageCache_.find(attributes); found != imageCache_.end()) {
    button->setImage(found->second);
  } else {
    auto image = makeHighlighterSwatchImage(attributes.outerCircleColor, attributes.borderColor, light,
                                            attributes.selected, attributes.shared, paletteSharedHighlight(),
                                            highlightDiameter, highlightDiameter);
    button->setImage(image);
    imageCache_[attributes] = image;
  }
  button->setAlternateImage(button->image());
  if (selected)
    button->setToolTip(localized("Delete highlight"));
  else
    button->setToolTip(String::format(localized(highlight_ ? "Change to %@ highlight" : "Create %@ highlight"),
                              highlighter->getLabel()));
  const auto current = selectedHighlighter_ ? selectedHighlighter_ : activeHighlighter_;
  button->setupMouseOverImageAndLabel(colorLabel(), labelText(current ? current->getLabel() : ""),
                                      labelText(highlighter->getLabel()));
  return button;
}

std::shared_ptr<BasicButton> ContextMenuViewController::makeManageHighlightersButton()
{
  auto button = make<BasicButton>(NSRect{0, 0, buttonDiameter, buttonDiameter});
  button->setBordered(false);
  button->setImageScaling(NSImageScaling::scaleNone);
  const auto image = manageHighlightersImage();
  button->setImage(image);
  button->setToolTip(localized("Add New Highlighter"));
  button->setAccessibilityLabel(localized("Add New Highlighter"));
  button->setAccessibilityHelp(std::nullopt);
  button->setEnabled(true);
  button->setBackgroundColor(NSColor::clear());
  button->setAlternateImage(image);
  button->setTarget(shared_from_this());
  return button;
}

// The asset redrawn at the swatches' size. The redrawn picture keeps the look it was
// drawn in, so a change of look draws it again.
std::shared_ptr<NSImage> ContextMenuViewController::manageHighlightersImage()
{
  auto asset = NSImage::imageNamed("new_highlighter");
  if (!asset || !asset->isValid())
    return asset;
  auto image = std::make_shared<NSImage>(NSSize{highlightDiameter, highlightDiameter});
  image->lockFocus();
  asset->draw({{0, 0}, {highlightDiameter, highlightDiameter}}, {}, NSCompositingOperation::copy, 1);
  image->unlockFocus();
  return image;
}

void ContextMenuViewController::highlighterButtonPressed(const std::shared_ptr<HighlightButton>& button)
{
  const auto highlighter = button ? button->highlighter : nullptr;
  if (!highlighter)
    return;
  if (selectedHighlighter_ && selectedHighlighter_->getGUID() == highlighter->getGUID())
    deleteHighlight();
  else if (highlight_)
    changeHighlighter(highlighter);
  else
    createHighlight(highlighter);
  closeMenu();
}

void ContextMenuViewController::changeHighlighter(const std::shared_ptr<JQHighlighter>& highlighter)
{
  if (highlight_)
    highlight_->setHighlighter(highlighter);
  highlighter->makeActive();
}

void ContextMenuViewController::createHighlight(const std::shared_ptr<JQHighlighter>& highlighter)
{
  changeHighlighter(highlighter);
  if (const auto reader = bookNavigation_.lock())
    reader->highlightSelectedText("");
}

void ContextMenuViewController::deleteHighlight()
{
  if (!highlight_)
    return;
  if (const auto coordinator = highlightersCoordinator_.lock())
    coordinator->deleteHighlight(highlight_, true);
}

void ContextMenuViewController::focusFirstHighlighterButton()
{
  const auto view = highlightersView();
  if (!view || view->subviews().empty())
    return;
  if (const auto window = view->window()) {
    window->makeKeyWindow();
    window->makeFirstResponder(view->subviews().front());
  }
}

// MARK: Content

bool ContextMenuViewController::isOneWord(const std::string& text)
{
  const auto whitespaces = CharacterSet::whitespaces();
  const auto pieces = String::components(String::trimmingCharacters(text, whitespaces), whitespaces);
  return std::count_if(pieces.begin(), pieces.end(), [](const std::string& piece) { return !piece.empty(); }) == 1;
}

std::optional<JQBookLocation> ContextMenuViewController::menuLocation() const
{
  if (highlight_)
    if (auto location = highlight_->location())
      return location;
  if (range_)
    return range_->startLocation();
  return std::nullopt;
}

void ContextMenuViewController::buildMenu(const std::shared_ptr<HighlightItem>& highlight,
                                          const std::shared_ptr<JQPopupMenuLocation>& location,
                                          const std::optional<JQBookTextRange>& range,
                                          const std::optional<std::string>& text,
                                          const std::shared_ptr<JQHighlighter>& activeHighlighter,
                                          const std::vector<std::shared_ptr<JQHighlighter>>& highlighters,
                                          const std::vector<std::shared_ptr<FlashcardDeckViewModel>>& decks)
{
  assertMainThread("ContextMenuViewController::buildMenu");
  loadViewIfNeeded();
  highlight_ = highlight;
  targetRect_ = location ? location->targetRect() : NSRect{};
  targetView_ = location ? location->view() : nullptr;
  range_ = range;
  bookText_ = text;
  activeHighlighter_ = activeHighlighter;
  decks_ = decks;
  updateTooltips(highlight);
  isExistingHighlight_ = highlight != nullptr;
  isSubscribed_ = highlight && highlight->isSubscribed();
  totalSize_ = 0;
  selectedHighlighter_.reset();

  const auto viewer = lexivaneBookVC_.lock();
  const auto book = viewer ? viewer->book() : nullptr;
  const bool noHighlighting = !viewer || (book && book->isSideLoaded());
  const auto note = addViewNoteButton();
  if (noHighlighting) {
    for (const auto& view : std::vector<std::shared_ptr<NSView>>{sharedByImageView(), sharedByLabel(), colorLabel(),
                                                                 highlightersScrollView(), note, topLine_})
      view->setHidden(true);
  } else {
    CGFloat area = 0;
    if (isSubscribed_) {
      sharedByImageView()->setHidden(false);
      sharedByLabel()->setHidden(false);
      colorLabel()->setHidden(true);
      highlightersScrollView()->setHidden(true);
      note->setHidden(true);
      sharedByLabel()->setAttributedStringValue(styled(String::format(localized("Shared by: %@"), highlight->publishedBy()),
                                                       NSFont::systemFont(11, NSFont::Weight::medium),
                                                       paletteNormalText()));
      sharedByImageView()->setBackgroundColor(highlight ? highlight->color() : NSColor::clear());
      area = sharedByImageView()->frame().height() + 13;
    } else {
      sharedByImageView()->setHidden(true);
      sharedByLabel()->setHidden(true);
      colorLabel()->setHidden(false);
      highlightersScrollView()->setHidden(false);
      // A menu over a shared highlight hid the note row; an own highlight or a
      // selection always has it.
      note->setHidden(false);
      updateHighlighters(highlighters);
      if (const auto document = highlightersScrollView()->documentView())
        document->scroll({0, highlightersFrameHeight_});
      area = colorLabel()->frame().height() + highlightersViewHeightConstraint()->constant() + 12 + 12;
    }
    totalSize_ = area;
    topLine_->setHidden(false);
    topLineTopConstraint()->setConstant(totalSize_ + 8);
    totalSize_ += 2 * buttonSpacing;
    if (!note->isHidden())
      totalSize_ += note->frame().height() + 2 * buttonSpacing;
  }

  if (text) {
    copyButton()->setHidden(false);
    copyButtonTopConstraint()->setConstant(totalSize_);
    totalSize_ += copyButton()->frame().height() + buttonSpacing;
  } else {
    copyButton()->setHidden(true);
  }

  if (text && isOneWord(*text)) {
    lookupButton()->setHidden(false);
    wikipediaButton()->setHidden(false);
    lookoutButtonTopConstraint()->setConstant(totalSize_);
    totalSize_ += lookupButton()->frame().height() + wikipediaButton()->frame().height() + 2 * buttonSpacing;
  } else {
    lookupButton()->setHidden(true);
    wikipediaButton()->setHidden(true);
  }

  if (!copyButton()->isHidden() && flashcardsEnabled_) {
    haveFlashcardDecks_ = !decks.empty();
    if (haveFlashcardDecks_) {
      std::vector<std::string> titles;
      for (const auto& deck : decks)
        titles.push_back(deck ? deck->deck.title : std::string());
      flashcardMenuVC()->showDeckChoices(titles);
    }
    selectedFlashcardDeck_.reset();
    createFlashcardButton()->setHidden(false);
    createFlashcardTopConstraint()->setConstant(totalSize_);
    totalSize_ += createFlashcardButton()->frame().height() + buttonSpacing;
  } else {
    createFlashcardButton()->setHidden(true);
  }

  lineAboveReadAloudTopConstraint()->setConstant(totalSize_);
  const bool canReadAloud = menuLocation().has_value();
  readAloudFromHere()->setEnabled(canReadAloud);
  if (canReadAloud)
    totalSize_ += readAloudFromHere()->frame().height() + 11;
  theView_->setFrameSize({theView_->frame().width(), totalSize_});
}

// MARK: Actions

void ContextMenuViewController::define(const std::string& text)
{
  const auto target = targetView_.lock();
  if (!target)
    return;
  auto word = std::make_shared<NSAttributedString>(styled(text, NSFont::boldSystemFont(36), nullptr));
  const auto viewer = lexivaneBookVC_.lock();
  const auto book = viewer ? viewer->book() : nullptr;
  const std::string id = book ? book->id() : std::string();
  logEvent(AnalyticsEvent::dictionary_lookup, {{"zpid", id.empty() ? std::string("nil") : id}});
  target->showDefinition(word, {targetRect_.minX(), targetRect_.maxY()});
}

std::optional<std::string> ContextMenuViewController::searchAddress(const std::string& text)
{
  URLComponents components;
  components.scheme = "https";
  components.host = UserDefaults::standard().string(encyclopediaHostKey).value_or(defaultEncyclopediaHost);
  components.path = "/wiki/Special:Search";
  components.queryItems = std::vector<URLQueryItem>{URLQueryItem{"search", text}};
  const auto url = components.url();
  return url ? std::optional<std::string>(url->absoluteString()) : std::nullopt;
}

void ContextMenuViewController::searchWikipedia(const std::string& text)
{
  const auto address = searchAddress(text);
  if (!address)
    return;
  if (const auto url = URL::parse(*address))
    NSWorkspace::shared().open(*url);
}

void ContextMenuViewController::startReadAloudFromHere()
{
  const auto weakThis = weakSelf();
  DispatchQueue::main().async([weakThis] {
    const auto self = weakThis.lock();
    if (!self)
      return;
    const auto location = self->menuLocation();
    const auto panels = self->bookPanelsCoordinator_.lock();
    if (location && panels)
      panels->readAloudFrom(*location);
  });
}

void ContextMenuViewController::addToFlashcards(const std::string& text)
{
  if (const auto flashcards = flashcardsCoordinator_.lock())
    flashcards->addTextToDeck(selectedFlashcardDeck_, text);
}

void ContextMenuViewController::showMyHighlighters()
{
  const auto model = bookViewModel_.lock();
  const auto book = model ? model->book() : nullptr;
  logEvent(AnalyticsEvent::highlighter_settings, {{"zpid", book ? book->id() : std::string()}});
  if (const auto preferences = preferencesCoordinator_.lock())
    preferences->showReaderPreferences(ReaderPreferencesTab::highlighters);
  closeMenu();
}

// MARK: The popup

void ContextMenuViewController::showHighlightPopup(NSPoint point)
{
  assertMainThread("ContextMenuViewController::showHighlightPopup");
  if (!highlightPopup_)
    highlightPopup_ = make<PopupWindows>(PopupWindowStyle::noTitleBar, std::static_pointer_cast<NSViewController>(shared_from_this()),
                                         localized("Highlight Menu"));
  highlightPopupShowing_ = true;
  highlightPopup_->willCloseDelegate =
      std::static_pointer_cast<PopupsWillCloseProtocol>(std::static_pointer_cast<ContextMenuViewController>(shared_from_this()));
  // The presenter keeps its window from one showing to the next; it takes the rows of
  // this menu, or a shorter menu would hang a blank band over the text it points at.
  if (const auto controller = highlightPopup_->windowController())
    if (const auto window = controller->window())
      window->setContentSize(view()->frame().size);
  highlightPopup_->showAt(point);
  focusFirstHighlighterButton();
}

void ContextMenuViewController::hideHighlightPopup()
{
  if (!highlightPopup_)
    return;
  if (const auto controller = highlightPopup_->windowController())
    if (const auto window = controller->window())
      window->orderOut({});
}

void ContextMenuViewController::closeHighlightPopup()
{
  if (!highlightPopupShowing_)
    return;
  highlightPopupShowing_ = false;
  highlightPopup_->neverResign = false;
  highlightPopup_->close();
}

void ContextMenuViewController::popupWillClose()
{
  if (!highlightPopup_)
    return;
  highlightPopup_->neverResign = false;
  closeChildWindow();
  if (highlightPopupShowing_) {
    highlightPopupShowing_ = false;
    highlightPopup_->close();
    if (const auto coordinator = contextMenuCoordinator_.lock())
      coordinator->contextMenuDidClose();
  }
}

// MARK: The deck submenu

NSStoryboard& ContextMenuViewController::commonStoryboard()
{
  if (!commonStoryboard_)
    commonStoryboard_ = make<NSStoryboard>("Common");
  return *commonStoryboard_;
}

const std::shared_ptr<FlashcardMenuViewController>& ContextMenuViewController::flashcardMenuVC()
{
  if (!flashcardMenuVC_) {
    flashcardMenuVC_ = instantiateControllerOrFail<FlashcardMenuViewController>(commonStoryboard());
    flashcardMenuVC_->loadViewIfNeeded();
  }
  return flashcardMenuVC_;
}

const std::shared_ptr<SimpleButtonViewController>& ContextMenuViewController::flashcardButtonVC()
{
  if (!flashcardButtonVC_) {
    flashcardButtonVC_ = instantiateControllerOrFail<SimpleButtonViewController>(commonStoryboard());
    flashcardButtonVC_->loadViewIfNeeded();
    const auto weakThis = weakSelf();
    flashcardButtonVC_->configure(localized("Go to your flashcards panel to create a new deck!"), [weakThis] {
      if (const auto self = weakThis.lock())
        self->chooseNoDeck();
    });
  }
  return flashcardButtonVC_;
}

bool ContextMenuViewController::childWindowVisible() const
{
  const auto child = highlightPopup_ ? highlightPopup_->childWin() : nullptr;
  return child && child->isVisible();
}

void ContextMenuViewController::showFlashcardMenu()
{
  const auto row = createFlashcardButton();
  if (!row->isEnabled() || !highlightPopup_)
    return;
  selectedFlashcardDeck_.reset();
  const NSPoint anchor = highlightPopup_->rightEdgeMidPoint();
  const std::shared_ptr<NSViewController> content =
      haveFlashcardDecks_ ? std::static_pointer_cast<NSViewController>(flashcardMenuVC())
                          : std::static_pointer_cast<NSViewController>(flashcardButtonVC());
  const CGFloat height = content->view()->frame().height();
  CGFloat y = anchor.y - height / 2;
  if (const auto window = row->window())
    y = window->convertToScreen(row->convertTo(row->bounds(), nullptr)).maxY() - height;
  closeChildWindow();
  highlightPopup_->neverResign = true;
  const auto root = haveFlashcardDecks_ ? flashcardMenuVC()->theView() : flashcardButtonVC()->theView();
  root->addOwnTrackingArea();
  const std::shared_ptr<NSView> first = haveFlashcardDecks_
                                            ? std::static_pointer_cast<NSView>(flashcardMenuVC()->contentView())
                                            : std::static_pointer_cast<NSView>(flashcardButtonVC()->actionButton());
  childOnRight_ = highlightPopup_->showChildWindow(content, first, {anchor.x, y});
  if (haveFlashcardDecks_)
    flashcardMenuVC()->focusFirstItem();
  else
    flashcardButtonVC()->focusButton();
}

void ContextMenuViewController::closeChildWindow()
{
  if (highlightPopup_)
    highlightPopup_->closeChildWindow();
}

void ContextMenuViewController::closeFlashcardMenu()
{
  if (highlightPopup_)
    highlightPopup_->neverResign = false;
  closeChildWindow();
}

void ContextMenuViewController::toggleFlashcardMenu()
{
  if (!highlightPopup_)
    return;
  if (childWindowVisible())
    closeChildWindow();
  else
    showFlashcardMenu();
}

void ContextMenuViewController::createFlashcardRowLeft(NSPoint point)
{
  constexpr CGFloat slack = 15;
  const auto row = createFlashcardButton();
  ++submenuAims_;
  if (childOnRight_) {
    if (const auto window = row->window(); window && point.x >= window->frame().width() - slack)
      return;
  } else if (point.x <= slack) {
    return;
  }
  if (childWindowVisible())
    if (const auto window = view()->window()) {
      const NSPoint exit = window->convertToScreen(NSRect{point, {0, 0}}).origin;
      if (highlightPopup_->childWin()->frame().contains(exit))
        return;
      // A pointer on its way to the submenu, across the rows below or above, gets a
      // moment to reach it; elsewhere the submenu closes at once.
      if (pointerAimsAtSubmenu(exit)) {
        DispatchQueue::main().asyncAfter(submenuAimSeconds, [weakThis = weakSelf(), aim = submenuAims_] {
          const auto self = weakThis.lock();
          if (self && self->submenuAims_ == aim && self->childWindowVisible() &&
              !self->pointerOverSubmenuOrRow(NSEvent::mouseLocation()))
            self->leaveFlashcardRow();
        });
        return;
      }
    }
  leaveFlashcardRow();
}

void ContextMenuViewController::leaveFlashcardRow()
{
  createFlashcardButton()->setBackgroundColor(paletteAllOnes());
  closeFlashcardMenu();
}

// Whether the pointer left the row on its way to the submenu: across its top or bottom
// edge, on the submenu's side of the row's middle (screen coordinates).
bool ContextMenuViewController::pointerAimsAtSubmenu(NSPoint exit) const
{
  const auto row = createFlashcardButton();
  const auto window = row ? row->window() : nullptr;
  if (!window)
    return false;
  const NSRect frame = window->convertToScreen(row->convertTo(row->bounds(), nullptr));
  const bool acrossAnEdge = exit.y < frame.minY() || exit.y >= frame.maxY();
  const bool onTheSubmenusSide = childOnRight_ ? exit.x >= frame.midX() : exit.x <= frame.midX();
  return acrossAnEdge && onTheSubmenusSide && exit.x >= frame.minX() && exit.x < frame.maxX();
}

bool ContextMenuViewController::pointerOverSubmenuOrRow(NSPoint onScreen) const
{
  const auto child = highlightPopup_ ? highlightPopup_->childWin() : nullptr;
  if (!child || !child->isVisible())
    return false;
  if (child->frame().contains(onScreen))
    return true;
  const auto row = createFlashcardButton();
  const auto window = row ? row->window() : nullptr;
  return window && window->convertToScreen(row->convertTo(row->bounds(), nullptr)).contains(onScreen);
}

void ContextMenuViewController::chooseDeck(int index)
{
  closeChildWindow();
  closeMenu();
  selectedFlashcardDeck_ = index >= 0 && index < int(decks_.size()) ? decks_[std::size_t(index)] : nullptr;
  if (bookText_)
    addToFlashcards(*bookText_);
}

void ContextMenuViewController::chooseNoDeck()
{
  closeChildWindow();
  closeMenu();
  selectedFlashcardDeck_.reset();
  if (bookText_)
    addToFlashcards(*bookText_);
}
