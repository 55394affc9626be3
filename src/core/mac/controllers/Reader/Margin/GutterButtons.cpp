// The margin's buttons and cards: making, labelling and removing them, the card pools,
// the note icon, the clicks and focus of buttons and the note cards' callbacks.
#include "core/mac/controllers/Reader/Margin/GutterViewController.h"

#include "core/mac/app/InstantiateControllerOrFail.h"
#include "core/mac/controllers/Reader/Askwyn/AskwynGutterItemViewController.h"
#include "core/mac/controllers/Reader/Margin/GutterTextViewController.h"
#include "core/mac/coordinators/Reader/AskwynCoordinator.h"
#include "core/mac/coordinators/Reader/BookPanelsCoordinator.h"
#include "core/mac/coordinators/Reader/HighlightersCoordinator.h"
#include "core/mac/ui/NSColorFromHex.h"
#include "core/mac/ui/PaletteColors.h"
#include "core/mac/ui/buttons/BasicButton.h"
#include "core/mac/ui/buttons/NSButtonCellClasses.h"
#include "core/mac/ui/text/NSAttributedStringMeasuring.h"
#include "core/mac/ui/text/TextViews.h"
#include "core/mac/ui/views/FlippedBasicView.h"
#include "core/shared/viewmodels/AskwynViewModel.h"
#include "core/shared/viewmodels/BookViewModel.h"
#include "core/shared/viewmodels/HighlightItem.h"
#include "platform/appkit/accessibility/NSAccessibilityConstants.h"
#include "platform/appkit/app/NSApplication.h"
#include "platform/appkit/app/NSStoryboard.h"
#include "platform/appkit/graphics/CGContext.h"
#include "platform/appkit/graphics/CGImage.h"
#include "platform/appkit/graphics/NSColor.h"
#include "platform/appkit/graphics/NSFont.h"
#include "platform/appkit/graphics/NSImage.h"
#include "platform/appkit/text/NSAttributedString.h"
#include "platform/appkit/text/NSParagraphStyle.h"
#include "platform/appkit/views/NSWindow.h"
#include "platform/appkit/views/make.h"
#include "platform/foundation/DateFormatter.h"
#include "platform/foundation/DispatchQueue.h"
#include "platform/foundation/Localization.h"
#include "platform/foundation/StringFormat.h"
#include "platform/lexivane/books/JQBook.h"
#include "platform/lexivane/books/JQHighlightCollection.h"
#include "platform/lexivane/books/JQHighlighter.h"
#include "platform/lexivane/study/JQAskwynEnrichmentCollection.h"

#include <cmath>
#include <cstdio>
#include <utility>

namespace {

CGFloat rounded(CGFloat value) { return std::round(value); }

std::string marginNotes() { return NSLocalizedString("Margin notes"); }

} // namespace

bool GutterViewController::isRightToLeft() const
{
  return NSApp->userInterfaceLayoutDirection() == NSUserInterfaceLayoutDirection::rightToLeft;
}

NSRect GutterViewController::buttonFrame(CGFloat forY)
{
  CGFloat x = 0;
  const NSRect bounds = gutter()->bounds();
  if (isRightToLeft())
    x = rounded(bounds.maxX() - buttonLeading - buttonSize);
  else
    x = rightGutterExpanded_ ? buttonLeading : rounded(bounds.minX() + buttonLeading);
  return {x, rounded(forY), buttonSize, buttonSize};
}

NSRect GutterViewController::noteCardFrame(const std::string& text, bool isShared,
                                           const std::shared_ptr<GutterCardsViewController>& card, NSRect buttonRect)
{
  CGFloat height = 0;
  if (card) {
    height = card->resizeToWidth(noteWidth_);
  } else {
    const NSAttributedString styled(
        text, {{NSAttributedString::Key::paragraphStyle, std::shared_ptr<NSParagraphStyle>(wrappingParagraphStyle_)},
               {NSAttributedString::Key::foregroundColor, paletteBrightText()},
               {NSAttributedString::Key::font, NSFont::systemFont(13)}});
    const CGFloat textHeight = ::height(styled, noteWidth_ - 64, 5);
    const long lines = numberOfLines(styled, noteWidth_ - 64);
    height = textHeight + 57 + (lines >= 6 ? 10 : 0) + (isShared ? 20 : 0);
  }
  const CGFloat x =
      isRightToLeft() ? buttonRect.minX() - noteLeading - noteWidth_ : buttonRect.maxX() + noteLeading;
  return {x, buttonRect.minY(), noteWidth_, height};
}

