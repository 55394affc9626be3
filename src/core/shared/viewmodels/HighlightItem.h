#pragma once

#include "core/shared/viewmodels/OutlineRowIdentity.h"
#include "core/shared/viewmodels/RowIdentity.h"
#include "platform/foundation/NSObject.h"
#include "platform/lexivane/base/JQBookLocation.h"
#include "platform/lexivane/books/JQHighlightToken.h"
#include "platform/reactive/ObservableObject.h"
#include "platform/reactive/Published.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

class Book;
class JQHighlightCollection;
class JQHighlighter;
class NSColor;

// One highlight of an open book as the interface shows it. Every value is asked of the
// book's highlight collection at the moment it is read; only the note as last edited
// through the item is kept. Items are equal, and the kit's tables find their rows, by
// the highlight's id alone; the outline finds a rebuilt item's row only when its note
// and highlighter are the same too. Main thread.
class HighlightItem final : public NSObject, public ObservableObject, public RowIdentity, public OutlineRowIdentity {
public:
  HighlightItem(JQHighlightToken token, std::shared_ptr<Book> book, std::shared_ptr<JQHighlightCollection> collection);

  const JQHighlightToken token;
  const std::shared_ptr<Book> book;
  const std::shared_ptr<JQHighlightCollection> collection;
  const std::int32_t id;
  // The note as last set through this item; none until then.
  Published<std::optional<std::string>> modifiedNoteText{this, std::nullopt};

  std::string selectionText() const;
  // The stored note, whatever modifiedNoteText holds.
  std::string noteText() const;
  std::optional<JQBookLocation> location() const;
  // The framework's hex texts read as colours; the clear colour when one cannot be read.
  std::shared_ptr<NSColor> color() const;
  std::shared_ptr<NSColor> darkColor() const;
  // The edited note, else the stored one, has more than spaces and tabs (line breaks
  // count as content).
  bool hasNote() const;
  bool isSubscribed() const;
  std::string publishedBy() const;
  std::shared_ptr<JQHighlighter> highlighter() const;

  // False when the note could not be stored; modifiedNoteText is then as it was.
  bool setNoteText(const std::string& text);
  // `delete`, a keyword in C++.
  void deleteHighlight();
  // Moves the highlight to another highlighter; making that one active is the caller's.
  void setHighlighter(const std::shared_ptr<JQHighlighter>& highlighter);

  bool operator==(const HighlightItem& other) const { return id == other.id; }
  std::optional<bool> matches(const RowIdentity& item) const override;
  bool matchesOutlineItem(const OutlineRowIdentity& wanted) const override;
};
