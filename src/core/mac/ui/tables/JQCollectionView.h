#pragma once

#include "core/mac/ui/accessibility/RotorItemProtocol.h"
#include "platform/appkit/controls/NSCollectionView.h"
#include "platform/reactive/PassthroughSubject.h"

#include <memory>
#include <optional>
#include <set>
#include <string>

class NSColor;

// An item of a JQCollectionView: the view shows and hides its keyboard focus and asks
// it to act on Return and Space.
class JQCollectionViewItem : public NSCollectionViewItem {
public:
  using NSCollectionViewItem::NSCollectionViewItem;

  virtual void showFocus(bool focused);
  // Whether the item acted; the view does not look at the answer.
  virtual bool performAction();
};

// The collection view of the library grid, the title results and the figure picker:
// the keyboard walks its items (one selected at a time, with its focus shown), Tab
// past either end is handed back through `unhandledTab`, and its layer draws the
// background and the border.
//
// The keyboard position is the selection; every index path is range-tested, so empty
// views and empty sections are passed over: where a move would land on the first
// item of section 0 it lands on the first item of the first section that has one.
class JQCollectionView : public NSCollectionView, public RotorItemProtocol {
public:
  explicit JQCollectionView(NSRect frame = {});
  explicit JQCollectionView(const NSCoder& coder);

  // True when the keyboard leaves past the last item, false before the first.
  const PassthroughSubject<bool>& unhandledTab() const { return unhandledTab_; }
  // False: Tab and Shift-Tab take the standard key handling.
  bool overrideTabHandling = true;
  bool acceptsFirst = true;

  const std::shared_ptr<NSColor>& backgroundColor() const { return backgroundColor_; }
  void setBackgroundColor(std::shared_ptr<NSColor> color);
  CGFloat cornerRadius() const { return cornerRadius_; }
  // Applied at the next updateLayer.
  void setCornerRadius(CGFloat radius) { cornerRadius_ = radius; }
  CGFloat borderWidth() const { return borderWidth_; }
  void setBorderWidth(CGFloat width);

  bool acceptsFirstResponder() const override { return acceptsFirst; }
  bool becomeFirstResponder() override;
  bool resignFirstResponder() override;
  void keyDown(const NSEvent& event) override;
  // Item 0 of a section ends 25 points further down than the standard scroll puts it,
  // so that the section's start shows above it.
  void scrollToItems(const std::set<IndexPath>& at, NSCollectionViewScrollPosition scrollPosition) override;
  void updateLayer() override;
  void draw(NSRect dirtyRect) override;

  // The item at the current index path; with nothing selected the first item is
  // selected first.
  std::shared_ptr<JQCollectionViewItem> focusedItem();
  void unfocusItems(const std::set<IndexPath>& indexPaths);
  // Selects the first index path of the set, scrolls to it and shows its focus;
  // nothing for an index path out of range.
  void selectAndScroll(const std::set<IndexPath>& indexPaths);
  void selectItem(const std::optional<IndexPath>& indexPath);
  // Makes the item the selected one when the view shows it; false when it does not.
  bool hasItem(const JQCollectionViewItem& item);
  void restoreFocus();
  void selectNext();
  void selectPrevious();
  void deselectAllItems();
  // Shift moves two rows in a single section and to the neighbouring section when
  // there are several; at either end the move keeps an item selected and beeps.
  void moveUp(bool shift);
  void moveDown(bool shift);
  // At least 1.
  long itemsPerRow() const;

  std::string rotorItemLabel() const override;
  std::shared_ptr<NSObject> rotorItemElement() const override { return nullptr; }

private:
  void setDefaults();
  std::optional<IndexPath> currentIndexPath() const;
  bool isInRange(long item, long section) const;
  std::optional<long> sectionWithItems(long from, long step) const;
  std::optional<IndexPath> firstItem() const;
  std::optional<IndexPath> lastItem() const;
  void select(const IndexPath& indexPath);
  void moveTo(long item, long section);
  void step(bool forward);
  void showFocus(const IndexPath& at, bool focused);

  PassthroughSubject<bool> unhandledTab_;
  std::shared_ptr<NSColor> backgroundColor_;
  CGFloat cornerRadius_ = 0;
  CGFloat borderWidth_ = 0;
};
