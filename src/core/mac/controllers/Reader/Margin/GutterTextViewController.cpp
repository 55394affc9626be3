#include "core/mac/controllers/Reader/Margin/GutterTextViewController.h"

#include "core/mac/ui/PaletteColors.h"
#include "core/mac/ui/boxes/BasicBox.h"
#include "core/mac/ui/buttons/BasicButton.h"
#include "core/mac/ui/buttons/TintedImageButton.h"
#include "core/mac/ui/text/BasicTextField.h"
#include "core/mac/ui/text/NSAttributedStringMeasuring.h"
#include "core/mac/ui/text/TextViews.h"
#include "core/mac/ui/views/BasicView.h"
#include "core/shared/viewmodels/HighlightItem.h"
#include "platform/appkit/accessibility/NSAccessibilityConstants.h"
#include "platform/appkit/app/NSApplication.h"
#include "platform/appkit/app/NSWorkspace.h"
#include "platform/appkit/controls/NSScrollView.h"
#include "platform/appkit/controls/NSTextField.h"
#include "platform/appkit/graphics/NSColor.h"
#include "platform/appkit/graphics/NSFont.h"
#include "platform/appkit/graphics/NSImage.h"
#include "platform/appkit/graphics/NSShadow.h"
#include "platform/appkit/text/NSParagraphStyle.h"
#include "platform/appkit/views/NSEvent.h"
#include "platform/appkit/views/NSLayoutAnchor.h"
#include "platform/appkit/views/NSLayoutConstraint.h"
#include "platform/appkit/views/NSView.h"
#include "platform/appkit/views/NSWindow.h"
#include "platform/appkit/views/make.h"
#include "platform/foundation/DispatchQueue.h"
#include "platform/foundation/Localization.h"
#include "platform/foundation/MainThread.h"
#include "platform/foundation/StringFormat.h"
#include "platform/lexivane/books/JQHighlighter.h"

#include <cmath>
#include <vector>

namespace {

constexpr CGFloat cardWidth = 206;
constexpr CGFloat bodyTop = 23;
constexpr CGFloat textLeading = 40;
constexpr CGFloat textTrailing = 24;
constexpr CGFloat editorLeading = 24;
constexpr CGFloat editorTrailing = 16;
constexpr CGFloat ownNoteTop = 39;
constexpr CGFloat sharedNoteTop = 59;
constexpr CGFloat cardPadding = 30;
constexpr CGFloat readModeLines = 5;
constexpr CGFloat editModeLines = 10;

NSAttributedString::Attributes attributes(std::shared_ptr<NSFont> font, std::shared_ptr<NSColor> color,
                                          std::shared_ptr<NSParagraphStyle> style = nullptr)
{
  NSAttributedString::Attributes result{{NSAttributedString::Key::font, std::move(font)},
                                        {NSAttributedString::Key::foregroundColor, std::move(color)}};
  if (style)
    result[NSAttributedString::Key::paragraphStyle] = std::move(style);
  return result;
}

std::shared_ptr<NSTextField> makeLabel(const std::shared_ptr<NSView>& parent)
{
  auto label = NSTextField::labelWithString("");
  label->setTranslatesAutoresizingMaskIntoConstraints(false);
  parent->addSubview(label);
  return label;
}

} // namespace

GutterTextViewController::GutterTextViewController(std::optional<std::string> nibName, const Bundle* bundle)
    : GutterCardsViewController(std::move(nibName), bundle),
      naturalParagraphStyle_(std::make_shared<NSMutableParagraphStyle>()),
      normalDropShadow_(std::make_shared<NSShadow>()), hoverDropShadow_(std::make_shared<NSShadow>()),
      wrappingParagraphStyle_(std::make_shared<NSMutableParagraphStyle>())
{
}

GutterTextViewController::GutterTextViewController(const NSCoder& coder)
    : GutterCardsViewController(coder), naturalParagraphStyle_(std::make_shared<NSMutableParagraphStyle>()),
      normalDropShadow_(std::make_shared<NSShadow>()), hoverDropShadow_(std::make_shared<NSShadow>()),
      wrappingParagraphStyle_(std::make_shared<NSMutableParagraphStyle>())
{
}

GutterTextViewController::~GutterTextViewController() = default;

std::weak_ptr<GutterTextViewController> GutterTextViewController::weakSelf()
{
  return std::static_pointer_cast<GutterTextViewController>(shared_from_this());
}