std::string GutterViewController::itemText(const ContentPoi& item, bool)
{
  if (const auto* note = std::get_if<JQContentPoiNote>(&item))
    return cachedNoteCollection_ ? cachedNoteCollection_->getNoteText(note->highlight()).value_or("") : "";
  const auto& askwyn = std::get<JQContentPoiAskwyn>(item);
  return cachedAskwynCollection_ ? cachedAskwynCollection_->getBookLocationCFI(askwyn.enrichment()) : "";
}

void GutterViewController::configureNoteButtonLabels(const std::shared_ptr<BasicButton>& button,
                                                     const std::string& label)
{
  button->setAccessibilityLabel(label);
  const char* format = rightGutterExpanded_ ? "%@, Expanded, click to collapse" : "%@, Collapsed, click to expand";
  button->setToolTip(String::format(NSLocalizedString(format), marginNotes()));
  button->setState(rightGutterExpanded_ ? NSControlStateValue::on : NSControlStateValue::off);
  button->setAccessibilityValue(rightGutterExpanded_ ? 1 : 0);
}

void GutterViewController::configureStudyQuestionButtonLabels(const std::shared_ptr<BasicButton>& button,
                                                              const std::string& label, JQAskwynEnrichmentToken token)
{
  button->setAccessibilityLabel(label);
  const auto coordinator = askwynCoordinatorDelegate_.lock();
  button->setToolTip(coordinator ? std::optional(coordinator->askwynViewModel()->accessibilityLabel(token))
                                 : std::nullopt);
}

void GutterViewController::subscribeButtonFocus(const std::shared_ptr<BasicButton>& button,
                                                const std::shared_ptr<GutterCardsViewController>& card)
{
  const auto weak = weakSelf();
  const std::weak_ptr<GutterCardsViewController> weakCard = card;
  button->focusChange()
      .sink([weak, weakCard](bool focused) {
        const auto self = weak.lock();
        const auto focusedCard = weakCard.lock();
        if (!self || !focusedCard || !focused)
          return;
        self->scrollCardIntoView(focusedCard, true);
        self->announceVisibleButtons();
      })
      .store(subscriptions_);
}

void GutterViewController::addButton(const ContentPoi& poi)
{
  const CGFloat y = anchorY(poi);
  auto button = make<BasicButton>(buttonFrame(y));
  button->setCell(std::make_shared<CircularFocusButtonCell>());
  button->setBezelStyle(NSBezelStyle::circular);
  button->setBackgroundColor(NSColor::clear());
  button->setBordered(false);
  button->setImageScaling(NSImageScaling::scaleProportionallyDown);
  button->setTarget(shared_from_this());
  const auto weak = weakSelf();
  std::shared_ptr<GutterCardsViewController> card;
  if (const auto* askwyn = std::get_if<JQContentPoiAskwyn>(&poi)) {
    button->setImage(studyQuestionIcon(*askwyn));
    button->setTag(askwyn->enrichment().id);
    card = dequeueStudyQuestionCard(askwyn->enrichment(), askwyn->yLocationBottom() - 20);
    button->setAccessibilityRole(NSAccessibilityButtonRole);
    const auto coordinator = askwynCoordinatorDelegate_.lock();
    configureStudyQuestionButtonLabels(
        button, coordinator ? coordinator->askwynViewModel()->actionTitle(askwyn->enrichment()) : "",
        askwyn->enrichment());
    const std::weak_ptr<BasicButton> weakButton = button;
    button->pressed()
        .sink([weak, weakButton] {
          if (const auto self = weak.lock())
            self->openAskwyn(weakButton.lock());
        })
        .store(subscriptions_);
    if (!card) {
      std::puts("failed to create card VC");
      return;
    }
  } else {
    const auto& note = std::get<JQContentPoiNote>(poi);
    button->setImage(noteIcon(note));
    button->setTag(note.highlight().id());
    const auto edited = editedNoteText(poi);
    const std::string label = edited ? edited->first : itemText(poi, false);
    card = dequeueNoteCard(note.highlight(), button, note.yLocation());
    // Tab goes from the button into its card, which stands beside it on either side.
    button->setNextKeyView(card->view());
    button->setAccessibilityRole(NSAccessibilityDisclosureTriangleRole);
    configureNoteButtonLabels(button, label);
    const std::weak_ptr<BasicButton> weakButton = button;
    button->pressed()
        .sink([weak, weakButton] {
          const auto self = weak.lock();
          if (const auto panels = self ? self->bookPanelsCoordinator_.lock() : nullptr)
            panels->toggleGutterExpanded(weakButton.lock());
        })
        .store(subscriptions_);
  }
  subscribeButtonFocus(button, card);
  gutter()->addSubview(button);
  gutter()->addSubview(card->view());
  buttonMap_.insert_or_assign(key(poi), ButtonEntry{button, card, poi, y});
  card->view()->setHidden(!rightGutterExpanded_);
  gutter()->setNeedsDisplay(true);
}

