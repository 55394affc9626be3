// The margin's layout: one button (and card) per point of interest, kept across
// reloads, placed beside its line page by page without overlaps; overfull pages are
// compacted, then stretched, and the viewer is told the height it must scroll.
#include "core/mac/controllers/Reader/Margin/GutterViewController.h"

#include "core/mac/controllers/Reader/Askwyn/AskwynGutterItemViewController.h"
#include "core/mac/controllers/Reader/Margin/GutterTextViewController.h"
#include "core/mac/coordinators/Reader/AskwynCoordinator.h"
#include "core/mac/coordinators/Reader/BookPanelsCoordinator.h"
#include "core/mac/ui/NSColorFromHex.h"
#include "core/mac/ui/accessibility/Announce.h"
#include "core/mac/ui/buttons/BasicButton.h"
#include "core/mac/ui/views/FlippedBasicView.h"
#include "core/shared/viewmodels/AskwynViewModel.h"
#include "core/shared/viewmodels/BookViewModel.h"
#include "core/shared/viewmodels/HighlightItem.h"
#include "platform/appkit/controls/NSBox.h"
#include "platform/appkit/controls/NSScrollView.h"
#include "platform/appkit/controls/NSTextField.h"
#include "platform/appkit/layers/NSAnimationContext.h"
#include "platform/appkit/views/NSLayoutConstraint.h"
#include "platform/appkit/views/NSWindow.h"
#include "platform/foundation/DispatchQueue.h"
#include "platform/foundation/Localization.h"
#include "platform/foundation/StringFormat.h"
#include "platform/lexivane/base/NSColorHex.h"
#include "platform/lexivane/books/JQBook.h"
#include "platform/lexivane/books/JQHighlightCollection.h"
#include "platform/lexivane/viewer/JQContentPointOfInterestSet.h"

#include <algorithm>
#include <set>

namespace {

constexpr CGFloat nullLabelInset = 85;
constexpr double cardRescrollDelay = 2.0;

std::string hexThrough(const std::string& hex)
{
  const auto color = fromHex(hex);
  return color ? hexString(*color) : hex;
}

} // namespace

void GutterViewController::reloadPointsOfInterest(
    const std::vector<JQContentPoiNote>& notes, const std::shared_ptr<JQHighlightCollection>& noteCollection,
    const std::vector<JQContentPoiAskwyn>& askwynPois,
    const std::shared_ptr<const JQAskwynEnrichmentCollection>& askwynCollection,
    const std::vector<JQContentPoiPageBoundary>& pageBoundaries)
{
  cachedNotePoi_ = notes;
  cachedAskwynPoi_ = askwynPois;
  cachedPageBoundaries_ = pageBoundaries;
  // A layout may scroll the page (a card scrolled into view), and a page that moves into
  // other content reports at once: that report is laid out once the running one ends,
  // never in the middle of it.
  if (layingOut_) {
    cachedNoteCollection_ = noteCollection;
    cachedAskwynCollection_ = askwynCollection;
    reloadPending_ = true;
    return;
  }
  layingOut_ = true;
  layoutReport(notes, noteCollection, askwynPois, askwynCollection, pageBoundaries);
  for (int again = 0; reloadPending_ && again < 4; ++again) {
    reloadPending_ = false;
    // Copies: a report may come again while these are laid out.
    const auto latestNotes = cachedNotePoi_;
    const auto latestAskwyn = cachedAskwynPoi_;
    const auto latestPages = cachedPageBoundaries_;
    layoutReport(latestNotes, cachedNoteCollection_, latestAskwyn, cachedAskwynCollection_, latestPages);
  }
  reloadPending_ = false;
  layingOut_ = false;
}