// The card's scene: the body sits 23 below the card's top and the card is 30 taller
// than the body; the date (or the editor's caption with Save and Cancel) takes the band
// above the body, the colour bar runs down the leading edge.
void GutterTextViewController::loadView()
{
  theView_ = make<BasicView>(NSRect{0, 0, cardWidth, 46 + cardPadding});
  const auto& root = theView_;
  auto body = make<BasicView>(NSRect{0, 0, cardWidth, 46});
  body->setTranslatesAutoresizingMaskIntoConstraints(false);
  root->addSubview(body);
  auto bar = make<BasicBox>(NSRect{10, 15, 4, 40});
  bar->setTranslatesAutoresizingMaskIntoConstraints(false);
  bar->setWantsLayer(true);
  root->addSubview(bar);
  auto date = makeLabel(root);
  auto shared = makeLabel(root);
  auto caption = makeLabel(root);
  auto noteText = BasicTextField::label(NSRect{textLeading, 0, cardWidth - 64, 16});
  noteText->setTranslatesAutoresizingMaskIntoConstraints(false);
  root->addSubview(noteText);
  auto more = make<BasicButton>(NSRect{0, 0, 40, 16});
  more->setTranslatesAutoresizingMaskIntoConstraints(false);
  root->addSubview(more);
  auto scroll = make<NSScrollView>(NSRect{editorLeading, 0, cardWidth - editorLeading - editorTrailing, 48});
  scroll->setTranslatesAutoresizingMaskIntoConstraints(false);
  auto editor = make<FocusEventTextView>(NSRect{0, 0, cardWidth - editorLeading - editorTrailing, 48});
  scroll->setDocumentView(editor);
  root->addSubview(scroll);
  auto save = make<TintedImageButton>(NSRect{0, 0, 20, 20});
  auto cancel = make<TintedImageButton>(NSRect{0, 0, 20, 20});
  for (const auto& button : {save, cancel}) {
    button->setTranslatesAutoresizingMaskIntoConstraints(false);
    // Their own rounded ground shows, not a push button's bezel over it (which hid the
    // white symbols).
    button->setBordered(false);
    root->addSubview(button);
  }
  // Takes no focus; marks the card's end for the key-view walk.
  auto end = make<NSView>(NSRect{0, 0, 1, 1});
  end->setTranslatesAutoresizingMaskIntoConstraints(false);
  root->addSubview(end);

  auto barTop = bar->topAnchor().constraintEqualTo(root->topAnchor(), 15);
  auto noteTop = noteText->topAnchor().constraintEqualTo(root->topAnchor(), ownNoteTop);
  auto noteHeight = noteText->heightAnchor().constraintEqualToConstant(0);
  auto bodyHeight = body->heightAnchor().constraintEqualToConstant(16);
  auto moreWidth = more->widthAnchor().constraintEqualToConstant(40);
  NSLayoutConstraint::activate({
      body->leadingAnchor().constraintEqualTo(root->leadingAnchor()),
      body->trailingAnchor().constraintEqualTo(root->trailingAnchor()),
      body->topAnchor().constraintEqualTo(root->topAnchor(), bodyTop),
      bodyHeight,
      bar->leadingAnchor().constraintEqualTo(root->leadingAnchor(), 10),
      bar->widthAnchor().constraintEqualToConstant(4),
      barTop,
      bar->bottomAnchor().constraintEqualTo(body->bottomAnchor(), -12),
      date->leadingAnchor().constraintEqualTo(root->leadingAnchor(), editorLeading),
      date->trailingAnchor().constraintEqualTo(root->trailingAnchor(), -textTrailing),
      date->topAnchor().constraintEqualTo(root->topAnchor(), 8),
      caption->leadingAnchor().constraintEqualTo(root->leadingAnchor(), editorLeading),
      caption->topAnchor().constraintEqualTo(root->topAnchor(), 8),
      shared->leadingAnchor().constraintEqualTo(root->leadingAnchor(), textLeading),
      shared->trailingAnchor().constraintEqualTo(root->trailingAnchor(), -textTrailing),
      shared->topAnchor().constraintEqualTo(root->topAnchor(), ownNoteTop),
      noteText->leadingAnchor().constraintEqualTo(root->leadingAnchor(), textLeading),
      noteText->trailingAnchor().constraintEqualTo(root->trailingAnchor(), -textTrailing),
      noteTop,
      noteHeight,
      more->trailingAnchor().constraintEqualTo(root->trailingAnchor(), -textTrailing),
      more->topAnchor().constraintEqualTo(noteText->bottomAnchor()),
      more->heightAnchor().constraintEqualToConstant(16),
      moreWidth,
      scroll->leadingAnchor().constraintEqualTo(root->leadingAnchor(), editorLeading),
      scroll->trailingAnchor().constraintEqualTo(root->trailingAnchor(), -editorTrailing),
      scroll->topAnchor().constraintEqualTo(body->topAnchor(), 16),
      scroll->bottomAnchor().constraintEqualTo(body->bottomAnchor(), -16),
      cancel->trailingAnchor().constraintEqualTo(root->trailingAnchor(), -editorTrailing),
      cancel->topAnchor().constraintEqualTo(root->topAnchor(), 4),
      cancel->widthAnchor().constraintEqualToConstant(20),
      cancel->heightAnchor().constraintEqualToConstant(20),
      save->trailingAnchor().constraintEqualTo(cancel->leadingAnchor(), -6),
      save->topAnchor().constraintEqualTo(root->topAnchor(), 4),
      save->widthAnchor().constraintEqualToConstant(20),
      save->heightAnchor().constraintEqualToConstant(20),
      end->leadingAnchor().constraintEqualTo(root->leadingAnchor()),
      end->bottomAnchor().constraintEqualTo(root->bottomAnchor()),
      end->widthAnchor().constraintEqualToConstant(1),
      end->heightAnchor().constraintEqualToConstant(1),
  });

  // Save and Cancel stand above the body, so the window's order by place would reach
  // them before the editor. The card's own order: body, note, toggle, editor, then Save
  // and Cancel (Tab in the editor goes to the view after the date), then out past the
  // card's bottom, whichever order the window gives the views around it.
  const std::vector<std::shared_ptr<NSView>> chain{root, body, noteText, more, editor, date, save, cancel, end};
  for (std::size_t index = 0; index + 1 < chain.size(); ++index)
    chain[index]->setNextKeyView(chain[index + 1]);

  highlightColorLine_ = bar;
  highlightColorLineTopConstraint_ = barTop;
  dateLabel_ = date;
  sharedByLabel_ = shared;
  noteEditLabel_ = caption;
  noteEditScrollView_ = scroll;
  noteEditTextView_ = editor;
  noteTextField_ = noteText;
  noteTextTopConstraint_ = noteTop;
  noteTextHeightConstraint_ = noteHeight;
  saveButton_ = save;
  cancelButton_ = cancel;
  contentView_ = body;
  contentViewHeightConstraint_ = bodyHeight;
  moreToggleButton_ = more;
  moreToggleWidthConstraint_ = moreWidth;
  setView(root);
}

