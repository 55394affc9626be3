#pragma once

#include "platform/appkit/graphics/AppKitTypes.h"
#include "platform/foundation/NSObject.h"

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

class NSWindow;
namespace detail {
class TabFrame;
}

// The windows shown as tabs of one frame, in tab order, and the one selected. Made by
// the windows themselves: each window that allows tabbing starts in a group of one.
//
// Rules: ordering a tab front selects it; only the selected tab can be key or main,
// and its title is the frame's. Closing or ordering out a tab removes it: when it was
// selected, the tab to its right is selected, or the one to its left when it was the
// last. The tab bar shows while the group holds two or more windows (or when asked
// for); the frame closes with its last window. Every tab has the group's frame.
class NSWindowTabGroup : public NSObject {
public:
  explicit NSWindowTabGroup(NSWindow& first);
  ~NSWindowTabGroup() override;

  // The tabbing identifier of its first window.
  std::string identifier() const;
  std::vector<std::shared_ptr<NSWindow>> windows() const;
  std::shared_ptr<NSWindow> selectedWindow() const;
  // Selects the tab and orders the group front.
  void setSelectedWindow(const std::shared_ptr<NSWindow>& window);
  bool isTabBarVisible() const;

  // The window leaves its own group; an index past the end appends.
  void addWindow(const std::shared_ptr<NSWindow>& window);
  void insertWindow(const std::shared_ptr<NSWindow>& window, std::size_t index);
  // The window goes back to a frame of its own, off screen.
  void removeWindow(const std::shared_ptr<NSWindow>& window);

  // The tab bar's drag: the window's tab moves to the index (of the order without it).
  void moveTab(NSWindow& window, std::size_t index);

  // The host frame while the tab bar shows; none otherwise.
  detail::TabFrame* frame() const { return frame_.get(); }

private:
  friend class NSWindow;

  bool isShown() const;
  std::size_t indexOf(const NSWindow& window) const;
  void insert(NSWindow& window, std::size_t index);
  // Takes the window out; its next group is made when it asks for one.
  void remove(NSWindow& window);
  void select(NSWindow& window);
  void showAll();
  void applyContentRect(NSRect rect, bool fromHost);
  // Makes or dismantles the host frame to match the tab count, and refreshes the bar.
  void updateFrame();
  void forget(NSWindow& window);

  std::vector<NSWindow*> windows_;
  NSWindow* selected_ = nullptr;
  bool tabBarShownByUser_ = false;
  std::unique_ptr<detail::TabFrame> frame_;
};
