#pragma once

#include "platform/appkit/controls/NSSplitView.h"
#include "platform/appkit/views/weak.h"
#include "platform/reactive/AnyCancellable.h"
#include "platform/reactive/Published.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>

class BasicBox;
class BasicView;
class BookState;
class DisclosureButton;
class GutterViewController;
class NSAccessibilityElement;
class NSColor;
class NSLayoutConstraint;
class NSViewController;
class ShowPanelViewController;

// What the reader's split view asks of its host.
class BasicSplitViewProtocol {
public:
  virtual ~BasicSplitViewProtocol() = default;
  // The saved widths of the index and the details panel.
  virtual CGFloat tocWidth() = 0;
  virtual CGFloat panelWidth() = 0;
  // Takes a panel's view out and the panel from the host; nothing for a stranger.
  virtual void removeChildPanel(const std::shared_ptr<NSViewController>& viewController) = 0;
  virtual void addChildPanel(const std::shared_ptr<NSViewController>& viewController) = 0;
  // Bracket an animated width change of the book.
  virtual void beginAnimatedResize() = 0;
  virtual void endAnimatedResizeSoon() = 0;
  // A side is about to close with the keyboard focus in it: the book takes the focus.
  virtual void focusBook() = 0;
};

// The reader's three panes: the index panel (the table of contents), the book, and
// the details panel, which shows search, the workbook or study questions, or else the
// margin. In right-to-left layout the index panel is on the right. A closed side keeps
// an 85-point strip; an open panel is 300 to 876 points wide and the book keeps 342.
class BasicSplitView : public NSSplitView, public NSSplitViewDelegate {
public:
  enum class SplitterSizability { grow, shrink, both, none };
  using Sizabilities = std::pair<SplitterSizability, SplitterSizability>;
  using Completion = std::function<void()>;

  explicit BasicSplitView(const NSCoder& coder);
  ~BasicSplitView() override;
  void didMake() override;

  static constexpr CGFloat defaultPanelWidth = 434;
  static constexpr CGFloat minPanelWidth = 300;
  static constexpr CGFloat maxPanelWidth = 876;
  static constexpr CGFloat minCenterPanelWidth = 342;
  static constexpr CGFloat minSplitViewWidth = 512;
  static constexpr CGFloat gutterOpenDisclosureConstraint = -28;

  // (index side, details side)
  Published<Sizabilities> splittersState{{SplitterSizability::none, SplitterSizability::none}};
  Published<std::optional<CGFloat>> saveIndexPanelVisibleSize;
  Published<std::optional<CGFloat>> saveDetailsPanelVisibleSize;
  Published<std::optional<bool>> indexPanelVisible;
  Published<std::optional<bool>> detailsPanelVisible;

  // The sides, as drawn, whose pane shows a panel beside the book, opening, open or
  // closing: the index panel, or a details panel other than the margin. What lies over
  // the reader's foot stops at their edges; the margin and a closed strip it covers.
  struct PanelSides {
    bool left = false;
    bool right = false;
    bool operator==(const PanelSides&) const = default;
  };
  Published<PanelSides> panelSides;

  struct Panes {
    std::shared_ptr<BasicView> leftPanelOuterView;
    std::shared_ptr<BasicBox> leftPanelBox;
    std::shared_ptr<BasicView> leftPanelBoxView;
    std::shared_ptr<BasicView> leftMovableView;
    std::shared_ptr<NSLayoutConstraint> leftMovableLeadingConstraint;
    std::shared_ptr<NSLayoutConstraint> leftMovableWidthConstraint;
    std::shared_ptr<BasicView> centerPanel;
    std::shared_ptr<BasicView> rightPanelOuterView;
    std::shared_ptr<BasicBox> rightPanelBox;
    std::shared_ptr<BasicView> rightPanelBoxView;
    std::shared_ptr<BasicView> rightMovableView;
    std::shared_ptr<NSLayoutConstraint> rightMovableTrailingConstraint;
    std::shared_ptr<NSLayoutConstraint> rightMovableWidthConstraint;
  };
  // Once, before anything else: panes, colours and the book's state; restores the
  // saved widths and the margin's state and leaves both sides closed.
  virtual void configure(const std::shared_ptr<BasicSplitViewProtocol>& delegate, const Panes& panes,
                         std::shared_ptr<NSColor> tintColor, std::shared_ptr<NSColor> hoverBackgroundColor,
                         const std::shared_ptr<BookState>& bookState);

