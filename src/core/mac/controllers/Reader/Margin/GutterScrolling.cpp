// The margin's scrolling: mapping y between page content and margin through the page
// separators, keeping both scroll positions in step and scrolling cards into view.
#include "core/mac/controllers/Reader/Margin/GutterViewController.h"

#include "core/mac/ui/views/FlippedBasicView.h"
#include "platform/appkit/controls/NSClipView.h"
#include "platform/appkit/controls/NSScrollView.h"
#include "platform/foundation/DispatchQueue.h"
#include "platform/lexivane/viewer/JQContentPointOfInterestSet.h"

#include <cmath>

namespace {

// A page of no height cannot be scaled through; such a page maps y unchanged.
bool scalable(const GutterViewController::PageSeparator& separator)
{
  return separator.poi.height != 0 && separator.gutterHeight != 0 && std::isfinite(separator.poi.height) &&
         std::isfinite(separator.gutterHeight);
}

} // namespace

bool GutterViewController::isVisibleInGutter(const std::shared_ptr<NSView>& view)
{
  const NSRect visible = scrollView()->documentVisibleRect();
  const NSRect frame = view->frame();
  return frame.minY() < visible.maxY() && frame.maxY() > visible.minY();
}

void GutterViewController::setNativeContentHeight(CGFloat height)
{
  if (height == nativeContentHeight_ && !std::isnan(height) && !std::isnan(nativeContentHeight_))
    return;
  nativeContentHeight_ = height;
  setGutterHeight(height);
  layoutPages(std::nullopt);
}

void GutterViewController::scrollGutter(CGFloat toY)
{
  ignoreScroll_ = true;
  const auto scroll = scrollView();
  scroll->contentView()->scrollTo({0, toY});
  scroll->reflectScrolledClipView(*scroll->contentView());
  ignoreScroll_ = false;
}

void GutterViewController::setGutterHeight(CGFloat height)
{
  const NSRect content = scrollView()->contentView()->frame();
  ignoreScroll_ = true;
  const CGFloat rounded = std::isfinite(height) ? std::round(height) : 0;
  gutter()->setFrame({content.minX(), content.minY(), content.width(), std::max(rounded, content.height())});
  ignoreScroll_ = false;
  if (savedContentScroll_)
    scrollGutter(gutterY(*savedContentScroll_));
}

void GutterViewController::addScrollObservers()
{
  removeScrollObservers();
  const auto scroll = scrollView();
  const auto weak = weakSelf();
  liveScrollObserver_ = NotificationCenter::defaultCenter().addObserver(
      std::string(NSScrollView::didLiveScrollNotification), scroll, [weak](const Notification&) {
        if (const auto self = weak.lock()) {
          ++self->readerScrolls_;
          self->announceVisibleButtons();
        }
      });
  boundsChangedObserver_ = NotificationCenter::defaultCenter().addObserver(
      std::string(NSView::boundsDidChangeNotification), scroll->contentView(), [weak](const Notification&) {
        if (const auto self = weak.lock())
          self->gutterBoundsChanged();
      });
  scroll->contentView()->setPostsBoundsChangedNotifications(true);
}

void GutterViewController::gutterBoundsChanged()
{
  if (ignoreScroll_ || !gutterConnection_)
    return;
  const CGFloat y = contentY(scrollView()->contentView()->bounds().minY());
  savedContentScroll_ = y;
  askingPage_ = true;
  gutterConnection_->setScrollPos(y);
  askingPage_ = false;
  releaseHeldBackCard();
}

// The page reports where it stands once it moved: after a new layout (with its height
// or its points, in the same turn), in answer to the margin, or on its own, as the
// reader scrolled it or went elsewhere.
void GutterViewController::pageReportedScroll(CGFloat toContentY)
{
  if (!askingPage_ && !pageLaidOut_)
    ++readerScrolls_;
  pageLaidOut_ = false;
  pageScrolled(toContentY);
}

void GutterViewController::pageReportedLayout()
{
  if (pageLaidOut_)
    return;
  pageLaidOut_ = true;
  // A layout's report comes in one turn; a scroll on a later turn is another move.
  const auto weak = weakSelf();
  DispatchQueue::main().async([weak] {
    if (const auto self = weak.lock())
      self->pageLaidOut_ = false;
  });
}

void GutterViewController::removeScrollObservers()
{
  if (liveScrollObserver_)
    NotificationCenter::defaultCenter().removeObserver(*liveScrollObserver_);
  if (boundsChangedObserver_)
    NotificationCenter::defaultCenter().removeObserver(*boundsChangedObserver_);
}

void GutterViewController::scrollRectVisible(NSRect rect)
{
  const NSRect visible = scrollView()->documentVisibleRect();
  if (rect.minY() >= visible.minY() && visible.maxY() >= rect.maxY())
    return;
  const auto clip = clipView();
  if (rect.minY() < visible.minY() || rect.height() > visible.height())
    clip->scrollTo({0, rect.minY() - 10});
  else
    clip->scrollTo({0, rect.maxY() - visible.height() + 10});
  scrollView()->reflectScrolledClipView(*clip);
}

std::optional<GutterViewController::PageSeparator> GutterViewController::pageSeparatorAtGutterY(CGFloat y) const
{
  for (const auto& [page, separator] : pageSeparators_)
    if (separator.gutterTop + separator.gutterHeight > y)
      return separator;
  return std::nullopt;
}

std::optional<GutterViewController::PageSeparator> GutterViewController::pageSeparatorAtContentY(CGFloat y) const
{
  for (const auto& [page, separator] : pageSeparators_)
    if (separator.poi.yLocation + separator.poi.height > y)
      return separator;
  return std::nullopt;
}

CGFloat GutterViewController::gutterY(CGFloat fromContentY) const
{
  if (hasOnlyTwoBottomPages())
    return fromContentY;
  const auto separator = pageSeparatorAtContentY(fromContentY);
  if (!separator || separator->poi.bottomPage || !scalable(*separator))
    return fromContentY;
  return (fromContentY - separator->poi.yLocation) / separator->poi.height * separator->gutterHeight +
         separator->gutterTop;
}

CGFloat GutterViewController::contentY(CGFloat fromGutterY) const
{
  if (hasOnlyTwoBottomPages())
    return fromGutterY;
  const auto separator = pageSeparatorAtGutterY(fromGutterY);
  if (!separator || separator->poi.bottomPage || !scalable(*separator))
    return fromGutterY;
  return (fromGutterY - separator->gutterTop) / separator->gutterHeight * separator->poi.height +
         separator->poi.yLocation;
}