std::shared_ptr<HighlightItem> GutterTextViewController::highlightItem() { return highlight_; }

CGFloat GutterTextViewController::resizeToWidth(CGFloat width)
{
  loadViewIfNeeded();
  view()->setFrameSize({width, view()->frame().height()});
  updateHeight(false, false);
  return contentViewHeightConstraint()->constant() + cardPadding;
}

std::shared_ptr<NSView> GutterTextViewController::focusView() { return noteEditTextView_; }

NSAttributedString GutterTextViewController::noteStyled(const std::string& text) const
{
  return NSAttributedString(text, attributes(NSFont::systemFont(13), paletteBrightText(), wrappingParagraphStyle_));
}

void GutterTextViewController::showNoteText(const std::string& text)
{
  const auto field = noteTextField();
  shownNoteText_ = text;
  field->setAttributedStringValue(noteStyled(text));
  field->setToolTip(String::format(NSLocalizedString("Highlight Note: “%@” click to edit"), text));
  field->setAccessibilityHelp(NSLocalizedString("Highlight Note, click to edit"));
}

void GutterTextViewController::showHighlightBar()
{
  const auto bar = highlightColorLine();
  bar->setBackgroundColor(highlight_ ? highlight_->color() : nullptr);
  bar->setBorderColor(NSColor::clear());
  bar->setBorderWidth(0);
  const auto highlighter = highlight_ ? highlight_->highlighter() : nullptr;
  const std::string label = highlighter ? highlighter->getLabel() : std::string();
  bar->setToolTip(label);
  bar->setAccessibilityLabel(label);
}