void GutterViewController::removeButton(const ButtonMapKey& itemKey)
{
  auto found = buttonMap_.find(itemKey);
  if (found == buttonMap_.end())
    return;
  const ButtonEntry entry = found->second;
  entry.button->removeFromSuperview();
  entry.cardVC->view()->removeFromSuperview();
  if (const auto note = std::dynamic_pointer_cast<GutterTextViewController>(entry.cardVC))
    note->inUse = false;
  else if (const auto askwyn = std::dynamic_pointer_cast<AskwynGutterItemViewController>(entry.cardVC))
    askwyn->inUse = false;
  buttonMap_.erase(found);
  gutter()->setNeedsDisplay(true);
}

bool GutterViewController::isSharedNote(const ContentPoi& item, bool)
{
  const auto* note = std::get_if<JQContentPoiNote>(&item);
  if (!note || !cachedNoteCollection_)
    return false;
  const auto highlighter = cachedNoteCollection_->getHighlighter(note->highlight());
  return highlighter && highlighter->isSubscribed();
}

std::shared_ptr<NSImage> GutterViewController::noteIcon(const JQContentPoiNote& poi)
{
  const int pixels = buttonPixelSize();
  // The same colour at the same density gives the same picture; its shadow's blur is
  // too dear to draw again for every note of every layout.
  auto& cache = poi.isSubscribed() ? subscribedColorImages_ : colorImages_;
  const std::string cacheKey = poi.darkColor() + "@" + std::to_string(pixels);
  if (const auto found = cache.find(cacheKey); found != cache.end())
    return found->second;
  const CGFloat scale = pixels / 36.0;
  const auto context = CGContext::create(nullptr, pixels, pixels, 8, 4 * pixels, CGColorSpaceCreateDeviceRGB(),
                                         std::uint32_t(CGImageAlphaInfo::premultipliedFirst));
  if (!context)
    return nullptr;
  const auto centred = [pixels](int side) {
    const int origin = (pixels - side) / 2;
    return NSRect(origin, origin, side, side);
  };
  const int outer = static_cast<int>(rounded(32 * scale));
  context->saveGState();
  context->setShadow({0, -scale}, 2 * scale, CGColor{0, 0, 0, 1});
  context->setFillColor(CGColor{1, 1, 1, 1});
  context->fillEllipse(centred(outer));
  context->restoreGState();
  const auto inner = fromHex(poi.darkColor());
  context->setFillColor(inner ? inner->cgColor() : CGColor{0, 0, 0, 0});
  context->fillEllipse(centred(static_cast<int>(rounded(22 * scale))));
  if (const auto glyph = NSImage::imageNamed(poi.isSubscribed() ? "note_inner_shared" : "note_inner"))
    if (const auto bitmap = glyph->cgImage())
      context->draw(*bitmap, centred(static_cast<int>(rounded(16 * scale))));
  const auto image = context->makeImage();
  const auto icon = image ? NSImage::initWithCGImage(*image, {CGFloat(pixels), CGFloat(pixels)}) : nullptr;
  if (icon)
    cache[cacheKey] = icon;
  return icon;
}

void GutterViewController::toggleGutter(const std::shared_ptr<NSObject>& sender)
{
  if (const auto panels = bookPanelsCoordinator_.lock())
    panels->toggleGutterExpanded(sender);
}

void GutterViewController::openAskwyn(const std::shared_ptr<NSObject>& sender)
{
  const auto button = std::dynamic_pointer_cast<BasicButton>(sender);
  const auto coordinator = askwynCoordinatorDelegate_.lock();
  if (!button || !coordinator)
    return;
  for (const auto& poi : cachedAskwynPoi_)
    if (poi.enrichment().id == button->tag()) {
      coordinator->openPanel(poi.enrichment());
      return;
    }
}

void GutterViewController::endNoteEdit(const std::shared_ptr<HighlightItem>& item, bool restoreCard)
{
  if (highlightToEdit_ && item && highlightToEdit_->highlightItem->id == item->id)
    editHighlightNote(nullptr, false, 0);
  if (restoreCard && item)
    restoreCurrentCardClearOf({item->token.id(), PoiType::note});
  else if (restoreCard)
    restoreCurrentCard();
}

