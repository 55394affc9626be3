#pragma once

#include "platform/appkit/controls/NSCollectionViewLayout.h"
#include "platform/appkit/views/IndexPath.h"
#include "platform/appkit/views/NSView.h"
#include "platform/appkit/views/EnclosingClips.h"
#include "platform/appkit/views/NSViewController.h"
#include "platform/foundation/NotificationCenter.h"

#include <any>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

class NSCollectionView;
class NSColor;

// Where scrolling to items puts them; a vertical and a horizontal position combine
// (top and left together). None scrolls as little as shows them.
struct NSCollectionViewScrollPosition {
  unsigned rawValue = 0;
  static constexpr unsigned none = 0, top = 1u << 0, centeredVertically = 1u << 1, bottom = 1u << 2,
                            nearestHorizontalEdge = 1u << 9, left = 1u << 3, centeredHorizontally = 1u << 4,
                            right = 1u << 5, leadingEdge = 1u << 6, trailingEdge = 1u << 7,
                            nearestVerticalEdge = 1u << 8;
  bool contains(unsigned flag) const { return (rawValue & flag) == flag && flag != 0; }
  friend bool operator==(const NSCollectionViewScrollPosition&, const NSCollectionViewScrollPosition&) = default;
};

// One element shown by a collection view: a view controller whose view the collection
// view places. A reused item keeps everything from its last use until configured.
class NSCollectionViewItem : public NSViewController {
public:
  enum class HighlightState : long { none = 0, forSelection = 1, forDeselection = 2, asDropTarget = 3 };

  using NSViewController::NSViewController;

  bool isSelected() const { return selected_; }
  virtual void setSelected(bool selected) { selected_ = selected; }
  HighlightState highlightState() const { return highlightState_; }
  virtual void setHighlightState(HighlightState state) { highlightState_ = state; }
  std::shared_ptr<NSCollectionView> collectionView() const { return collectionView_.lock(); }
  // Before makeItem hands the item out again.
  virtual void prepareForReuse() {}

private:
  friend class NSCollectionView;
  bool selected_ = false;
  HighlightState highlightState_ = HighlightState::none;
  std::weak_ptr<NSCollectionView> collectionView_;
};

class NSCollectionViewDataSource {
public:
  virtual ~NSCollectionViewDataSource() = default;
  virtual long numberOfSections(NSCollectionView& in);
  virtual long collectionViewNumberOfItemsInSection(NSCollectionView& collectionView, long section) = 0;
  virtual std::shared_ptr<NSCollectionViewItem> collectionViewItemForRepresentedObjectAt(
      NSCollectionView& collectionView, const IndexPath& indexPath) = 0;
  virtual std::shared_ptr<NSView> collectionViewViewForSupplementaryElementOfKind(NSCollectionView& collectionView,
                                                                                 const std::string& kind,
                                                                                 const IndexPath& at);
};

// Selection calls are sent for the user's selection only (clicks and keys), after the
// selection changed; selection by code sends nothing.
class NSCollectionViewDelegate {
public:
  virtual ~NSCollectionViewDelegate() = default;
  virtual void collectionViewDidSelectItemsAt(NSCollectionView& collectionView, const std::set<IndexPath>& indexPaths);
  virtual void collectionViewDidDeselectItemsAt(NSCollectionView& collectionView,
                                                const std::set<IndexPath>& indexPaths);
};

// Sizes for a flow layout; none: the layout's own.
class NSCollectionViewDelegateFlowLayout : public NSCollectionViewDelegate {
public:
  virtual std::optional<NSSize> collectionViewSizeForItemAt(NSCollectionView& collectionView,
                                                            NSCollectionViewLayout& layout,
                                                            const IndexPath& indexPath);
  virtual std::optional<NSSize> collectionViewReferenceSizeForHeaderInSection(NSCollectionView& collectionView,
                                                                              NSCollectionViewLayout& layout,
                                                                              long section);
};