void GutterViewController::layoutReport(const std::vector<JQContentPoiNote>& notes,
                                        const std::shared_ptr<JQHighlightCollection>& noteCollection,
                                        const std::vector<JQContentPoiAskwyn>& askwynPois,
                                        const std::shared_ptr<const JQAskwynEnrichmentCollection>& askwynCollection,
                                        const std::vector<JQContentPoiPageBoundary>& pageBoundaries)
{
  if (!highlightToEdit_) {
    layoutButtons(notes, noteCollection, askwynPois, askwynCollection, pageBoundaries);
    return;
  }
  const auto& item = highlightToEdit_->highlightItem;
  const JQHighlightToken token = item->token;
  std::vector<JQContentPoiNote> extended = notes;
  // The framework may already report the note being written (it is saved while the
  // edit is pending); then its own point stands and no second one is added.
  const bool reported = std::any_of(notes.begin(), notes.end(),
                                    [&](const JQContentPoiNote& note) { return note.highlight().id() == token.id(); });
  if (!reported) {
    // Where the passage stands in the page as it is laid out now: opening the margin
    // narrows the page and moves its lines. The height Add Note was pressed at serves
    // only a framework that cannot place the highlight.
    if (const auto point = gutterConnection_ ? gutterConnection_->notePoint(token) : std::nullopt) {
      extended.push_back(*point);
    } else {
      const CGFloat y = highlightToEdit_->yPosition + scrollView()->documentVisibleRect().minY();
      extended.emplace_back(y, token, hexThrough(item->collection->getHexColor(token)),
                            hexThrough(item->collection->getDarkHexColor(token)), false,
                            pageBoundaries.empty() ? 0 : pageBoundaries.front().pageIndex);
    }
    std::stable_sort(extended.begin(), extended.end(),
                     [](const JQContentPoiNote& a, const JQContentPoiNote& b) { return a.yLocation() < b.yLocation(); });
  }
  layoutButtons(extended, noteCollection, askwynPois, askwynCollection, pageBoundaries);
  refreshAllButtons();
}

void GutterViewController::layoutButtons(const std::vector<JQContentPoiNote>& notes,
                                         const std::shared_ptr<JQHighlightCollection>& noteCollection,
                                         const std::vector<JQContentPoiAskwyn>& askwynPois,
                                         const std::shared_ptr<const JQAskwynEnrichmentCollection>& askwynCollection,
                                         const std::vector<JQContentPoiPageBoundary>& pageBoundaries)
{
  cachedNoteCollection_ = noteCollection;
  cachedAskwynCollection_ = askwynCollection;
  if (const auto askwyn = askwynCoordinatorDelegate_.lock()) {
    std::vector<JQAskwynEnrichmentToken> tokens;
    tokens.reserve(askwynPois.size());
    for (const auto& poi : askwynPois)
      tokens.push_back(poi.enrichment());
    askwyn->updateGutterTokens(tokens);
  }
  buttonPageGroups_.clear();
  NSAnimationContext::beginGrouping();
  NSAnimationContext::current().setDuration(0);
  std::vector<ContentPoi> items(notes.begin(), notes.end());
  if (showAskwyn_)
    items.insert(items.end(), askwynPois.begin(), askwynPois.end());
  std::unordered_map<ButtonMapKey, bool, ButtonMapKeyHash> stale;
  for (const auto& [key, entry] : buttonMap_)
    stale[key] = true;
  for (const auto& item : items) {
    const ButtonMapKey itemKey = key(item);
    if (auto found = buttonMap_.find(itemKey); found != buttonMap_.end()) {
      refreshButton(found->second.button, found->second.cardVC, item);
      found->second.poi = item;
      stale.erase(itemKey);
    } else {
      addButton(item);
    }
    buttonPageGroups_[page(item)].push_back(itemKey);
  }
  for (const auto& [staleKey, unused] : stale)
    removeButton(staleKey);
  // Notes come before study-question sets in the list: each page places its items in
  // the order of their lines, or a set pushed below one note would land below the next.
  for (auto& [pageIndex, keys] : buttonPageGroups_)
    std::stable_sort(keys.begin(), keys.end(), [this](const ButtonMapKey& a, const ButtonMapKey& b) {
      const auto first = buttonMap_.find(a), second = buttonMap_.find(b);
      return first != buttonMap_.end() && second != buttonMap_.end() && anchorY(first->second.poi) < anchorY(second->second.poi);
    });
  layoutPages(pageBoundaries);
  NSAnimationContext::endGrouping();
  if (savedContentScroll_)
    pageScrolled(*savedContentScroll_);
  updateNullLabel();
}

