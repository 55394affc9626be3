#pragma once

#include "platform/appkit/graphics/AppKitTypes.h"
#include "platform/appkit/views/NSResponder.h"

#include <any>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class Bundle;
class NSStoryboard;
class NSView;
enum class NSRectEdge : unsigned;
enum class NSPopoverBehavior : long;
namespace detail {
class AppearanceTransition;
struct Presentation;
}

// Owns a view tree and answers for it: loads the view on first use, holds child
// controllers, hears when its view appears in or leaves a window on screen and when
// a layout pass lays it out. Once its view is loaded it follows the view in the
// responder chain.
class NSViewController : public NSResponder {
public:
  // The nib-name path; nib and bundle are accepted and ignored (scenes are code).
  NSViewController() = default;
  NSViewController(std::optional<std::string> nibName, const Bundle* bundle);
  // The path scene factories take.
  explicit NSViewController(const NSCoder& coder);
  ~NSViewController() override;

  // Loads the view when it is not loaded yet: loadView(), then viewDidLoad().
  std::shared_ptr<NSView> view();
  void setView(const std::shared_ptr<NSView>& view);
  bool isViewLoaded() const { return view_ != nullptr; }
  void loadViewIfNeeded() { view(); }
  // Builds the view; a scene builds its tree here and sets its outlets. The default
  // makes an empty view.
  virtual void loadView();
  virtual void viewDidLoad() {}
  // Drops the view and loads it again (loadView(), viewDidLoad()), so that a showing
  // can start from a fresh view. A loaded view in a window is replaced in place.
  void reloadView();

  // Appearance: sent when the view enters or leaves a window on screen, or its window
  // is ordered in or out; a parent hears them before its children.
  virtual void viewWillAppear() {}
  virtual void viewDidAppear() {}
  virtual void viewWillDisappear() {}
  virtual void viewDidDisappear() {}
  // Around each layout pass that lays the view out. Code may call them too.
  virtual void viewWillLayout() {}
  virtual void viewDidLayout() {}

  const std::optional<std::string>& title() const { return title_; }
  void setTitle(std::optional<std::string> title) { title_ = std::move(title); }
  const std::any& representedObject() const { return representedObject_; }
  void setRepresentedObject(std::any object) { representedObject_ = std::move(object); }

  // Children in order; a child has one parent, and adding it elsewhere moves it.
  const std::vector<std::shared_ptr<NSViewController>>& children() const { return children_; }
  const std::vector<std::shared_ptr<NSViewController>>& childViewControllers() const { return children_; }
  void addChild(const std::shared_ptr<NSViewController>& child);
  void insertChild(const std::shared_ptr<NSViewController>& child, std::size_t at);
  void removeFromParent();
  std::shared_ptr<NSViewController> parent() const { return parent_.lock(); }

  // The storyboard whose scene made this controller; none for controllers made in code.
  std::shared_ptr<NSStoryboard> storyboard() const { return storyboard_; }
  void setStoryboard(std::shared_ptr<NSStoryboard> storyboard) { storyboard_ = std::move(storyboard); }

  // Presentation. The presenter holds what it presents until the presentation ends.
  // A sheet is a window-modal, non-blocking window attached under the top edge of
  // the presenter's window (on the sheet already there, if any); that window's input
  // waits until the sheet ends.
  void presentAsSheet(const std::shared_ptr<NSViewController>& viewController);
  // In a popover pointing at the rectangle of the view; a popover the user closes
  // ends the presentation too.
  void present(const std::shared_ptr<NSViewController>& viewController, NSRect asPopoverRelativeTo,
               const std::shared_ptr<NSView>& of, NSRectEdge preferredEdge, NSPopoverBehavior behavior);
  // Ends the presentation of the given controller, whichever controller is asked.
  void dismiss(const std::shared_ptr<NSViewController>& viewController);
  std::shared_ptr<NSViewController> presentingViewController() const { return presenting_.lock(); }
  const std::vector<std::shared_ptr<NSViewController>>& presentedViewControllers() const { return presented_; }

  // An explicit next responder, else what follows the view.
  std::shared_ptr<NSResponder> nextResponder() const override;
  void setNextResponder(const std::shared_ptr<NSResponder>& responder) override;

private:
  void release(NSView& view);
  friend class NSView;
  friend class detail::AppearanceTransition;

  // The window's appearance passes call these; each sends only on a change.
  void sendWillAppear();
  void sendDidAppear();
  void sendWillDisappear();
  void sendDidDisappear();
  // The controllers whose views lie in the subtree, parents before their children.
  static std::vector<std::shared_ptr<NSViewController>> controllersIn(const NSView& root);
  // Whether the controller may be presented now; says why not in the log.
  bool canPresent(const std::shared_ptr<NSViewController>& viewController, const char* how) const;
  void beginPresentation(const std::shared_ptr<NSViewController>& viewController,
                         std::shared_ptr<detail::Presentation> presentation);
  // Forgets the presentation on both sides and hands it back; none when the
  // controller is not presented.
  static std::shared_ptr<detail::Presentation> endPresentation(NSViewController& presented);

  std::shared_ptr<NSView> view_;
  std::optional<std::string> title_;
  std::any representedObject_;
  std::vector<std::shared_ptr<NSViewController>> children_;
  std::weak_ptr<NSViewController> parent_;
  std::shared_ptr<NSStoryboard> storyboard_;
  std::weak_ptr<NSResponder> explicitNextResponder_;
  enum class Phase { gone, appearing, shown, disappearing } phase_ = Phase::gone;
  std::weak_ptr<NSViewController> presenting_;
  // What this controller presents, and how (the same order): the presenter owns the
  // sheets and popovers, which own the presented controllers in turn.
  std::vector<std::shared_ptr<NSViewController>> presented_;
  std::vector<std::shared_ptr<detail::Presentation>> presentations_;

};
