#include "platform/appkit/views/NSStackView.h"

#include "platform/foundation/MainThread.h"

#include <algorithm>

namespace {
using A = NSLayoutAttribute;
using R = NSLayoutRelation;

// Centre-gravity views give way to the stack's own hugging and to everything else.
constexpr NSLayoutPriority centringPriority = NSLayoutPriorityDefaultLow - 1;
} // namespace

NSStackView::NSStackView(NSRect frame) : NSView(frame) {}

NSStackView::NSStackView(const NSCoder& coder) : NSView(coder) {}

NSStackView::~NSStackView() = default;

void NSStackView::arrangementChanged()
{
  stale_ = true;
  setNeedsUpdateConstraints(true);
  setNeedsLayout(true);
}

void NSStackView::setOrientation(NSUserInterfaceLayoutOrientation orientation)
{
  if (orientation == orientation_)
    return;
  orientation_ = orientation;
  // The platform's defaults follow the orientation: centred across.
  alignment_ = orientation == NSUserInterfaceLayoutOrientation::vertical ? A::centerX : A::centerY;
  arrangementChanged();
}

void NSStackView::setAlignment(NSLayoutAttribute alignment)
{
  alignment_ = alignment;
  arrangementChanged();
}

void NSStackView::setDistribution(NSStackViewDistribution distribution)
{
  distribution_ = distribution;
  arrangementChanged();
}

void NSStackView::setSpacing(CGFloat spacing)
{
  spacing_ = spacing;
  arrangementChanged();
}

void NSStackView::setEdgeInsets(NSEdgeInsets insets)
{
  edgeInsets_ = insets;
  arrangementChanged();
}

void NSStackView::setDetachesHiddenViews(bool detaches)
{
  detachesHiddenViews_ = detaches;
  arrangementChanged();
}

NSLayoutPriority NSStackView::huggingPriority(NSLayoutConstraintOrientation orientation) const
{
  return hugging_[int(orientation)];
}

void NSStackView::setHuggingPriority(NSLayoutPriority priority, NSLayoutConstraintOrientation orientation)
{
  hugging_[int(orientation)] = priority;
  arrangementChanged();
}

// Views

void NSStackView::take(const std::shared_ptr<NSView>& view)
{
  std::erase_if(entries_, [&](const Entry& entry) { return entry.view == view; });
  view->setTranslatesAutoresizingMaskIntoConstraints(false);
  if (view->superview().get() != this)
    addSubview(view);
}

void NSStackView::addView(const std::shared_ptr<NSView>& view, NSStackViewGravity gravity)
{
  insertView(view, views(gravity).size(), gravity);
}

void NSStackView::insertView(const std::shared_ptr<NSView>& view, std::size_t index, NSStackViewGravity gravity)
{
  assertMainThread("NSStackView::insertView");
  if (!view)
    return;
  take(view);
  // After the views of lower gravities and `index` views into its own.
  auto at = entries_.begin();
  while (at != entries_.end() && rank(at->gravity) < rank(gravity))
    ++at;
  for (std::size_t i = 0; i < index && at != entries_.end() && at->gravity == gravity; ++i)
    ++at;
  entries_.insert(at, {view, gravity});
  arrangementChanged();
}

void NSStackView::removeView(const std::shared_ptr<NSView>& view)
{
  removeArrangedSubview(view);
  if (view && view->superview().get() == this)
    view->removeFromSuperview();
}

std::vector<std::shared_ptr<NSView>> NSStackView::views() const
{
  std::vector<std::shared_ptr<NSView>> result;
  for (const auto& entry : entries_)
    result.push_back(entry.view);
  return result;
}

std::vector<std::shared_ptr<NSView>> NSStackView::views(NSStackViewGravity gravity) const
{
  std::vector<std::shared_ptr<NSView>> result;
  for (const auto& entry : entries_)
    if (rank(entry.gravity) == rank(gravity))
      result.push_back(entry.view);
  return result;
}

void NSStackView::setViews(const std::vector<std::shared_ptr<NSView>>& views, NSStackViewGravity gravity)
{
  for (const auto& old : this->views(gravity))
    if (std::find(views.begin(), views.end(), old) == views.end())
      removeView(old);
  for (const auto& view : views)
    addView(view, gravity);
}

void NSStackView::addArrangedSubview(const std::shared_ptr<NSView>& view)
{
  // At the end of the arrangement: in the last area that holds views.
  addView(view, entries_.empty() ? NSStackViewGravity::leading : entries_.back().gravity);
}