void GutterViewController::updateNullLabel()
{
  const bool shows = rightGutterExpanded_ && buttonMap_.empty();
  nullLabel()->setHidden(!shows);
  nullLabelLeadingConstraint()->setConstant(shows ? nullLabelInset : 0);
  nullLabelTrailingConstraint()->setConstant(shows ? nullLabelInset : 0);
}

void GutterViewController::refreshAllButtons()
{
  // Copies: a refresh may replace a card's views but never the map's keys.
  std::vector<std::pair<ButtonMapKey, ButtonEntry>> entries(buttonMap_.begin(), buttonMap_.end());
  for (const auto& [entryKey, entry] : entries)
    refreshButton(entry.button, entry.cardVC, entry.poi);
  layoutPages(std::nullopt);
  updateNullLabel();
}

bool GutterViewController::hasOnlyTwoBottomPages() const
{
  return pageSeparators_.size() == 2 && std::all_of(pageSeparators_.begin(), pageSeparators_.end(),
                                                    [](const auto& each) { return each.second.poi.bottomPage; });
}

void GutterViewController::layoutPages(const std::optional<std::vector<JQContentPoiPageBoundary>>& boundaries)
{
  if (boundaries) {
    updatePageSeparators(*boundaries);
  } else {
    for (auto& [pageIndex, separator] : pageSeparators_) {
      separator.gutterTop = separator.poi.yLocation;
      separator.gutterHeight = separator.poi.height;
    }
  }
  if (!pageSeparators_.empty() && !hasOnlyTwoBottomPages())
    layoutPageByPage();
  else
    layoutSingleColumn();
  releaseHeldBackCard();
}

void GutterViewController::layoutPageByPage()
{
  adjustedContentHeight_ = nativeContentHeight_;
  CGFloat extra = 0;
  for (const auto& [pageIndex, keys] : buttonPageGroups_) {
    auto found = pageSeparators_.find(pageIndex);
    if (found == pageSeparators_.end())
      continue;
    auto& separator = found->second;
    const CGFloat top = separator.poi.yLocation + extra;
    // A page at the foot of the view keeps its items clear of a bar over that foot.
    const CGFloat covered = separator.poi.bottomPage ? coveredBottom_ : 0;
    const CGFloat growth = placeItems(keys, true, top, separator.gutterHeight - covered);
    if (separator.line) {
      NSRect frame = separator.line->frame();
      frame.origin.y = top;
      separator.line->setFrame(frame);
    }
    separator.gutterTop = top;
    separator.gutterHeight += growth;
    extra += growth;
    if (separator.poi.bottomPage)
      adjustedContentHeight_ += growth;
  }
  setGutterHeight(nativeContentHeight_ + extra);
  askPageForHeight();
}

void GutterViewController::askPageForHeight()
{
  if (!gutterConnection_)
    return;
  // Less room may pull the page back: that move answers the margin.
  askingPage_ = true;
  gutterConnection_->setScrollHeight(adjustedContentHeight_);
  askingPage_ = false;
}

void GutterViewController::layoutSingleColumn()
{
  std::vector<ButtonMapKey> keys;
  for (const auto& [pageIndex, group] : buttonPageGroups_)
    keys.insert(keys.end(), group.begin(), group.end());
  const CGFloat growth = placeItems(keys, false, 0, nativeContentHeight_ - coveredBottom_);
  adjustedContentHeight_ = nativeContentHeight_ + growth;
  setGutterHeight(adjustedContentHeight_);
  askPageForHeight();
}