// A grid of items in sections, placed by its layout in a flipped view. Inside a clip
// view only the items and headers whose frames meet the visible rectangle (with half
// a screen above and below) are made; those scrolled away are given back for reuse by
// their identifier. The view is as wide as its clip view (wider when the content is)
// and as tall as its content. Every index path is range-checked: one out of range
// answers none. Arrow keys move the selection; a click selects the item under it.
class NSCollectionView : public NSView {
public:
  static inline const std::string elementKindSectionHeader = "UICollectionElementKindSectionHeader";
  static inline const std::string elementKindSectionFooter = "UICollectionElementKindSectionFooter";

  explicit NSCollectionView(NSRect frame = {});
  explicit NSCollectionView(const NSCoder& coder);
  ~NSCollectionView() override;

  // Held weakly.
  std::shared_ptr<NSCollectionViewDataSource> dataSource() const { return dataSource_.lock(); }
  void setDataSource(const std::shared_ptr<NSCollectionViewDataSource>& dataSource);
  std::shared_ptr<NSCollectionViewDelegate> delegate() const { return delegate_.lock(); }
  void setDelegate(const std::shared_ptr<NSCollectionViewDelegate>& delegate);
  std::shared_ptr<NSCollectionViewLayout> collectionViewLayout() const { return layout_; }
  void setCollectionViewLayout(std::shared_ptr<NSCollectionViewLayout> layout);

  bool isSelectable() const { return selectable_; }
  void setSelectable(bool selectable) { selectable_ = selectable; }
  bool allowsMultipleSelection() const { return allowsMultipleSelection_; }
  void setAllowsMultipleSelection(bool allows) { allowsMultipleSelection_ = allows; }
  bool allowsEmptySelection() const { return allowsEmptySelection_; }
  void setAllowsEmptySelection(bool allows) { allowsEmptySelection_ = allows; }
  const std::set<IndexPath>& selectionIndexPaths() const { return selection_; }
  // Index paths out of range are left out.
  void setSelectionIndexPaths(const std::set<IndexPath>& indexPaths);
  const std::vector<std::shared_ptr<NSColor>>& backgroundColors() const { return backgroundColors_; }
  void setBackgroundColors(std::vector<std::shared_ptr<NSColor>> colors);

  // Adds to the selection (index paths out of range are left out) and scrolls to them.
  virtual void selectItems(const std::set<IndexPath>& at, NSCollectionViewScrollPosition scrollPosition);
  void deselectItems(const std::set<IndexPath>& at);
  void deselectAll(const std::any& sender);
  virtual void scrollToItems(const std::set<IndexPath>& at, NSCollectionViewScrollPosition scrollPosition);

  void reloadData();
  // Runs the updates, then lays out and shows the items anew; the completion hears true.
  void performBatchUpdates(const std::function<void()>& updates, const std::function<void(bool)>& completionHandler);
  long numberOfSections() const;
  // 0 for a section out of range.
  long numberOfItems(long inSection) const;
  // The item shown at an index path, if it is made.
  std::shared_ptr<NSCollectionViewItem> item(const IndexPath& at) const;
  // The items made whose frames meet the visible rectangle.
  std::vector<std::shared_ptr<NSCollectionViewItem>> visibleItems() const;
  std::set<IndexPath> indexPathsForVisibleItems() const;
  std::optional<IndexPath> indexPath(const NSCollectionViewItem* forItem) const;
  std::optional<IndexPath> indexPathForItem(NSPoint at) const;
  std::shared_ptr<NSCollectionViewLayoutAttributes> layoutAttributesForItem(const IndexPath& at) const;
  NSRect frameForItem(const IndexPath& at) const;
  // The header view made for a section, if any.
  std::shared_ptr<NSView> supplementaryView(const std::string& forElementKind, const IndexPath& at) const;
  // How many item and supplementary views are made now.
  long numberOfMadeElements() const { return long(items_.size() + supplementaries_.size()); }

