#pragma once

#include "platform/appkit/graphics/AppKitTypes.h"

#include <memory>
#include <vector>

class NSStackView;
class NSView;
class NSViewController;

// How the stack controllers add and remove their rows.
namespace StackItems {

// Makes the item a child of the owner (once), starts its view at the bottom of the
// reference frame and as wide, adds it after the stack's other views, as wide as
// `widthReference`, and appends the item to `items` (again if it is there already).
void add(NSViewController& owner, NSStackView& stack, const std::shared_ptr<NSViewController>& item,
         NSRect referenceFrame, const std::shared_ptr<NSView>& widthReference,
         std::vector<std::shared_ptr<NSViewController>>& items);
// As add, but at `index` of the stack's views and of `items`.
void insert(NSViewController& owner, NSStackView& stack, const std::shared_ptr<NSViewController>& item,
            std::size_t index, NSRect referenceFrame, const std::shared_ptr<NSView>& widthReference,
            std::vector<std::shared_ptr<NSViewController>>& items);
// Takes the item's view out of the stack and the item out of the owner and `items`.
void remove(NSStackView& stack, const std::shared_ptr<NSViewController>& item,
            std::vector<std::shared_ptr<NSViewController>>& items);
// Empties the stack, the owner's children (also those added otherwise) and `items`.
void removeAll(NSViewController& owner, NSStackView& stack, std::vector<std::shared_ptr<NSViewController>>& items);

} // namespace StackItems
