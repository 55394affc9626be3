#pragma once

#include "platform/appkit/graphics/AppKitTypes.h"

#include <memory>
#include <optional>
#include <vector>

class NSFont;
class NSTextContainer;
class NSTextStorage;
namespace detail {
class TextEngine;
}

// Lays its text storage out in its text containers in turn, lazily, again after every
// edit of the storage or change of a container: the text that does not fit one flows
// on into the next (a container that truncates keeps the rest to itself).
//
// Glyph indices equal character indices, and characters are counted as every range of
// the kit counts them, in bytes of the UTF-8 text: glyph ranges are character ranges
// and go to the storage unchanged. A character's width belongs to the glyph at its
// first byte; the glyphs at its further bytes are zero wide, at the character's end.
// Rectangles are in the container's coordinates, measured down from its top.
class NSLayoutManager {
public:
  NSLayoutManager();
  ~NSLayoutManager();
  NSLayoutManager(const NSLayoutManager&) = delete;
  NSLayoutManager& operator=(const NSLayoutManager&) = delete;

  NSTextStorage* textStorage() const { return textStorage_; }
  // Set by NSTextStorage::addLayoutManager.
  void setTextStorage(NSTextStorage* storage);
  const std::vector<std::shared_ptr<NSTextContainer>>& textContainers() const { return textContainers_; }
  void addTextContainer(std::shared_ptr<NSTextContainer> container);
  void textContainerChangedGeometry(NSTextContainer& container);
  void invalidateLayout();

  void ensureLayout(const NSTextContainer& forContainer);
  std::size_t numberOfGlyphs() const;
  NSRange glyphRange(const NSTextContainer& forContainer);
  // The lines' used rectangles together, line-fragment padding included.
  NSRect usedRect(const NSTextContainer& forContainer);
  NSRect boundingRect(NSRange forGlyphRange, const NSTextContainer& in);
  // The whole width of the container by the line's height; effectiveRange gets the
  // line's glyphs. A glyph that was not laid out answers a zero rectangle.
  NSRect lineFragmentRect(std::size_t forGlyphAt, NSRange* effectiveRange = nullptr);
  // The container that holds the glyph (none when it was not laid out); effectiveRange
  // gets the container's glyphs.
  NSTextContainer* textContainer(std::size_t forGlyphAt, NSRange* effectiveRange = nullptr);
  CGFloat defaultLineHeight(const NSFont& forFont) const;

private:
  // One container's share of the text: its lines, over the text from `offset` on.
  struct Share {
    std::unique_ptr<detail::TextEngine> engine;
    std::size_t offset = 0;
    std::size_t end = 0;
  };
  void layOut();
  const Share* shareOf(const NSTextContainer& container);
  struct Place {
    std::size_t container;
    int line;
  };
  std::optional<Place> placeOf(std::size_t glyph);

  NSTextStorage* textStorage_ = nullptr;
  std::vector<std::shared_ptr<NSTextContainer>> textContainers_;
  std::vector<Share> shares_; // empty until laid out
};