  // Reuse: makeItem takes an item of that identifier given back earlier (after its
  // prepareForReuse), else makes one with the registered factory; unknown: none.
  using ItemFactory = std::function<std::shared_ptr<NSCollectionViewItem>()>;
  using ViewFactory = std::function<std::shared_ptr<NSView>()>;
  void register_(ItemFactory factory, const std::string& forItemWithIdentifier);
  void register_(ViewFactory factory, const std::string& forSupplementaryViewOfKind, const std::string& withIdentifier);
  std::shared_ptr<NSCollectionViewItem> makeItem(const std::string& withIdentifier, const IndexPath& for_);
  std::shared_ptr<NSView> makeSupplementaryView(const std::string& ofKind, const std::string& withIdentifier,
                                                const IndexPath& for_);

  // The width the layout fills: the clip view's when inside one, else the view's own.
  CGFloat layoutWidth() const;

  bool isFlipped() const override { return true; }
  bool acceptsFirstResponder() const override { return selectable_; }
  void setFrame(NSRect frame) override;
  void layout() override;
  void viewDidMoveToWindow() override;
  void draw(NSRect dirtyRect) override;
  void keyDown(const NSEvent& event) override;
  void mouseDown(const NSEvent& event) override;
  NSAccessibilityRole accessibilityRole() const override;
  // Gives the view its flow layout.
  void didMake() override;

private:
  friend class NSCollectionViewLayout;

  struct Supplementary {
    std::shared_ptr<NSView> view;
  };

  void ensureLoaded() const;
  void layoutDidInvalidate();
  // Lays out when needed, sizes the view and makes the elements near the visible rect.
  void update();
  void realize();
  NSRect realizationRect() const;
  void giveBackItem(const IndexPath& at);
  void giveBackSupplementary(const std::pair<std::string, IndexPath>& key);
  void giveBackAll();
  void resizeToContent();
  void watchClipView();
  bool isValid(const IndexPath& indexPath) const;
  void applySelection(const std::set<IndexPath>& selection);
  // The user's selection: tells the delegate what left and what came.
  void userSelect(const std::set<IndexPath>& next);
  std::optional<IndexPath> neighbour(const IndexPath& from, int key) const;

  std::weak_ptr<NSCollectionViewDataSource> dataSource_;
  std::weak_ptr<NSCollectionViewDelegate> delegate_;
  std::shared_ptr<NSCollectionViewLayout> layout_;
  std::vector<long> counts_;
  bool needsReload_ = true;
  bool reloading_ = false;
  bool updating_ = false;
  unsigned generation_ = 0; // reloads so far: a reload from inside the data source restarts the making
  bool selectable_ = false;
  bool allowsMultipleSelection_ = false;
  bool allowsEmptySelection_ = true;
  std::set<IndexPath> selection_;
  std::vector<std::shared_ptr<NSColor>> backgroundColors_;
  std::map<IndexPath, std::shared_ptr<NSCollectionViewItem>> items_;
  std::map<std::pair<std::string, IndexPath>, std::shared_ptr<NSView>> supplementaries_;
  std::map<std::string, ItemFactory> itemFactories_;
  std::map<std::pair<std::string, std::string>, ViewFactory> viewFactories_;
  std::map<std::string, std::vector<std::shared_ptr<NSCollectionViewItem>>> reusableItems_;
  std::map<std::string, std::vector<std::shared_ptr<NSView>>> reusableViews_; // by kind and identifier
  // Items and views made by the factories, by address; one gone frees its address.
  struct ReuseTag {
    std::weak_ptr<void> object;
    std::string identifier;
  };
  std::unordered_map<const void*, ReuseTag> reuseIdentifiers_;
  const std::string* reuseIdentifier(const std::shared_ptr<void>& object);
  EnclosingClips clips_;
};