void NSStackView::insertArrangedSubview(const std::shared_ptr<NSView>& view, std::size_t index)
{
  if (!view)
    return;
  std::erase_if(entries_, [&](const Entry& entry) { return entry.view == view; });
  index = std::min(index, entries_.size());
  const NSStackViewGravity gravity =
      entries_.empty() ? NSStackViewGravity::leading
                       : entries_[index < entries_.size() ? index : entries_.size() - 1].gravity;
  take(view);
  entries_.insert(entries_.begin() + long(index), {view, gravity});
  arrangementChanged();
}

void NSStackView::removeArrangedSubview(const std::shared_ptr<NSView>& view)
{
  const auto before = entries_.size();
  std::erase_if(entries_, [&](const Entry& entry) { return entry.view == view; });
  customSpacing_.erase(view.get());
  if (entries_.size() != before)
    arrangementChanged();
}

void NSStackView::setCustomSpacing(CGFloat spacing, const std::shared_ptr<NSView>& afterView)
{
  if (!afterView)
    return;
  if (spacing == useDefaultSpacing)
    customSpacing_.erase(afterView.get());
  else
    customSpacing_[afterView.get()] = spacing;
  arrangementChanged();
}

CGFloat NSStackView::customSpacing(const std::shared_ptr<NSView>& afterView) const
{
  auto found = customSpacing_.find(afterView.get());
  return found == customSpacing_.end() ? useDefaultSpacing : found->second;
}

void NSStackView::willRemoveSubview(NSView* subview)
{
  // A view leaving the stack by removeFromSuperview leaves the arrangement too.
  const auto before = entries_.size();
  std::erase_if(entries_, [&](const Entry& entry) { return entry.view.get() == subview; });
  if (entries_.size() != before) {
    customSpacing_.erase(subview);
    arrangementChanged();
  }
}

// Constraints

void NSStackView::updateConstraints()
{
  std::vector<const NSView*> shown;
  for (const auto& entry : entries_)
    if (!(detachesHiddenViews_ && entry.view->isHidden()))
      shown.push_back(entry.view.get());
  if (!stale_ && shown == shownBefore_)
    return;
  shownBefore_ = shown;
  rebuildConstraints();
}