void GutterTextViewController::setMoreTitle(const std::string& title)
{
  const NSAttributedString styled(NSLocalizedString(title),
                                  attributes(NSFont::systemFont(13, NSFont::Weight::medium), paletteBrandPrimary()));
  moreToggleButton()->setAttributedTitle(styled);
  moreToggleWidthConstraint()->setConstant(styled.size().width + 12);
}

bool GutterTextViewController::automaticSaveAllowed() const
{
  return !NSWorkspace::shared().isVoiceOverEnabled() && !NSApp->isFullKeyboardAccessEnabled();
}

void GutterTextViewController::updateHeight(bool notify, bool skipScroll)
{
  loadViewIfNeeded();
  const CGFloat width = view()->frame().width();
  const CGFloat textWidth = width - 64;
  bool changed = false;
  CGFloat body = 16;
  if (inEditMode_) {
    const CGFloat editorWidth = width - editorLeading - editorTrailing;
    noteEditTextView_->setFrameSize({editorWidth, noteEditTextView_->frame().height()});
    CGFloat editorHeight = height(noteStyled(noteEditTextView_->string()), editorWidth - 34, editModeLines);
    // Measuring the face lays text out too: only an open editor needs its line height.
    const CGFloat lineHeight = NSFont::systemFont(13)->boundingRectForFont().height();
    const CGFloat threeLines = (std::round(lineHeight) + 1) * 3;
    if (editorHeight < threeLines)
      editorHeight = threeLines;
    body = editorHeight + 32;
    if (!noteTextIn_.empty()) {
      const CGFloat text = noteMeasures(textWidth).cappedHeight;
      if (text > editorHeight)
        body = text + 32;
    }
  } else if (!noteTextIn_.empty()) {
    const CGFloat top = noteIsMine_ ? 16 : 36;
    const TextMeasures& measures = noteMeasures(textWidth);
    moreToggleButton()->setHidden(measures.lines < 6);
    const CGFloat text = measures.lines > 5 && moreShowing_ ? measures.height : measures.cappedHeight;
    body = top + 16 + text;
    if (noteTextHeightConstraint()->constant() != text) {
      noteTextHeightConstraint()->setConstant(text);
      noteTextField()->setFrameSize({textWidth, text});
      changed = true;
    }
  }
  if (contentViewHeightConstraint()->constant() != body) {
    contentViewHeightConstraint()->setConstant(body);
    changed = true;
  }
  // The margin sizes the card's frame; keep the body and the room around it in step.
  view()->setFrameSize({width, body + cardPadding});
  if (notify && changed && resizedMethod_)
    resizedMethod_(skipScroll);
}

const TextMeasures& GutterTextViewController::noteMeasures(CGFloat textWidth)
{
  if (!measuredNote_ || measuredNote_->width != textWidth || measuredNote_->text != shownNoteText_)
    measuredNote_ = MeasuredNote{shownNoteText_, textWidth,
                                 measure(noteTextField()->attributedStringValue(), textWidth, readModeLines)};
  return measuredNote_->measures;
}

void GutterTextViewController::setEditMode(bool editing, bool skipScroll)
{
  if (editing) {
    noteEditTextView_->setString(noteTextField()->stringValue());
    for (const std::shared_ptr<NSView>& shown : std::vector<std::shared_ptr<NSView>>{
             noteEditScrollView(), noteEditLabel(), saveButton(), cancelButton()})
      shown->setHidden(false);
    for (const std::shared_ptr<NSView>& hidden :
         std::vector<std::shared_ptr<NSView>>{noteTextField(), dateLabel(), moreToggleButton()})
      hidden->setHidden(true);
    if (const auto window = view()->window()) {
      window->makeKeyWindow();
      window->makeFirstResponder(noteEditTextView_);
    }
  } else {
    for (const std::shared_ptr<NSView>& hidden : std::vector<std::shared_ptr<NSView>>{
             noteEditScrollView(), noteEditLabel(), saveButton(), cancelButton()})
      hidden->setHidden(true);
    noteTextField()->setHidden(false);
    dateLabel()->setHidden(false);
  }
  inEditMode_ = editing;
  updateHeight(true, skipScroll);
  if (const auto window = view()->window())
    window->recalculateKeyViewLoop();
}

void GutterTextViewController::toggleMore()
{
  moreShowing_ = !moreShowing_;
  setMoreTitle(moreShowing_ ? "less" : "more");
  updateHeight(true, false);
}

