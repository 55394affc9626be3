#include "platform/appkit/views/NSWindowTabGroup.h"

#include "platform/appkit/graphics/NSPlatformSettings.h"
#include "platform/appkit/graphics/detail/Geometry.h"
#include "platform/appkit/views/NSWindow.h"
#include "platform/appkit/views/detail/TabFrame.h"
#include "platform/appkit/views/detail/WindowImpl.h"
#include "platform/foundation/MainThread.h"
#include "platform/foundation/TestHooks.h"

#include <algorithm>
#include <optional>

namespace {

std::shared_ptr<NSWindow> owned(NSWindow* window)
{
  return window ? std::static_pointer_cast<NSWindow>(window->weak_from_this().lock()) : nullptr;
}

} // namespace

NSWindowTabGroup::NSWindowTabGroup(NSWindow& first) : selected_(&first) { windows_.push_back(&first); }

NSWindowTabGroup::~NSWindowTabGroup()
{
  // The hosts belong to their windows; the frame must not delete them.
  if (frame_)
    for (NSWindow* window : windows_)
      frame_->release(window->host());
  detail::TabFrame::dispose(std::move(frame_));
}

std::string NSWindowTabGroup::identifier() const
{
  return windows_.empty() ? std::string() : windows_.front()->tabbingIdentifier();
}

std::vector<std::shared_ptr<NSWindow>> NSWindowTabGroup::windows() const
{
  std::vector<std::shared_ptr<NSWindow>> result;
  for (NSWindow* window : windows_)
    if (auto shared = owned(window))
      result.push_back(shared);
  return result;
}

std::shared_ptr<NSWindow> NSWindowTabGroup::selectedWindow() const { return owned(selected_); }

void NSWindowTabGroup::setSelectedWindow(const std::shared_ptr<NSWindow>& window)
{
  assertMainThread("NSWindowTabGroup.selectedWindow");
  if (window && indexOf(*window) < windows_.size())
    window->orderFront(window);
}

bool NSWindowTabGroup::isTabBarVisible() const { return windows_.size() >= 2 || tabBarShownByUser_; }

void NSWindowTabGroup::addWindow(const std::shared_ptr<NSWindow>& window)
{
  insertWindow(window, windows_.size());
}

void NSWindowTabGroup::insertWindow(const std::shared_ptr<NSWindow>& window, std::size_t index)
{
  assertMainThread("NSWindowTabGroup.insertWindow");
  if (window && window->canHoldTabs())
    insert(*window, index);
}

void NSWindowTabGroup::removeWindow(const std::shared_ptr<NSWindow>& window)
{
  assertMainThread("NSWindowTabGroup.removeWindow");
  if (window && indexOf(*window) < windows_.size())
    window->orderOut(window);
}

bool NSWindowTabGroup::isShown() const
{
  return std::any_of(windows_.begin(), windows_.end(), [](NSWindow* window) { return window->impl_->visible; });
}

std::size_t NSWindowTabGroup::indexOf(const NSWindow& window) const
{
  return std::size_t(std::find(windows_.begin(), windows_.end(), &window) - windows_.begin());
}

void NSWindowTabGroup::moveTab(NSWindow& window, std::size_t index)
{
  const std::size_t at = indexOf(window);
  if (at >= windows_.size())
    return;
  windows_.erase(windows_.begin() + long(at));
  windows_.insert(windows_.begin() + long(std::min(index, windows_.size())), &window);
  if (frame_)
    frame_->bar().update();
}

void NSWindowTabGroup::insert(NSWindow& window, std::size_t index)
{
  auto keep = std::static_pointer_cast<NSWindowTabGroup>(shared_from_this());
  if (indexOf(window) < windows_.size()) {
    // Already a tab here: only its place changes.
    const std::size_t at = indexOf(window);
    moveTab(window, at < index ? index - 1 : index);
    return;
  }
  // The window leaves its old group (which picks its next selected tab) first.
  const bool wasKey = window.isKeyWindow();
  const bool wasMain = window.isMainWindow();
  if (window.impl_->tabGroup)
    window.impl_->tabGroup->remove(window);
  window.impl_->tabGroup = keep;
  windows_.insert(windows_.begin() + long(std::min(index, windows_.size())), &window);
  if (!selected_) {
    // A group whose windows all left starts again with this one.
    selected_ = &window;
    updateFrame();
    return;
  }

  // It takes the group's frame, its decorations first, so that the move it hears of
  // tells the group's frame.
  window.impl_->decorations = selected_->impl_->decorations;
  window.impl_->decorationsKnown = selected_->impl_->decorationsKnown;
  window.applyOwnContentRect(selected_->impl_->contentRect, true, true);
  updateFrame();
  if (isShown()) {
    window.showAsTab();
    window.setChildrenShown(false);
  } else if (window.impl_->visible) {
    window.hide();
  }
  // Only the selected tab can hold key or main status.
  if (wasKey || wasMain) {
    if (window.isKeyWindow())
      window.resignKey();
    if (window.isMainWindow())
      window.resignMain();
    if (wasKey)
      selected_->makeKeyWindow();
    else
      selected_->makeMain();
  }
}

