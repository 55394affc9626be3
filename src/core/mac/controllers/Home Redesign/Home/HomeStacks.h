#pragma once

#include "platform/appkit/graphics/AppKitTypes.h"

#include <memory>
#include <string>
#include <vector>

class NSColor;
class NSFont;
class NSStackView;
class NSTextField;
class NSView;

// The stacks, texts and spaces the declarative home sections are made of.
namespace HomeStacks {

// Items in a row (centred vertically) or a column (aligned to the leading edge, or
// centred), the framework's default spacing apart unless told otherwise.
std::shared_ptr<NSStackView> row(const std::vector<std::shared_ptr<NSView>>& items);
std::shared_ptr<NSStackView> column(const std::vector<std::shared_ptr<NSView>>& items, bool centred = false);
// A text that wraps at the width and never loses lines.
std::shared_ptr<NSTextField> text(const std::string& string, std::shared_ptr<NSFont> font, CGFloat wrapWidth,
                                  std::shared_ptr<NSColor> color = nullptr);
// The view held at the size of its frame (for views that have no size of their own).
std::shared_ptr<NSView> sized(const std::shared_ptr<NSView>& view);
// A space that takes what its stack leaves over.
std::shared_ptr<NSView> flexibleSpace();
// A space of a fixed width or height.
std::shared_ptr<NSView> fixedSpace(CGFloat width, CGFloat height);
// The content inset by the margin on all four edges, over the colour when one is given.
std::shared_ptr<NSView> padded(const std::shared_ptr<NSView>& content, CGFloat margin,
                               std::shared_ptr<NSColor> background = nullptr);

} // namespace HomeStacks