void GutterTextViewController::saveNote(bool skipScroll)
{
  const std::string text = noteEditTextView_->string();
  if (text.empty() && savedNoteText_.empty()) {
    cancelEdit(false);
    return;
  }
  if (!highlight_)
    return;
  if (noteIsMine_) {
    inEditMode_ = false;
    if (text == highlight_->noteText()) {
      if (auto cancel = std::exchange(cancelEditMethod_, nullptr))
        cancel(button_);
    } else {
      const auto cancel = std::exchange(cancelEditMethod_, nullptr);
      keepEditing_ = false;
      const bool placed = saveNoteMethod_ && saveNoteMethod_(button_, text);
      if (std::exchange(keepEditing_, false)) {
        inEditMode_ = true;
        cancelEditMethod_ = cancel;
        return;
      }
      if (placed) {
        savedNoteText_ = text;
        showNoteText(text);
      }
    }
  }
  noteEditTextView_->setToolTip(text);
  setEditMode(false, skipScroll);
}

void GutterTextViewController::cancelEdit(bool skipScroll)
{
  if (!cancelEditMethod_) {
    setEditMode(false, skipScroll);
    return;
  }
  if (deleteIfNoNote_) {
    inEditMode_ = false;
    if (deleteHighlightMethod_)
      deleteHighlightMethod_();
  } else {
    setEditMode(false, skipScroll);
    if (savedNoteText_.empty() && highlight_)
      highlight_->setNoteText("");
  }
  if (auto cancel = std::exchange(cancelEditMethod_, nullptr))
    cancel(button_);
}