CGFloat GutterViewController::placeItems(const std::vector<ButtonMapKey>& keys, bool pageRelative, CGFloat top,
                                         CGFloat height)
{
  const CGFloat bottom = top + height;
  CGFloat lowest = bottom;
  std::vector<NSRect> placed;
  placed.reserve(keys.size());
  for (const auto& itemKey : keys) {
    auto found = buttonMap_.find(itemKey);
    if (found == buttonMap_.end())
      continue;
    const auto entry = found->second;
    if (expanding_)
      refreshButton(entry.button, entry.cardVC, entry.poi);
    const NSRect footprint = placeItem(entry.button, entry.cardVC, entry.poi, placed, entry.pageRelativeY, top);
    lowest = std::max(lowest, footprint.maxY());
    const auto* note = std::get_if<JQContentPoiNote>(&entry.poi);
    if (rightGutterExpanded_ && note && highlightToEdit_ &&
        note->highlight().id() == highlightToEdit_->highlightItem->token.id()) {
      if (const auto window = view()->window())
        window->makeFirstResponder(entry.cardVC->focusView());
      scrollCardIntoView(entry.cardVC, true);
    }
  }
  CGFloat growth = std::max<CGFloat>(0, lowest - bottom);
  if (pageRelative && growth > 0)
    compactPage(keys, growth, top);
  return growth;
}

std::optional<std::pair<std::string, bool>> GutterViewController::editedNoteText(const ContentPoi& poi) const
{
  const auto* note = std::get_if<JQContentPoiNote>(&poi);
  if (!note || !highlightToEdit_ || highlightToEdit_->highlightItem->token.id() != note->highlight().id())
    return std::nullopt;
  const auto& item = highlightToEdit_->highlightItem;
  return std::pair{item->collection->getNoteText(item->token).value_or(""), item->collection->isSubscribed(item->token)};
}

NSRect GutterViewController::placeItem(const std::shared_ptr<BasicButton>& button,
                                       const std::shared_ptr<GutterCardsViewController>& card, const ContentPoi&,
                                       std::vector<NSRect>& placed, CGFloat pageRelativeY, CGFloat top)
{
  const CGFloat y = pageRelativeY + top;
  NSRect buttonRect = buttonFrame(std::max<CGFloat>(0, y));
  // Every item has its card, and a card measures itself: the text and kind that would
  // estimate a missing one are not looked up.
  NSRect cardRect = noteCardFrame({}, false, card, buttonRect);
  NSRect footprint = rightGutterExpanded_ ? cardRect.unionWith(buttonRect) : buttonRect;
  footprint.size.height += padding;
  for (bool moved = true; moved;) {
    moved = false;
    for (const auto& rect : placed)
      if (rect.intersects(footprint)) {
        const CGFloat newY = rect.maxY() + padding;
        footprint.origin.y = newY;
        buttonRect.origin.y = newY;
        cardRect.origin.y = newY;
        moved = true;
        break;
      }
  }
  placed.push_back(footprint);
  button->setFrame(buttonRect);
  card->view()->setFrame(cardRect);
  return footprint;
}