  // Entry points
  virtual void setIndexPanel(const std::shared_ptr<ShowPanelViewController>& viewController,
                             const std::string& title, bool open);
  virtual void toggleIndexPanel(bool open, bool animate);
  // None closes the details panel and leaves the margin there.
  virtual void showInDetailsPanel(const std::shared_ptr<NSViewController>& viewController, const std::string& title,
                                  bool animate);
  virtual void showGutter(bool focus);
  virtual void toggleGutterExpanded(const std::shared_ptr<NSObject>& sender);
  virtual void presentInCenterPanel(const std::shared_ptr<NSViewController>& viewController);
  virtual void updateGutterDisclosureButton(const std::shared_ptr<GutterViewController>& gutter,
                                            const std::shared_ptr<DisclosureButton>& button,
                                            const std::shared_ptr<NSLayoutConstraint>& trailingConstraint);
  virtual void setAccessibilityRolesHidden(bool hidden);
  virtual void removePanelViewControllers();
  virtual std::shared_ptr<BasicView> detailsPanelOuterView() const;
  // Keyboard resizing: true when the new widths were applied.
  virtual bool moveDivider(bool leftPanel, bool towardLeft, CGFloat step);
  // Closes the index panel when both panels no longer fit beside the book.
  virtual void fitPanelsToWidth();

  // Widths
  virtual void restorePanelSizes();
  CGFloat indexPanelWidth() const;
  CGFloat detailsPanelWidth() const;
  CGFloat indexPanelMinimumWidth() const;
  CGFloat detailsPanelMinimumWidth() const;
  CGFloat steppedPanelWidth(bool growing, CGFloat step, CGFloat width, CGFloat delta) const;
  std::optional<std::pair<CGFloat, CGFloat>> fittedPanelWidths(CGFloat index, CGFloat details) const;
  // The completion runs exactly once, also when nothing could be applied.
  virtual void changePanelWidths(bool preferDetails, bool animate, Completion completion, CGFloat index,
                                 CGFloat details);
  virtual void closeBothPanels();
  virtual void layoutPanelContents(CGFloat left, CGFloat right);
  // Hands the keyboard focus to the book when it is inside a panel that is closing.
  void moveFocusToBookFrom(const std::shared_ptr<NSView>& closing);
  SplitterSizability sizability(CGFloat width, CGFloat center) const;

  // Divider positions: the first from the left edge, the second as the right pane's width.
  CGFloat leftDividerPosition() const { return currentLeftDividerPosition_; }
  void setLeftDividerPosition(CGFloat position);
  CGFloat rightDividerPosition() const { return currentRightDividerPosition_; }
  void setRightDividerPosition(CGFloat position);

  // The accessibility element of the first (false) or second (true) divider.
  std::shared_ptr<NSAccessibilityElement> accessibilityPanelElements(bool second) const;

  CGFloat dividerThickness() const override;
  std::shared_ptr<NSColor> dividerColor() const override;
  void drawDivider(NSRect in) override;
  void setPosition(CGFloat position, long ofDividerAt) override;

  CGFloat splitViewConstrainMinCoordinate(NSSplitView& splitView, CGFloat proposedMinimumPosition,
                                          long dividerIndex) override;
  CGFloat splitViewConstrainMaxCoordinate(NSSplitView& splitView, CGFloat proposedMaximumPosition,
                                          long dividerIndex) override;
  void splitViewResizeSubviewsWithOldSize(NSSplitView& splitView, NSSize oldSize) override;
  NSRect splitViewEffectiveRect(NSSplitView& splitView, NSRect proposedEffectiveRect, NSRect drawnRect,
                                long dividerIndex) override;
  void splitViewWillResizeSubviews(const Notification& notification) override;
  void splitViewDidResizeSubviews(const Notification& notification) override;