void GutterTextViewController::configure(const NSAttributedString& dateText, bool noteIsMine,
                                         const std::string& noteText, bool startEditing, bool deleteIfNoNote,
                                         const std::shared_ptr<HighlightItem>& highlight,
                                         const std::shared_ptr<BasicButton>& button, ResizedMethod resizedMethod,
                                         FocusMethod focusMethod, SaveNoteMethod saveNoteMethod,
                                         CancelEditMethod cancelEditMethod,
                                         DeleteHighlightMethod deleteHighlightMethod)
{
  assertMainThread("GutterTextViewController::configure");
  loadViewIfNeeded();
  subscriptions_.clear();
  adjustOnFirstDraw_ = true;
  resizedMethod_ = std::move(resizedMethod);
  focusMethod_ = std::move(focusMethod);
  saveNoteMethod_ = std::move(saveNoteMethod);
  cancelEditMethod_ = std::move(cancelEditMethod);
  deleteHighlightMethod_ = std::move(deleteHighlightMethod);
  button_ = button;
  highlight_ = highlight;
  dateText_ = dateText;
  noteIsMine_ = noteIsMine;
  noteText_ = noteText;
  deleteIfNoNote_ = deleteIfNoNote;

  // Look.
  theView_->setCornerRadius(10);
  theView_->setBackgroundColor(paletteAllOnes());
  view()->setShadow(normalDropShadow_);
  normalDropShadow_->setShadowColor(paletteDropShadow());
  normalDropShadow_->setShadowOffset({0, -2});
  normalDropShadow_->setShadowBlurRadius(10);
  hoverDropShadow_->setShadowColor(paletteDropShadow());
  hoverDropShadow_->setShadowOffset({0, -4});
  hoverDropShadow_->setShadowBlurRadius(4);
  contentView()->setCornerRadius(10);
  contentView()->setUseBasicFocusMe(true);
  contentView()->setAcceptsFirst(true);
  const auto checkImage = NSImage::imageNamed("check");
  const auto crossImage = NSImage::imageNamed("x");
  for (const auto& [tinted, image, label] :
       {std::tuple{saveButton(), checkImage, "Save"}, std::tuple{cancelButton(), crossImage, "Cancel"}}) {
    tinted->setBackgroundColor(paletteBrandPrimary());
    tinted->setCornerRadius(6);
    tinted->setHidden(true);
    tinted->setBaseImage({image, paletteAllOnes(), std::nullopt});
    tinted->setAccessibilityLabel(NSLocalizedString(label));
    tinted->setToolTip(NSLocalizedString(label)); // an icon alone says what it does here
  }
  moreToggleButton()->setBackgroundColor(NSColor::clear());
  moreToggleButton()->setBordered(false);
  naturalParagraphStyle_->setAlignment(NSTextAlignment::natural);
  wrappingParagraphStyle_->setAlignment(NSTextAlignment::natural);
  wrappingParagraphStyle_->setLineBreakMode(NSLineBreakMode::byWordWrapping);
  measuredNote_.reset();

  view()->setAccessibilityLabel(String::format(NSLocalizedString("Note for Highlight, created on: %@, note text: %@"),
                                               dateText.string(), noteText));
  inEditMode_ = false;
  dateLabel()->setAttributedStringValue(dateText);
  dateLabel()->setHidden(false);
  dateLabel()->setAccessibilityLabel(NSLocalizedString("created date"));

  // Editor.
  noteTextField()->setAccessibilityRole(noteEditTextView_->accessibilityRole());
  noteEditTextView_->setAccessibilityHelp(NSLocalizedString("Highlight note"));
  noteEditTextView_->setTextColor(paletteBrightText());
  noteEditTextView_->setFont(NSFont::systemFont(13));
  noteEditTextView_->setString(noteText);
  noteEditTextView_->setToolTip(noteText);
  noteEditTextView_->setEditable(noteIsMine);
  noteEditScrollView()->setHidden(true);
  noteEditScrollView()->setBorderType(NSBorderType::lineBorder);
  noteEditLabel()->setHidden(true);
  noteEditLabel()->setAttributedStringValue(
      NSAttributedString(NSLocalizedString("Note"), attributes(NSFont::boldSystemFont(12), paletteLightText())));

  savedNoteText_ = noteText;
  noteTextIn_ = noteText;
  showNoteText(noteText);
  noteTextField()->setHidden(false);

  showHighlightBar();
  highlightColorLine()->setAcceptsFirst(false);
  highlightColorLine()->setBoxType(NSBoxType::custom);
  highlightColorLineTopConstraint()->setConstant(15);

  const auto weakThis = weakSelf();
  if (noteIsMine) {
    sharedByLabel()->setHidden(true);
    contentView()->addOwnTrackingArea();
    noteTextTopConstraint()->setConstant(ownNoteTop);
    noteEditTextView_->setDelegate(std::static_pointer_cast<GutterTextViewController>(shared_from_this()));
    saveButton()
        ->pressed()
        .sink([weakThis] {
          if (const auto self = weakThis.lock(); self && self->inEditMode_)
            self->saveNote(false);
        })
        .store(subscriptions_);
    cancelButton()
        ->pressed()
        .sink([weakThis] {
          if (const auto self = weakThis.lock())
            self->cancelEdit(false);
        })
        .store(subscriptions_);
    contentView()
        ->enteredTrackingArea()
        .sink([weakThis] {
          if (const auto self = weakThis.lock(); self && self->noteIsMine_)
            self->view()->setShadow(self->hoverDropShadow_);
        })
        .store(subscriptions_);
    contentView()
        ->leftTrackingArea()
        .sink([weakThis] {
          if (const auto self = weakThis.lock(); self && self->noteIsMine_)
            self->view()->setShadow(self->normalDropShadow_);
        })
        .store(subscriptions_);
  } else {
    noteTextTopConstraint()->setConstant(sharedNoteTop);
    sharedByLabel()->setAttributedStringValue(NSAttributedString(
        String::format(NSLocalizedString("Shared by: %@"), highlight ? highlight->publishedBy() : std::string()),
        attributes(NSFont::systemFont(11, NSFont::Weight::medium), paletteLightText(), naturalParagraphStyle_)));
    sharedByLabel()->setHidden(false);
  }

  setMoreTitle("more");
  moreShowing_ = false;
  moreToggleButton()
      ->pressed()
      .sink([weakThis] {
        if (const auto self = weakThis.lock())
          self->toggleMore();
      })
      .store(subscriptions_);
  moreToggleButton()->setHidden(true);
  updateHeight(false, false);
  contentView()->setBackgroundColor(paletteAllOnes());
  if (startEditing)
    setEditMode(true, false);
  bindInputs();
}