void NSWindowTabGroup::remove(NSWindow& window)
{
  const std::size_t at = indexOf(window);
  if (at >= windows_.size())
    return;
  auto keep = std::static_pointer_cast<NSWindowTabGroup>(shared_from_this());
  windows_.erase(windows_.begin() + long(at));
  if (frame_)
    frame_->release(window.host());
  if (selected_ == &window) {
    selected_ = windows_.empty() ? nullptr : windows_[std::min(at, windows_.size() - 1)];
    if (selected_) {
      // The next tab takes the window's place in front of the others.
      NSWindow::takeOrderPlace(window, *selected_);
      if (selected_->impl_->visible)
        selected_->setChildrenShown(true);
    }
  }
  if (windows_.size() <= 1)
    tabBarShownByUser_ = false;
  window.impl_->tabGroup.reset();
  updateFrame();
}

void NSWindowTabGroup::forget(NSWindow& window)
{
  const std::size_t at = indexOf(window);
  if (at >= windows_.size())
    return;
  windows_.erase(windows_.begin() + long(at));
  if (frame_)
    frame_->release(window.host());
  if (selected_ == &window)
    selected_ = windows_.empty() ? nullptr : windows_[std::min(at, windows_.size() - 1)];
  if (windows_.size() <= 1)
    tabBarShownByUser_ = false;
  updateFrame();
}

void NSWindowTabGroup::select(NSWindow& window)
{
  if (selected_ == &window || indexOf(window) >= windows_.size())
    return;
  NSWindow* old = selected_;
  selected_ = &window;
  NSWindow::takeOrderPlace(*old, window);
  if (isShown()) {
    old->setChildrenShown(false);
    window.setChildrenShown(true);
  }
  if (frame_)
    frame_->showSelected();
  // Key and main move with the selection.
  const bool oldKey = old->isKeyWindow();
  const bool oldMain = old->isMainWindow();
  if (oldKey) {
    window.makeKeyWindow();
    old->resignKey();
  }
  if (oldMain && !window.isMainWindow()) {
    window.makeMain();
    old->resignMain();
  }
}

void NSWindowTabGroup::showAll()
{
  auto keep = std::static_pointer_cast<NSWindowTabGroup>(shared_from_this());
  const auto members = windows_;
  for (NSWindow* window : members)
    window->showAsTab();
  if (selected_)
    selected_->setChildrenShown(true);
  if (frame_ && runContext() == RunContext::live) {
    frame_->show();
    frame_->raise();
  }
}

void NSWindowTabGroup::applyContentRect(NSRect rect, bool fromHost)
{
  const auto members = windows_;
  for (NSWindow* window : members)
    window->applyOwnContentRect(rect, true, window == selected_);
  if (!fromHost && frame_)
    frame_->setContentGeometry(detail::Geometry::pixelRect(
        detail::Geometry::qtScreenRect(rect, NSPlatformSettings::shared().primaryScreenHeight())));
}

void NSWindowTabGroup::updateFrame()
{
  const bool wanted = !windows_.empty() && (windows_.size() >= 2 || tabBarShownByUser_);
  if (wanted) {
    if (!frame_) {
      // The tab bar takes its room from the content: the frame stays where it was.
      const NSRect outer = selected_->frame();
      frame_ = std::make_unique<detail::TabFrame>(*this);
      frame_->refreshMenuBar(); // its bar counts among the decorations
      const NSRect content = selected_->contentRect(outer);
      for (NSWindow* window : windows_)
        window->applyOwnContentRect(content, true, window == selected_);
      frame_->setContentGeometry(detail::Geometry::pixelRect(
          detail::Geometry::qtScreenRect(content, NSPlatformSettings::shared().primaryScreenHeight())));
    }
    for (NSWindow* window : windows_)
      frame_->embed(window->host());
    frame_->showSelected();
    if (isShown() && runContext() == RunContext::live) {
      frame_->show();
      frame_->raise();
    }
    return;
  }
  if (!frame_)
    return;
  // Back to an ordinary frame: the last window's host stands alone again, in the same
  // frame, its content taking back the tab bar's room.
  const std::optional<NSRect> outer = windows_.size() == 1 ? std::optional(windows_.front()->frame()) : std::nullopt;
  for (NSWindow* window : windows_)
    frame_->release(window->host());
  detail::TabFrame::dispose(std::move(frame_));
  if (outer) {
    NSWindow* last = windows_.front();
    last->applyOwnContentRect(last->contentRect(*outer), true, true);
    last->standAlone();
  }
}
