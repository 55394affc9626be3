#pragma once

#include "core/mac/controllers/Reader/Book/BasicSplitView.h"
#include "platform/appkit/views/NSViewController.h"
#include "platform/appkit/views/weak.h"
#include "platform/reactive/AnyCancellable.h"
#include "platform/reactive/Published.h"

#include <memory>
#include <optional>

class BasicBox;
class BasicView;
class BookPanelsCoordinator;
class BookState;
class NSColor;
class NSLayoutConstraint;
class ViewerBookViewController;

// Holds the reader's split view: owns the panels as children, reads and (at most once
// every 5 seconds per side) writes the panel widths of the book's state, tells the
// viewer when an animated resize of the book begins and ends, and republishes the
// split view's sizability and panel visibility. Scene "SplitviewViewController" of the
// "Book" storyboard.
class SplitviewViewController : public NSViewController, public BasicSplitViewProtocol {
public:
  explicit SplitviewViewController(const NSCoder& coder);
  ~SplitviewViewController() override;

  void loadView() override;
  void viewWillLayout() override;

  virtual void configure(const std::shared_ptr<BookPanelsCoordinator>& coordinator,
                         const std::shared_ptr<ViewerBookViewController>& viewer,
                         const std::shared_ptr<BookState>& bookState, std::shared_ptr<NSColor> tintColor,
                         std::shared_ptr<NSColor> hoverBackgroundColor, CGFloat width, CGFloat height);
  virtual void bindSplitView();
  virtual bool isGutterExpanded() const;

  CGFloat tocWidth() override;
  CGFloat panelWidth() override;
  void removeChildPanel(const std::shared_ptr<NSViewController>& viewController) override;
  void addChildPanel(const std::shared_ptr<NSViewController>& viewController) override;
  void beginAnimatedResize() override;
  void endAnimatedResizeSoon() override;
  void focusBook() override;

  Published<BasicSplitView::Sizabilities> splittersState{
      {BasicSplitView::SplitterSizability::none, BasicSplitView::SplitterSizability::none}};
  Published<std::optional<bool>> indexPanelVisible;
  Published<std::optional<bool>> detailsPanelVisible;

  std::shared_ptr<BasicSplitView> splitView() const { return splitView_.get(); }
  std::shared_ptr<BasicView> viewForBook() const { return panes_.centerPanel; }
  std::shared_ptr<BookPanelsCoordinator> bookPanelsCoordinator() const { return bookPanelsCoordinator_.lock(); }

  // Seconds between two stores of one side's width.
  static constexpr double widthStoreInterval = 5;
  // How long after an animated resize the viewer hears that it has ended.
  static constexpr double endAnimatedResizeDelay = 1.5;

private:
  weak<BasicSplitView> splitView_;
  std::shared_ptr<BasicView> splitViewTopView_;
  // The panes as the storyboard connects them; the split view holds them too.
  BasicSplitView::Panes panes_;
  std::weak_ptr<BookPanelsCoordinator> bookPanelsCoordinator_;
  std::weak_ptr<ViewerBookViewController> lexivaneBookVC_;
  std::weak_ptr<BookState> bookState_;
  Cancellables subscriptions_;
};