void GutterViewController::configureNoteCard(const std::shared_ptr<GutterTextViewController>& card,
                                             JQHighlightToken token, const std::shared_ptr<BasicButton>& button,
                                             CGFloat y)
{
  const auto model = bookViewModel_.lock();
  if (!model || !std::dynamic_pointer_cast<JQBook>(model->book()))
    return;
  std::shared_ptr<HighlightItem> item;
  bool shared = false;
  if (highlightToEdit_ && highlightToEdit_->highlightItem->token.id() == token.id()) {
    item = highlightToEdit_->highlightItem;
    shared = item->collection->isSubscribed(token);
  } else {
    const auto highlighter = cachedNoteCollection_ ? cachedNoteCollection_->getHighlighter(token) : nullptr;
    if (!highlighter)
      return;
    shared = highlighter->isSubscribed();
    item = std::make_shared<HighlightItem>(token, model->book(), cachedNoteCollection_);
  }
  std::string date;
  if (const auto modified = item->collection->getModifiedDate(token)) {
    DateFormatter formatter;
    formatter.dateStyle = DateFormatter::Style::medium;
    formatter.timeStyle = DateFormatter::Style::none;
    date = formatter.string(*modified);
  }
  const NSAttributedString dateText(date, {{NSAttributedString::Key::foregroundColor, paletteLightText()},
                                           {NSAttributedString::Key::font, NSFont::systemFont(11)}});
  card->loadViewIfNeeded();
  card->view()->setFrameOrigin({buttonSize + buttonLeading + noteLeading, y});
  const std::string noteText = item->hasNote() ? item->collection->getNoteText(token).value_or("") : "";
  const bool editing = highlightToEdit_ && highlightToEdit_->highlightItem->id == item->id;
  const bool deleteIfNoNote = editing && highlightToEdit_->deleteIfNoNote;

  const auto weak = weakSelf();
  const std::weak_ptr<GutterTextViewController> weakCard = card;
  auto resized = [weak, weakCard](bool skipScroll) {
    const auto self = weak.lock();
    if (!self)
      return;
    self->layoutPages(std::nullopt);
    if (const auto resizedCard = weakCard.lock(); resizedCard && !skipScroll)
      self->scrollCardIntoView(resizedCard, true);
  };
  auto focus = [weak, weakCard] {
    const auto self = weak.lock();
    if (const auto focusedCard = weakCard.lock(); self && focusedCard)
      self->scrollCardIntoView(focusedCard, true);
  };
  auto save = [weak, weakCard, item](const std::shared_ptr<BasicButton>& savedButton, const std::string& text) {
    const auto self = weak.lock();
    if (!self)
      return false;
    if (self->collapsing_) {
      self->endNoteEdit(item, true);
      return false;
    }
    // The framework reports the new note at once: the edit must be over by then, so
    // that the report places the note once and refreshes the card from the new note.
    const bool pending = self->highlightToEdit_ && self->highlightToEdit_->highlightItem->id == item->id;
    auto editing = pending ? std::exchange(self->highlightToEdit_, std::nullopt) : std::nullopt;
    if (!item->setNoteText(text)) {
      // Not kept (the person is told why): the card stays open with what was typed.
      if (pending)
        self->highlightToEdit_ = std::move(editing);
      if (const auto unsaved = weakCard.lock())
        unsaved->keepEditing();
      return false;
    }
    const ButtonMapKey saved{item->token.id(), PoiType::note};
    if (!savedButton) {
      if (pending)
        self->editHighlightNote(nullptr, false, 0);
      self->restoreCurrentCardClearOf(saved);
      return false;
    }
    savedButton->setToolTip(text);
    if (const auto window = savedButton->window())
      window->selectKeyViewFollowingView(savedButton);
    self->highlightToEdit_.reset();
    self->restoreCurrentCardClearOf(saved);
    return true;
  };
  auto cancel = [weak, item](const std::shared_ptr<BasicButton>& cancelledButton) {
    const auto self = weak.lock();
    if (!self)
      return;
    if (!self->collapsing_ && cancelledButton)
      if (const auto window = cancelledButton->window())
        window->selectKeyViewFollowingView(cancelledButton);
    self->endNoteEdit(item, true);
  };
  auto remove = [weak, item] {
    const auto self = weak.lock();
    if (!self)
      return;
    self->endNoteEdit(item, false);
    if (const auto highlighters = self->highlightersCoordinator_.lock())
      highlighters->deleteHighlight(item, false);
  };
  card->configure(dateText, !shared, noteText, editing, deleteIfNoNote, item, button, resized, focus, save, cancel,
                  remove);
}

