#pragma once

#include "platform/appkit/controls/NSTableCellView.h"
#include "platform/reactive/PassthroughSubject.h"
#include "platform/reactive/Published.h"

#include <memory>
#include <optional>
#include <vector>

class NSColor;
class NSWindow;

// The base of the cells of the kit's tables and outlines: a selected flag the owning
// table sets, a `pressed` event (click rule of the base view, or Space/Return on the
// table), layer colours, and an ordered list of focusable item views that the table
// steps through for Tab and Shift-Tab. Stepping never wraps: false means the items are
// exhausted in that direction and the caller moves the focus out of the cell.
class BasicTableCellView : public NSTableCellView {
public:
  explicit BasicTableCellView(NSRect frame = {});
  explicit BasicTableCellView(const NSCoder& coder);

  static constexpr const char* trackingIdTag = "trackingDelegate";

  Published<bool>& isSelected() { return isSelected_; }
  const Published<bool>& isSelected() const { return isSelected_; }
  const PassthroughSubject<void>& pressed() const { return pressed_; }
  const PassthroughSubject<void>& enteredTrackingArea() const { return enteredTrackingArea_; }
  // Always false.
  const PassthroughSubject<bool>& leftTrackingArea() const { return leftTrackingArea_; }

  // A plain stored value: applied at the next updateLayer().
  std::shared_ptr<NSColor> borderColor() const { return borderColor_; }
  void setBorderColor(std::shared_ptr<NSColor> color) { borderColor_ = std::move(color); }
  std::shared_ptr<NSColor> backgroundColor() const { return backgroundColor_; }
  // Applied at once: the cell becomes layer-backed.
  virtual void setBackgroundColor(std::shared_ptr<NSColor> color);

  std::optional<long> currentResponder() const { return currentResponder_; }
  void setCurrentResponder(std::optional<long> index) { currentResponder_ = index; }
  const std::optional<std::vector<std::shared_ptr<NSView>>>& itemsResponders() const { return itemsResponders_; }
  // Every assignment forgets the current item.
  virtual void setItemsResponders(std::optional<std::vector<std::shared_ptr<NSView>>> items);

  // Sends `pressed`; also the handler of the selector "takeAction".
  virtual void takeAction();
  virtual bool containsWindowPoint(NSPoint point) const;
  virtual void focusFirstResponder();
  virtual void resetCurrentResponder();
  virtual bool hasItemResponders() const;
  // An equal list keeps the current item, so re-configuring a row does not lose it.
  virtual void setItemResponders(const std::vector<std::shared_ptr<NSView>>& items);
  virtual void focusResponder(const std::shared_ptr<NSView>& item);
  virtual void setInitialResponder(NSWindow* window);
  virtual bool restoreCurrentResponder();
  virtual bool focusNextResponder(bool skipFirst);
  virtual bool focusPreviousResponder();
  virtual void removeOwnTrackingAreas();
  virtual void addOwnTrackingArea();

  void mouseDown(const NSEvent& event) override;
  void mouseUp(const NSEvent& event) override;
  bool wantsLayer() const override;
  void setWantsLayer(bool wantsLayer) override;
  void updateLayer() override;
  void viewDidChangeEffectiveAppearance() override;
  void mouseEntered(const NSEvent& event) override;
  void mouseExited(const NSEvent& event) override;

private:
  void setDefaults();
  // Makes the item at the index current and focuses it.
  void focusItem(long index);
  bool isOwnTrackingEvent(const NSEvent& event) const;

  Published<bool> isSelected_{false};
  PassthroughSubject<void> pressed_;
  std::shared_ptr<NSColor> borderColor_;
  std::shared_ptr<NSColor> backgroundColor_;
  std::optional<long> currentResponder_;
  std::optional<std::vector<std::shared_ptr<NSView>>> itemsResponders_;
  PassthroughSubject<void> enteredTrackingArea_;
  PassthroughSubject<bool> leftTrackingArea_;
};