void GutterViewController::compactPage(const std::vector<ButtonMapKey>& keys, CGFloat& overflow, CGFloat top)
{
  struct Entry {
    CGFloat top;
    CGFloat height;
    CGFloat shift;
    std::optional<ButtonMapKey> key;
  };
  std::vector<Entry> entries;
  for (const auto& itemKey : keys) {
    auto found = buttonMap_.find(itemKey);
    if (found == buttonMap_.end())
      continue;
    NSRect rect = found->second.button->frame();
    if (rightGutterExpanded_)
      rect = rect.unionWith(found->second.cardVC->view()->frame());
    entries.push_back({rect.minY(), rect.height(), 0, itemKey});
  }
  std::stable_sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) { return a.top < b.top; });
  bool inserted = false;
  std::size_t index = 0;
  if (!entries.empty() && entries.front().top - top - padding > 0) {
    entries.insert(entries.begin(), Entry{top + padding, entries.front().top - top - padding, 0, std::nullopt});
    inserted = true;
    index = 1;
  }
  while (index + 1 < entries.size()) {
    const Entry& current = entries[index];
    const CGFloat gap = entries[index + 1].top - (current.top + current.height) - padding;
    if (gap > 0) {
      entries.insert(entries.begin() + static_cast<long>(index) + 1,
                     Entry{current.top + current.height + padding, gap, 0, std::nullopt});
      inserted = true;
      index += 2;
    } else {
      ++index;
    }
  }
  if (!inserted)
    return;
  for (auto entry = entries.rbegin(); entry != entries.rend() && overflow > 0; ++entry) {
    if (entry->key)
      continue;
    const CGFloat take = std::min(overflow, entry->height);
    entry->height -= take;
    entry->shift = take;
    overflow -= take;
  }
  CGFloat shift = 0;
  for (const auto& entry : entries) {
    if (!entry.key) {
      shift += entry.shift;
      continue;
    }
    if (shift <= 0)
      continue;
    const auto& item = buttonMap_.at(*entry.key);
    NSRect buttonRect = item.button->frame();
    buttonRect.origin.y -= shift;
    item.button->setFrame(buttonRect);
    NSRect cardRect = item.cardVC->view()->frame();
    cardRect.origin.y -= shift;
    item.cardVC->view()->setFrameOrigin(cardRect.origin);
  }
}

void GutterViewController::updatePageSeparators(const std::vector<JQContentPoiPageBoundary>& boundaries)
{
  std::set<std::int32_t> stale;
  for (const auto& [pageIndex, separator] : pageSeparators_)
    stale.insert(pageIndex);
  for (const auto& boundary : boundaries) {
    auto found = pageSeparators_.find(boundary.pageIndex);
    if (found != pageSeparators_.end()) {
      auto& separator = found->second;
      if (separator.line)
        separator.line->setFrame({5, boundary.yLocation, 75, 1});
      separator.poi = boundary;
      separator.gutterHeight = boundary.height;
      stale.erase(boundary.pageIndex);
    } else {
      pageSeparators_[boundary.pageIndex] = PageSeparator{nullptr, boundary, boundary.yLocation, boundary.height};
    }
  }
  for (const auto pageIndex : stale) {
    auto found = pageSeparators_.find(pageIndex);
    if (found == pageSeparators_.end())
      continue;
    if (found->second.line)
      found->second.line->removeFromSuperview();
    pageSeparators_.erase(found);
    gutter()->setNeedsDisplay(true);
  }
  updatePageRelativePositions();
}

void GutterViewController::updatePageRelativePositions()
{
  const bool perPage = !hasOnlyTwoBottomPages();
  for (auto& [itemKey, entry] : buttonMap_) {
    const CGFloat anchor = anchorY(entry.poi);
    const auto found = pageSeparators_.find(page(entry.poi));
    entry.pageRelativeY = perPage && found != pageSeparators_.end() ? anchor - found->second.poi.yLocation : anchor;
  }
}

void GutterViewController::pageScrolled(CGFloat toContentY)
{
  savedContentScroll_ = toContentY;
  const CGFloat y = gutterY(toContentY);
  ignoreScroll_ = true;
  scrollGutter(y);
  ignoreScroll_ = false;
  releaseHeldBackCard();
}