  // State read by the host, the margin and tests.
  bool isRtoL() const { return isRtoL_; }
  bool gutterVisible() const { return gutterVisible_; }
  bool gutterExpanded() const { return gutterExpanded_; }
  bool runningAnimation() const { return runningAnimation_; }
  bool dividersHidden() const { return dividersHidden_; }
  bool mouseOverLeft() const { return mouseOverLeft_; }
  bool mouseOverRight() const { return mouseOverRight_; }
  bool savePanelSizes() const { return savePanelSizes_; }
  CGFloat closedWidth() const { return closedWidth_; }
  CGFloat lastIndexPanelVisibleSize() const { return lastIndexPanelVisibleSize_; }
  CGFloat lastDetailsPanelVisibleSize() const { return lastDetailsPanelVisibleSize_; }
  const std::string& indexPanelTitle() const { return indexPanelTitle_; }
  std::shared_ptr<ShowPanelViewController> indexPanelViewController() const;
  std::shared_ptr<NSViewController> currentDetailsPanelViewController() const;
  std::shared_ptr<NSViewController> currentPresentedViewController() const;
  std::shared_ptr<GutterViewController> gutterVC() const;
  std::shared_ptr<DisclosureButton> gutterDisclosureButton() const { return gutterDisclosureButton_; }
  std::shared_ptr<NSLayoutConstraint> gutterDisclosureTrailingConstraint() const
  {
    return gutterDisclosureTrailingConstraint_;
  }
  std::shared_ptr<BasicSplitViewProtocol> basicSplitViewDelegate() const { return delegate_.lock(); }
  const Panes& panes() const { return panes_; }

protected:
  // Content of the details panel and the margin
  virtual void showDetailsPanel(const std::shared_ptr<NSViewController>& viewController, const std::string& title,
                                bool animate, Completion completion);
  virtual void installDetailsPanelViewController(const std::shared_ptr<NSViewController>& viewController,
                                                 const std::shared_ptr<NSView>& container);
  virtual void setDetailsPanelVisible(bool visible, bool animate, Completion completion);
  virtual void showGutterInDetailsPanel();
  virtual void markIndexPanelClosed();
  virtual void installGutterDisclosureButton();
  virtual void updateGutterDisclosureAccessibility();
  virtual void focusGutterDisclosureButtonSoon();
  virtual void observePanelHover();
  virtual void setSplitterRole(bool second, bool enabled);
  virtual void reapplyDividerPositions();
  virtual void applyPanelWidths(bool animate, Completion completion, CGFloat index, CGFloat details);
  virtual void setPanelWidths(CGFloat left, CGFloat right);
  virtual void updateSplittersState(CGFloat left, CGFloat right);
  virtual bool needsAnimatedChange(CGFloat left, CGFloat right) const;
  virtual void animatePanelWidths(CGFloat left, CGFloat right, Completion completion);

private:
  struct Animation;
  struct DetailsSide;
  DetailsSide detailsSide() const;
  void runPanelAnimation(const Animation& animation, Completion completion);
  void setDetailsPanelView(const std::shared_ptr<NSView>& view);
  void storeGutterExpanded();
  void setDetailsBoxLabel(const std::string& title);
  CGFloat paneWidth(const std::shared_ptr<BasicView>& outer) const;
  void addDividerTrackingArea(const std::shared_ptr<BasicView>& outer, CGFloat x);
  void setMouseOver(bool& flag, bool value);
  void positionDivider(long divider, CGFloat position);
  void updatePanelSides();

  Panes panes_;
  std::weak_ptr<BasicSplitViewProtocol> delegate_;
  std::weak_ptr<BookState> bookState_;
  std::weak_ptr<ShowPanelViewController> indexPanelViewController_;
  std::weak_ptr<NSViewController> currentDetailsPanelViewController_;
  std::weak_ptr<NSViewController> currentPresentedViewController_;
  std::weak_ptr<GutterViewController> gutterVC_;
  std::shared_ptr<NSView> leftPanelView_;
  std::shared_ptr<NSView> rightPanelView_;
  std::shared_ptr<DisclosureButton> gutterDisclosureButton_;
  std::shared_ptr<NSLayoutConstraint> gutterDisclosureTrailingConstraint_;
  std::shared_ptr<NSColor> tintColor_;
  std::shared_ptr<NSColor> hoverBackgroundColor_;
  Cancellables subscriptions_;
  Cancellables gutterDisclosureSubscriptions_;
  std::string indexPanelTitle_;
  CGFloat closedWidth_ = 85;
  CGFloat currentLeftDividerPosition_ = 0;
  CGFloat currentRightDividerPosition_ = 0;
  CGFloat lastIndexPanelVisibleSize_ = defaultPanelWidth;
  CGFloat lastDetailsPanelVisibleSize_ = defaultPanelWidth;
  bool dividersHidden_ = false;
  bool runningAnimation_ = false;
  bool mouseOverLeft_ = false;
  bool mouseOverRight_ = false;
  bool gutterVisible_ = false;
  bool gutterExpanded_ = false;
  bool savePanelSizes_ = false;
  bool isRtoL_ = false;
  // Tell a finished animation or details request whether a later one took over.
  unsigned animationGeneration_ = 0;
  unsigned detailsRequests_ = 0;
  bool lastChangeFitted_ = true;
};
