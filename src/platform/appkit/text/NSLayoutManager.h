#pragma once

#include "platform/appkit/graphics/AppKitTypes.h"

#include <memory>
#include <vector>

class NSFont;
class NSTextContainer;
class NSTextStorage;
namespace detail {
class TextEngine;
}

// Lays its text storage out in its first text container, lazily, again after every
// edit of the storage or change of the container; later containers stay empty.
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
  CGFloat defaultLineHeight(const NSFont& forFont) const;

private:
  const detail::TextEngine* engineFor(const NSTextContainer& container);
  const detail::TextEngine* engine();
  int lineOf(std::size_t glyph);

  NSTextStorage* textStorage_ = nullptr;
  std::vector<std::shared_ptr<NSTextContainer>> textContainers_;
  std::unique_ptr<detail::TextEngine> engine_;
};