void GutterViewController::announceVisibleButtons()
{
  std::vector<JQContentPoiAskwyn> visibleAskwyn;
  int visibleNotes = 0;
  for (const auto& [itemKey, entry] : buttonMap_) {
    if (!isVisibleInGutter(entry.button))
      continue;
    if (const auto* askwyn = std::get_if<JQContentPoiAskwyn>(&entry.poi))
      visibleAskwyn.push_back(*askwyn);
    else
      ++visibleNotes;
  }
  const auto panels = bookPanelsCoordinator_.lock();
  if (panels && panels->trailingPanelType() == TrailingPanelType::none && visibleNotes != lastAnnouncedNoteCount_) {
    lastAnnouncedNoteCount_ = visibleNotes;
    announce(visibleNotes == 0 ? NSLocalizedString("no note buttons in margin")
                               : String::format(NSLocalizedString("%d note button(s) in margin"), visibleNotes));
  }
  const auto askwyn = askwynCoordinatorDelegate_.lock();
  if (askwyn && askwyn->isNudgeForEachQuestionOn()) {
    const int count = static_cast<int>(visibleAskwyn.size());
    if (count != lastAnnouncedAskwynCount_) {
      lastAnnouncedAskwynCount_ = count;
      announce(count == 0 ? NSLocalizedString("no Libravo Askwyn buttons in margin")
                          : String::format(NSLocalizedString("%d Libravo Askwyn button(s) in margin"), count));
    }
    askwyn->handleVisiblePOIs(visibleAskwyn);
  } else {
    lastAnnouncedAskwynCount_ = 0;
  }
}

void GutterViewController::scrollCardIntoView(const std::shared_ptr<GutterCardsViewController>& card, bool again)
{
  scrollRectVisible(card->view()->frame());
  if (!again)
    return;
  // Held until it has run, as the focus may move on before the layout settles. The
  // reader may have closed by then: a margin without its view does nothing. Once the
  // reader has scrolled the page or the column elsewhere, it stays where they put it.
  const auto self = std::static_pointer_cast<GutterViewController>(shared_from_this());
  DispatchQueue::main().asyncAfter(cardRescrollDelay, [self, card, scrolls = readerScrolls_] {
    if (self->readerScrolls_ == scrolls && self->isViewLoaded() && self->scrollView() && card->isViewLoaded())
      self->scrollRectVisible(card->view()->frame());
  });
}

void GutterViewController::refreshButton(const std::shared_ptr<BasicButton>& button,
                                         const std::shared_ptr<GutterCardsViewController>& card, const ContentPoi& poi)
{
  updatedViews_.push_back(button);
  std::string text;
  bool shared = false;
  if (const auto* askwyn = std::get_if<JQContentPoiAskwyn>(&poi)) {
    button->setImage(studyQuestionIcon(*askwyn));
    if (const auto item = std::dynamic_pointer_cast<AskwynGutterItemViewController>(card))
      text = item->update(askwyn->enrichment());
    const auto coordinator = askwynCoordinatorDelegate_.lock();
    const std::string label = coordinator ? coordinator->askwynViewModel()->actionTitle(askwyn->enrichment()) : "";
    configureStudyQuestionButtonLabels(button, label, askwyn->enrichment());
  } else {
    const auto& note = std::get<JQContentPoiNote>(poi);
    button->setImage(noteIcon(note));
    std::shared_ptr<HighlightItem> item;
    if (const auto edited = editedNoteText(poi)) {
      text = edited->first;
      shared = edited->second;
      item = highlightToEdit_->highlightItem;
    } else {
      text = itemText(poi, false);
      shared = isSharedNote(poi, false);
      const auto model = bookViewModel_.lock();
      const auto book = model ? std::dynamic_pointer_cast<JQBook>(model->book()) : nullptr;
      if (!cachedNoteCollection_ || !book)
        return;
      item = std::make_shared<HighlightItem>(note.highlight(), model->book(), cachedNoteCollection_);
    }
    if (const auto noteCard = std::dynamic_pointer_cast<GutterTextViewController>(card)) {
      const bool editing = highlightToEdit_ && item->id == highlightToEdit_->highlightItem->id;
      noteCard->refresh(text, editing, editing && highlightToEdit_->deleteIfNoNote, item);
    }
    configureNoteButtonLabels(button, text);
  }
  const NSRect buttonRect = buttonFrame(anchorY(poi));
  button->setFrame(buttonRect);
  card->view()->setFrame(noteCardFrame(text, shared, card, buttonRect));
  card->view()->setHidden(!rightGutterExpanded_);
  if (rightGutterExpanded_)
    updatedViews_.push_back(card->view());
}