void GutterViewController::editHighlightNote(const std::shared_ptr<HighlightItem>& item, bool deleteIfNoNote,
                                             CGFloat yPosition)
{
  if (item)
    highlightToEdit_ = HighlightToEdit{item, deleteIfNoNote, yPosition};
  else
    highlightToEdit_.reset();
  reloadPointsOfInterest(cachedNotePoi_, cachedNoteCollection_, cachedAskwynPoi_, cachedAskwynCollection_,
                         cachedPageBoundaries_);
}

void GutterViewController::cancelNoteEditing()
{
  if (!highlightToEdit_)
    return;
  // Collapsing or hiding the margin keeps what was typed: a changed note is saved, and
  // only an empty new note takes its highlight away.
  for (const auto& card : std::vector(noteVCCache_)) {
    if (!card->inEditMode())
      continue;
    const std::string typed = card->noteEditTextView() ? card->noteEditTextView()->string() : std::string();
    const auto highlight = card->highlightItem();
    const bool changed = highlight && typed != highlight->noteText();
    const bool blank = typed.find_first_not_of(" \t\n\r") == std::string::npos;
    if (changed && !blank) {
      const bool wasCollapsing = collapsing_;
      collapsing_ = false;
      card->saveNote(false);
      collapsing_ = wasCollapsing;
    } else {
      card->cancelEdit(false);
    }
  }
  editHighlightNote(nullptr, false, 0);
}

std::shared_ptr<GutterTextViewController>
GutterViewController::dequeueNoteCard(JQHighlightToken token, const std::shared_ptr<BasicButton>& button, CGFloat y)
{
  // The card is held by a copy: configuring it may lay the margin out again, which may
  // grow the cache under a reference into it.
  for (const auto& cached : noteVCCache_) {
    if (cached->inUse)
      continue;
    const auto card = cached;
    card->inUse = true;
    const auto& kids = children();
    if (std::find(kids.begin(), kids.end(), card) == kids.end())
      addChild(card);
    configureNoteCard(card, token, button, y);
    return card;
  }
  auto card = instantiateControllerOrFail<GutterTextViewController>(*gutterStoryboard());
  card->loadViewIfNeeded();
  noteVCCache_.push_back(card);
  card->inUse = true;
  configureNoteCard(card, token, button, y);
  return card;
}

std::shared_ptr<AskwynGutterItemViewController> GutterViewController::dequeueStudyQuestionCard(
    JQAskwynEnrichmentToken token, CGFloat y)
{
  for (const auto& cached : askewynVCCache_) {
    if (cached->inUse)
      continue;
    const auto card = cached;
    card->inUse = true;
    const auto& kids = children();
    if (std::find(kids.begin(), kids.end(), card) == kids.end())
      addChild(card);
    configureStudyQuestionCard(card, token, y);
    return card;
  }
  const auto coordinator = askwynCoordinatorDelegate_.lock();
  if (!coordinator)
    return nullptr;
  auto card = instantiateControllerOrFail<AskwynGutterItemViewController>(*coordinator->askwynStoryboard());
  card->loadViewIfNeeded();
  askewynVCCache_.push_back(card);
  card->inUse = true;
  configureStudyQuestionCard(card, token, y);
  return card;
}

void GutterViewController::configureStudyQuestionCard(const std::shared_ptr<AskwynGutterItemViewController>& card,
                                                      JQAskwynEnrichmentToken token, CGFloat y)
{
  card->view()->setFrameOrigin({buttonSize + buttonLeading + noteLeading, y});
  const auto weak = weakSelf();
  const std::weak_ptr<AskwynGutterItemViewController> weakCard = card;
  card->configure(
      askwynCoordinatorDelegate_.lock(), token,
      [weak](std::optional<JQAskwynEnrichmentToken> chosen) {
        const auto self = weak.lock();
        const auto coordinator = self ? self->askwynCoordinatorDelegate_.lock() : nullptr;
        if (coordinator && chosen)
          coordinator->openPanel(*chosen);
      },
      [weak, weakCard] {
        const auto self = weak.lock();
        if (const auto focused = weakCard.lock(); self && focused)
          self->scrollCardIntoView(focused, true);
      });
}
