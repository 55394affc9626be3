#include "core/shared/viewmodels/HighlightItem.h"

#include "platform/appkit/graphics/NSColor.h"
#include "platform/foundation/CharacterSet.h"
#include "platform/foundation/MainThread.h"
#include "platform/lexivane/base/NSColorHex.h"
#include "platform/lexivane/books/JQHighlightCollection.h"
#include "platform/lexivane/books/JQHighlighter.h"

HighlightItem::HighlightItem(JQHighlightToken token, std::shared_ptr<Book> book,
                             std::shared_ptr<JQHighlightCollection> collection)
    : token(token), book(std::move(book)), collection(std::move(collection)), id(token.id())
{
}

std::string HighlightItem::selectionText() const
{
  assertMainThread("HighlightItem::selectionText");
  return collection ? collection->getSelectionText(token) : std::string();
}

std::string HighlightItem::noteText() const
{
  assertMainThread("HighlightItem::noteText");
  return collection ? collection->getNoteText(token).value_or(std::string()) : std::string();
}

std::optional<JQBookLocation> HighlightItem::location() const
{
  return collection ? collection->getBookLocation(token) : std::nullopt;
}

namespace {
std::shared_ptr<NSColor> colorOrClear(const std::string& hex)
{
  auto color = colorWithHexString(hex);
  return color ? color : NSColor::clear();
}
} // namespace

std::shared_ptr<NSColor> HighlightItem::color() const
{
  return colorOrClear(collection ? collection->getHexColor(token) : std::string());
}

std::shared_ptr<NSColor> HighlightItem::darkColor() const
{
  return colorOrClear(collection ? collection->getDarkHexColor(token) : std::string());
}

bool HighlightItem::hasNote() const
{
  const auto& modified = modifiedNoteText.value();
  const std::string note = modified ? *modified : noteText();
  return !String::trimmingCharacters(note, CharacterSet::whitespaces()).empty();
}

bool HighlightItem::isSubscribed() const { return collection && collection->isSubscribed(token); }

std::string HighlightItem::publishedBy() const { return collection ? collection->publishedBy(token) : std::string(); }

std::shared_ptr<JQHighlighter> HighlightItem::highlighter() const
{
  return collection ? collection->getHighlighter(token) : nullptr;
}

bool HighlightItem::setNoteText(const std::string& text)
{
  assertMainThread("HighlightItem::setNoteText");
  const auto before = modifiedNoteText.value();
  modifiedNoteText = text; // fires objectWillChange first
  if (!collection || collection->setNoteText(token, text))
    return true;
  // Not stored (the framework tells why): the item claims only what was kept.
  modifiedNoteText = before;
  return false;
}

void HighlightItem::deleteHighlight()
{
  assertMainThread("HighlightItem::deleteHighlight");
  if (collection)
    collection->deleteHighlight(token);
}

void HighlightItem::setHighlighter(const std::shared_ptr<JQHighlighter>& highlighter)
{
  assertMainThread("HighlightItem::setHighlighter");
  if (collection)
    collection->setHighlighter(token, highlighter);
}

std::optional<bool> HighlightItem::matches(const RowIdentity& item) const
{
  const auto* other = dynamic_cast<const HighlightItem*>(&item);
  return other ? std::optional<bool>(other->id == id) : std::nullopt;
}

bool HighlightItem::matchesOutlineItem(const OutlineRowIdentity& wanted) const
{
  const auto* other = dynamic_cast<const HighlightItem*>(&wanted);
  if (!other || other->id != id || other->noteText() != noteText())
    return false;
  const auto mine = highlighter();
  const auto theirs = other->highlighter();
  return (mine ? mine->getGUID() : std::string()) == (theirs ? theirs->getGUID() : std::string());
}