void GutterTextViewController::bindInputs()
{
  const auto weakThis = weakSelf();
  theView_->setOverrideEscapeHandling(true);
  contentView()->setOverrideEscapeHandling(true);
  const auto openEditor = [weakThis] {
    if (const auto self = weakThis.lock(); self && self->noteIsMine_ && !self->inEditMode_)
      self->setEditMode(true, false);
  };
  noteTextField()->pressed().sink(openEditor).store(subscriptions_);
  contentView()->pressed().sink(openEditor).store(subscriptions_);
  const auto escape = [weakThis] {
    if (const auto self = weakThis.lock())
      self->cancelEdit(false);
  };
  noteEditTextView_->escapedPressed().sink(escape).store(subscriptions_);
  theView_->escapePressed().sink(escape).store(subscriptions_);
  contentView()->escapePressed().sink(escape).store(subscriptions_);
  noteEditTextView_->tabPressed()
      .sink([weakThis] {
        const auto self = weakThis.lock();
        if (const auto window = self ? self->noteEditTextView_->window() : nullptr)
          window->selectKeyViewFollowingView(self->noteEditTextView_);
      })
      .store(subscriptions_);
  noteEditTextView_->backTabPressed()
      .sink([weakThis] {
        const auto self = weakThis.lock();
        if (const auto window = self ? self->noteEditTextView_->window() : nullptr)
          window->selectKeyViewPrecedingView(self->noteEditTextView_);
      })
      .store(subscriptions_);
  noteEditTextView_->focusChange()
      .sink([weakThis](bool focused) {
        const auto self = weakThis.lock();
        if (self && !focused && self->inEditMode_ && self->automaticSaveAllowed())
          self->saveNote(true);
      })
      .store(subscriptions_);
  // Only a view of the card taking the keyboard brings the card into view: focus
  // moving within the card gains another of its views, and focus leaving it for the
  // page must not scroll the page back to the card under the person's click.
  const auto focused = [weakThis](bool gained) {
    if (const auto self = weakThis.lock(); self && gained && self->focusMethod_)
      self->focusMethod_();
  };
  noteTextField()->focusChange().sink(focused).store(subscriptions_);
  contentView()->focusChange().sink(focused).store(subscriptions_);
  moreToggleButton()->focusChange().sink(focused).store(subscriptions_);
}

void GutterTextViewController::refresh(const std::string& noteText, bool startEditing, bool deleteIfNoNote,
                                       const std::shared_ptr<HighlightItem>& highlight)
{
  if (!highlight || !highlight->highlighter())
    return;
  loadViewIfNeeded();
  // A layout while the note is being typed must not put the stored note over it.
  if (inEditMode_ && highlight_ && highlight_->id == highlight->id) {
    highlight_ = highlight;
    deleteIfNoNote_ = deleteIfNoNote;
    return;
  }
  highlight_ = highlight;
  noteText_ = noteText;
  deleteIfNoNote_ = deleteIfNoNote;
  savedNoteText_ = noteText;
  noteTextIn_ = noteText;
  noteEditTextView_->setString(noteText);
  noteEditTextView_->setToolTip(noteText);
  noteEditTextView_->setEditable(noteIsMine_);
  showNoteText(noteText);
  showHighlightBar();
  updateHeight(false, false);
  if (startEditing)
    setEditMode(true, false);
}

bool GutterTextViewController::textShouldBeginEditing(NSText&)
{
  skipNextEdit_ = false;
  return true;
}

bool GutterTextViewController::textShouldEndEditing(NSText&)
{
  if (inEditMode_ && automaticSaveAllowed())
    saveNote(false);
  return true;
}

bool GutterTextViewController::textView(NSText& textView, const std::string& command)
{
  if (command == "insertNewline:") {
    const NSEvent* event = NSApp->currentEvent();
    if (event && event->modifierFlags().contains(NSEventModifierFlags::shift))
      updateHeight(true, false);
    else if (inEditMode_)
      saveNote(false);
    return false;
  }
  if (command == "insertLineBreak:") {
    updateHeight(true, false);
    return false;
  }
  if (command == "insertTab:") {
    if (inEditMode_) {
      skipNextEdit_ = true;
      const auto self = std::static_pointer_cast<GutterTextViewController>(shared_from_this());
      DispatchQueue::main().asyncAfter(1.0, [self] { self->skipNextEdit_ = false; });
      textShouldEndEditing(textView);
    }
    if (const auto window = view()->window())
      window->selectKeyViewFollowingView(dateLabel());
    return true;
  }
  if (command == "insertBacktab:") {
    const auto window = textView.window();
    if (!window)
      return true;
    if (inEditMode_)
      textShouldEndEditing(textView);
    window->selectPreviousKeyView(nullptr);
    return true;
  }
  return false;
}