void NSStackView::rebuildConstraints()
{
  stale_ = false;
  NSLayoutConstraint::deactivate(generated_);
  generated_.clear();
  auto self = std::static_pointer_cast<NSView>(shared_from_this());
  const bool vertical = orientation_ == NSUserInterfaceLayoutOrientation::vertical;
  const bool rightToLeft = userInterfaceLayoutDirection() == NSUserInterfaceLayoutDirection::rightToLeft;
  const A start = vertical ? A::top : A::leading, end = vertical ? A::bottom : A::trailing;
  const A middle = vertical ? A::centerY : A::centerX;
  const A crossStart = vertical ? A::leading : A::top, crossEnd = vertical ? A::trailing : A::bottom;
  const A crossMiddle = vertical ? A::centerX : A::centerY;
  const CGFloat left = rightToLeft ? edgeInsets_.right : edgeInsets_.left;
  const CGFloat right = rightToLeft ? edgeInsets_.left : edgeInsets_.right;
  const CGFloat startInset = vertical ? edgeInsets_.top : left, endInset = vertical ? edgeInsets_.bottom : right;
  const CGFloat crossStartInset = vertical ? left : edgeInsets_.top;
  const CGFloat crossEndInset = vertical ? right : edgeInsets_.bottom;
  const NSLayoutPriority along = hugging_[vertical ? 1 : 0], across = hugging_[vertical ? 0 : 1];

  auto add = [&](const std::shared_ptr<NSView>& a, A aAttribute, R relation, const std::shared_ptr<NSView>& b,
                 A bAttribute, CGFloat constant, NSLayoutPriority priority = NSLayoutPriorityRequired) {
    auto c = std::make_shared<NSLayoutConstraint>(a, aAttribute, relation, b, bAttribute, 1, constant);
    c->setPriority(priority);
    c->setIdentifier("NSStackView");
    generated_.push_back(c);
  };
  auto gap = [&](const std::shared_ptr<NSView>& after) {
    auto found = customSpacing_.find(after.get());
    return found == customSpacing_.end() ? spacing_ : found->second;
  };

  std::vector<std::shared_ptr<NSView>> areas[3];
  for (const auto& entry : entries_)
    if (!(detachesHiddenViews_ && entry.view->isHidden()))
      areas[rank(entry.gravity) - 1].push_back(entry.view);
  if (distribution_ == NSStackViewDistribution::fill) {
    for (int i : {1, 2}) {
      areas[0].insert(areas[0].end(), areas[i].begin(), areas[i].end());
      areas[i].clear();
    }
  }

  // Along the stack: each area a chain of views.
  for (const auto& area : areas)
    for (std::size_t i = 1; i < area.size(); ++i)
      add(area[i], start, R::equal, area[i - 1], end, gap(area[i - 1]));
  const auto& first = areas[0];
  const auto& centre = areas[1];
  const auto& last = areas[2];
  if (!first.empty())
    add(first.front(), start, R::equal, self, start, startInset);
  if (!last.empty())
    add(self, end, R::equal, last.back(), end, endInset);
  if (distribution_ == NSStackViewDistribution::fill) {
    if (!first.empty())
      add(self, end, R::equal, first.back(), end, endInset);
  } else {
    // Between areas and to the open end: never closer than the gap, and as close as
    // the stack's hugging asks.
    std::shared_ptr<NSView> before = first.empty() ? nullptr : first.back(); // none: the start edge
    auto follow = [&](const std::shared_ptr<NSView>& next) {
      const CGFloat space = before ? gap(before) : startInset;
      const auto& anchor = before ? before : self;
      const A anchorEdge = before ? end : start;
      add(next, start, R::greaterThanOrEqual, anchor, anchorEdge, space);
      add(next, start, R::equal, anchor, anchorEdge, space, along);
    };
    if (!centre.empty()) {
      follow(centre.front());
      if (centre.size() % 2)
        add(centre[centre.size() / 2], middle, R::equal, self, middle, 0, centringPriority);
      else
        add(centre[centre.size() / 2 - 1], end, R::equal, self, middle, -gap(centre[centre.size() / 2 - 1]) / 2,
            centringPriority);
      before = centre.back();
    }
    if (!last.empty()) {
      follow(last.front());
    } else if (before) {
      add(self, end, R::greaterThanOrEqual, before, end, endInset);
      add(self, end, R::equal, before, end, endInset, along);
    }
  }
  if (first.empty() && centre.empty() && last.empty()) {
    // Nothing shown: only the insets.
    add(self, vertical ? A::height : A::width, R::equal, nullptr, A::notAnAttribute, startInset + endInset, along);
  }

  // Across the stack: each view aligned, and the stack hugging the widest.
  enum class Align { start, end, centre, fill, none };
  Align align = Align::none;
  if (alignment_ == crossStart || alignment_ == (vertical ? A::left : A::top))
    align = Align::start;
  else if (alignment_ == crossEnd || alignment_ == (vertical ? A::right : A::bottom))
    align = Align::end;
  else if (alignment_ == crossMiddle)
    align = Align::centre;
  else if (alignment_ == (vertical ? A::width : A::height))
    align = Align::fill;
  for (const auto& area : areas)
    for (const auto& view : area) {
      switch (align) {
      case Align::start:
        add(view, crossStart, R::equal, self, crossStart, crossStartInset);
        add(self, crossEnd, R::greaterThanOrEqual, view, crossEnd, crossEndInset);
        add(self, crossEnd, R::equal, view, crossEnd, crossEndInset, across);
        break;
      case Align::end:
        add(self, crossEnd, R::equal, view, crossEnd, crossEndInset);
        add(view, crossStart, R::greaterThanOrEqual, self, crossStart, crossStartInset);
        add(view, crossStart, R::equal, self, crossStart, crossStartInset, across);
        break;
      case Align::centre:
        add(view, crossMiddle, R::equal, self, crossMiddle, (crossStartInset - crossEndInset) / 2);
        add(view, crossStart, R::greaterThanOrEqual, self, crossStart, crossStartInset);
        add(view, crossStart, R::equal, self, crossStart, crossStartInset, across);
        break;
      case Align::fill:
        add(view, crossStart, R::equal, self, crossStart, crossStartInset);
        add(self, crossEnd, R::equal, view, crossEnd, crossEndInset);
        break;
      case Align::none:
        break;
      }
    }
  NSLayoutConstraint::activate(generated_);
}
