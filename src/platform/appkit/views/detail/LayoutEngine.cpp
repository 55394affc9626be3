#include "platform/appkit/views/detail/LayoutEngine.h"

#include "platform/appkit/graphics/detail/KitLog.h"
#include "platform/appkit/views/NSLayoutConstraint.h"
#include "platform/appkit/views/NSView.h"
#include "platform/appkit/views/detail/LinearSolver.h"
#include "platform/appkit/views/detail/ViewImpl.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <unordered_map>
#include <unordered_set>
#include <set>
#include <tuple>

namespace detail {

namespace {

using Solver = LinearSolver;

// Priorities become costs per point of violation: each step of priority is worth a
// little more than the one below, and a gap such as 750 against 250 is a factor of
// about 30,000, so higher priorities win against any reasonable number of lower ones.
double weightOf(NSLayoutPriority priority)
{
  if (priority >= NSLayoutPriorityRequired)
    return Solver::required;
  return std::pow(10.0, std::max<double>(priority, 1) / 111.0);
}

Solver::Relation solverRelation(NSLayoutRelation relation)
{
  switch (relation) {
  case NSLayoutRelation::lessThanOrEqual:
    return Solver::Relation::lessOrEqual;
  case NSLayoutRelation::greaterThanOrEqual:
    return Solver::Relation::greaterOrEqual;
  case NSLayoutRelation::equal:
    break;
  }
  return Solver::Relation::equal;
}

constexpr int maximumPassesPerTurn = 10;

// What keeps a laid-out view's frame where it is when its constraints leave it open:
// below the weight of the lowest priority, so it only settles what they leave open.
constexpr double stayWeight = 1e-3;

} // namespace

struct LayoutEngine::Impl {
  enum class Mode { window, subtree, detached, fitting };

  struct ViewRecord {
    Solver::Variable x = -1, y = -1, w = -1, h = -1;
    int itemRefs = 0;  // active constraints that name the view
    int childRefs = 0; // recorded subviews placed against it
    bool laidOut = false;
    bool statusKnown = false;
    NSView* anchor = nullptr;            // its superview, recorded too
    std::array<int, 4> held{-1, -1, -1, -1}; // x, y, width, height held to the frame
    std::array<double, 4> heldConstants{};
    std::array<bool, 4> heldRefused{};
    // Laid out: x, y, width and height kept at the frame where constraints leave them open.
    std::array<int, 4> stay{-1, -1, -1, -1};
    std::vector<int> intrinsic;
    NSSize intrinsicSize{NSView::noIntrinsicMetric, NSView::noIntrinsicMetric};
    std::array<NSLayoutPriority, 4> intrinsicPriorities{};
  };

  struct ConstraintRecord {
    std::shared_ptr<NSLayoutConstraint> constraint;
    int id = -1; // in the solver; -1 while refused
    NSView* first = nullptr;
    NSView* second = nullptr;
  };

  // What a solver constraint stands for, to describe conflicts.
  struct Owner {
    NSLayoutConstraint* constraint = nullptr;
    NSView* view = nullptr;
    int part = 0; // held: 0..3 x, y, width, height; intrinsic: 4
  };

  Mode mode = Mode::window;
  NSView* root = nullptr;
  std::unique_ptr<Solver> solver = std::make_unique<Solver>();
  std::unordered_map<const NSView*, ViewRecord> views;
  std::unordered_map<const NSLayoutConstraint*, ConstraintRecord> constraints;
  std::unordered_map<int, Owner> owners;
  std::unordered_set<NSView*> intrinsicPending;
  // Constraints activated since the last flush. They enter the solver at the pass, as
  // on the platform, so that a view's translatesAutoresizingMaskIntoConstraints set
  // after its constraints still counts.
  std::vector<std::shared_ptr<NSLayoutConstraint>> pendingAdds;
  // Refused owners already reported, so that a broken layout is logged once.
  std::set<std::tuple<const void*, int>> reported;
  bool dirty = true;
  bool loosened = false;
  bool applying = false;
  int passDepth = 0;
  // While measuring, a subtree engine's root is held as a fitting engine holds it (as
  // small as the rest allows) instead of at its frame's size.
  bool measuring = false;
  std::vector<int> measuringIds;
  // Constraints refused against the frame that count while measuring, as they would in
  // a fitting engine.
  std::vector<NSLayoutConstraint*> measuringConstraints;
  // Constraints activated since the last pass: they count while measuring, and enter
  // for good at the pass, against the frame the view has by then.
  std::vector<std::shared_ptr<NSLayoutConstraint>> measuringPending;
  std::vector<NSLayoutConstraint*> measuringAdded;

  // Views

  ViewRecord* recordOf(const NSView* view)
  {
    auto found = views.find(view);
    return found == views.end() ? nullptr : &found->second;
  }

  ViewRecord& ensureRecord(NSView& view)
  {
    if (auto* existing = recordOf(&view))
      return *existing;
    ViewRecord record;
    record.x = solver->addVariable();
    record.y = solver->addVariable();
    record.w = solver->addVariable();
    record.h = solver->addVariable();
    NSView* anchor = &view == root ? nullptr : view.impl_->superview;
    if (anchor) {
      ensureRecord(*anchor).childRefs++;
      updateStatus(*anchor);
      record.anchor = anchor;
    }
    views.emplace(&view, record);
    return *recordOf(&view);
  }

  void releaseRecord(NSView& view)
  {
    auto* record = recordOf(&view);
    if (!record || &view == root || record->itemRefs + record->childRefs > 0)
      return;
    removeOwnedBy(*record);
    NSView* anchor = record->anchor;
    views.erase(&view);
    if (anchor)
      if (auto* parent = recordOf(anchor)) {
        parent->childRefs--;
        releaseRecord(*anchor);
      }
    dirty = true;
  }

  bool shouldLayOut(const NSView& view, const ViewRecord& record) const
  {
    if (&view == root)
      return mode == Mode::fitting;
    return !view.translatesAutoresizingMaskIntoConstraints() && record.itemRefs > 0;
  }

  void updateStatus(NSView& view)
  {
    auto* record = recordOf(&view);
    if (!record)
      return;
    const bool laidOut = shouldLayOut(view, *record);
    if (record->statusKnown && laidOut == record->laidOut)
      return;
    record->statusKnown = true;
    record->laidOut = laidOut;
    if (laidOut) {
      removeHeld(*record);
      if (&view == root)
        holdFittingRoot(view, *record);
      else
        addStays(view, *record);
      refreshIntrinsic(view);
    } else {
      removeIntrinsic(*record);
      removeStays(*record);
      hold(view, *record);
    }
    dirty = true;
  }

  // Held views: x, y, width and height from the frame, against the superview.
  std::array<Solver::Expression, 4> heldExpressions(const NSView& view, const ViewRecord& record)
  {
    const NSRect f = view.frame();
    std::array<Solver::Expression, 4> e;
    if (const ViewRecord* parent = record.anchor ? recordOf(record.anchor) : nullptr) {
      const NSPoint bo = record.anchor->bounds().origin;
      e[0] = {{{record.x, 1}, {parent->x, -1}}, -(f.minX() - bo.x)};
      if (record.anchor->isFlipped())
        e[1] = {{{record.y, 1}, {parent->y, -1}}, -(f.minY() - bo.y)};
      else // keeps its distance from the superview's bottom edge
        e[1] = {{{record.y, 1}, {parent->y, -1}, {parent->h, -1}}, -(bo.y - f.maxY())};
    } else {
      e[0] = {{{record.x, 1}}, 0};
      e[1] = {{{record.y, 1}}, 0};
    }
    e[2] = {{{record.w, 1}}, -f.width()};
    e[3] = {{{record.h, 1}}, -f.height()};
    return e;
  }

  void hold(NSView& view, ViewRecord& record)
  {
    const auto expressions = heldExpressions(view, record);
    for (int i = 0; i < 4; ++i) {
      record.heldConstants[std::size_t(i)] = expressions[std::size_t(i)].constant;
      record.heldRefused[std::size_t(i)] = false;
      record.held[std::size_t(i)] = addOwned(expressions[std::size_t(i)], Solver::Relation::equal, Solver::required,
                                             Owner{nullptr, &view, i});
      if (record.held[std::size_t(i)] < 0)
        record.heldRefused[std::size_t(i)] = true;
    }
  }

  void holdFittingRoot(NSView& view, ViewRecord& record)
  {
    record.held[0] = addOwned({{{record.x, 1}}, 0}, Solver::Relation::equal, Solver::required, Owner{nullptr, &view, 0});
    record.held[1] = addOwned({{{record.y, 1}}, 0}, Solver::Relation::equal, Solver::required, Owner{nullptr, &view, 1});
    // As small as the rest allows.
    record.held[2] = addOwned({{{record.w, 1}}, 0}, Solver::Relation::equal,
                              weightOf(NSLayoutPriorityFittingSizeCompression), Owner{nullptr, &view, 2});
    record.held[3] = addOwned({{{record.h, 1}}, 0}, Solver::Relation::equal,
                              weightOf(NSLayoutPriorityFittingSizeCompression), Owner{nullptr, &view, 3});
  }

  // The frame of a laid-out view as the solver reads it: its origin against the
  // superview (from the bottom edge in an unflipped one) and its size.
  std::array<Solver::Expression, 4> stayExpressions(const NSView& view, const ViewRecord& record)
  {
    const NSRect f = view.frame();
    std::array<Solver::Expression, 4> e;
    const ViewRecord* parent = record.anchor ? recordOf(record.anchor) : nullptr;
    const NSPoint bo = parent ? record.anchor->bounds().origin : NSPoint{};
    e[0] = {{{record.x, 1}}, -(f.minX() - bo.x)};
    if (!parent || record.anchor->isFlipped())
      e[1] = {{{record.y, 1}}, -(f.minY() - bo.y)};
    else
      e[1] = {{{record.y, 1}, {record.h, 1}, {parent->y, -1}, {parent->h, -1}}, f.minY() - bo.y};
    if (parent) {
      e[0].terms.push_back({parent->x, -1});
      if (record.anchor->isFlipped())
        e[1].terms.push_back({parent->y, -1});
    }
    e[2] = {{{record.w, 1}}, -f.width()};
    e[3] = {{{record.h, 1}}, -f.height()};
    return e;
  }

  void addStays(NSView& view, ViewRecord& record)
  {
    const auto expressions = stayExpressions(view, record);
    for (std::size_t i = 0; i < 4; ++i)
      record.stay[i] = addOwned(expressions[i], Solver::Relation::equal, stayWeight, Owner{nullptr, &view, int(i)});
  }

  // The program moved or resized a laid-out view: where constraints leave it open, it
  // stays there.
  void refreshStays(NSView& view)
  {
    auto* record = recordOf(&view);
    if (!record || !record->laidOut)
      return;
    const auto expressions = stayExpressions(view, *record);
    for (std::size_t i = 0; i < 4; ++i)
      if (record->stay[i] >= 0 && solver->constantOf(record->stay[i]) != expressions[i].constant) {
        solver->setConstant(record->stay[i], expressions[i].constant);
        dirty = true;
      }
  }

  // Everything the engine added for a view whose record goes.
  void removeOwnedBy(ViewRecord& record)
  {
    removeHeld(record);
    removeIntrinsic(record);
    removeStays(record);
  }

  void removeStays(ViewRecord& record)
  {
    for (auto& id : record.stay)
      if (id >= 0) {
        removeOwned(id);
        id = -1;
      }
  }

  void removeHeld(ViewRecord& record)
  {
    for (auto& id : record.held)
      if (id >= 0) {
        removeOwned(id);
        id = -1;
      }
  }

  void refreshHeld(NSView& view)
  {
    auto* record = recordOf(&view);
    if (!record || !record->statusKnown || record->laidOut)
      return;
    const auto expressions = heldExpressions(view, *record);
    for (std::size_t i = 0; i < 4; ++i) {
      const double constant = expressions[i].constant;
      if (record->held[i] >= 0) {
        if (constant == record->heldConstants[i])
          continue;
        record->heldConstants[i] = constant;
        auto result = solver->setConstant(record->held[i], constant);
        if (!result.id) {
          report(record->held[i], result.conflicting);
          removeOwned(record->held[i]);
          record->held[i] = -1;
          record->heldRefused[i] = true;
        }
      } else if (record->heldRefused[i]) {
        record->heldConstants[i] = constant;
        record->held[i] = addOwned(expressions[i], Solver::Relation::equal, Solver::required, Owner{nullptr, &view, int(i)});
        record->heldRefused[i] = record->held[i] < 0;
      }
      dirty = true;
    }
  }

  // Intrinsic sizes of laid-out views: not larger (hugging) and not smaller
  // (compression resistance) than the content needs, each at its priority.
  void refreshIntrinsic(NSView& view)
  {
    auto* record = recordOf(&view);
    if (!record || !record->laidOut)
      return;
    const NSSize size = view.intrinsicContentSize();
    const std::array<NSLayoutPriority, 4> priorities{
        view.contentHuggingPriority(NSLayoutConstraintOrientation::horizontal),
        view.contentCompressionResistancePriority(NSLayoutConstraintOrientation::horizontal),
        view.contentHuggingPriority(NSLayoutConstraintOrientation::vertical),
        view.contentCompressionResistancePriority(NSLayoutConstraintOrientation::vertical)};
    const bool anyRequired = std::any_of(priorities.begin(), priorities.end(),
                                         [](NSLayoutPriority p) { return p >= NSLayoutPriorityRequired; });
    const bool sameShape = !anyRequired && !record->intrinsic.empty() && priorities == record->intrinsicPriorities &&
                           (size.width < 0) == (record->intrinsicSize.width < 0) &&
                           (size.height < 0) == (record->intrinsicSize.height < 0);
    if (sameShape) {
      // Only the sizes moved: change the constants in place.
      std::size_t at = 0;
      for (double extent : {size.width, size.height}) {
        if (extent < 0)
          continue;
        for (int k = 0; k < 2; ++k, ++at)
          if (solver->constantOf(record->intrinsic[at]) != -extent)
            solver->setConstant(record->intrinsic[at], -extent);
      }
      record->intrinsicSize = size;
      dirty = true;
      return;
    }
    removeIntrinsic(*record);
    record->intrinsicSize = size;
    record->intrinsicPriorities = priorities;
    auto add = [&](Solver::Variable variable, double extent, NSLayoutPriority hug, NSLayoutPriority resist) {
      if (extent < 0)
        return;
      for (auto [relation, priority] : {std::pair{Solver::Relation::lessOrEqual, hug},
                                        std::pair{Solver::Relation::greaterOrEqual, resist}}) {
        const int id = addOwned({{{variable, 1}}, -extent}, relation, weightOf(priority), Owner{nullptr, &view, 4});
        if (id >= 0)
          record->intrinsic.push_back(id);
      }
    };
    add(record->w, size.width, priorities[0], priorities[1]);
    add(record->h, size.height, priorities[2], priorities[3]);
    dirty = true;
  }

  void removeIntrinsic(ViewRecord& record)
  {
    for (int id : record.intrinsic)
      removeOwned(id);
    record.intrinsic.clear();
  }

  // Solver constraints with their owners

  int addOwned(const Solver::Expression& expression, Solver::Relation relation, double weight, Owner owner)
  {
    auto result = solver->add(expression, relation, weight);
    if (!result.id) {
      reportRefusal(owner, result.conflicting);
      return -1;
    }
    reported.erase(keyOf(owner));
    owners[*result.id] = owner;
    dirty = true;
    return *result.id;
  }

  void removeOwned(int id)
  {
    solver->remove(id);
    owners.erase(id);
    dirty = true;
    loosened = true;
  }

  // Refused constraints get another chance once others have gone.
  void retryRefused()
  {
    if (!loosened)
      return;
    loosened = false;
    for (auto& [constraint, record] : constraints)
      if (record.id < 0)
        record.id = addOwned(expressionOf(*constraint, record.first, record.second),
                             solverRelation(constraint->relation()), weightOf(constraint->priority()),
                             Owner{const_cast<NSLayoutConstraint*>(constraint), nullptr, 0});
  }

  // Constraints

  // The attribute as terms over the view's variables, with `factor` applied. Leading
  // and trailing edges of right-to-left views read along a mirrored axis.
  void addTerms(std::vector<Solver::Term>& terms, const ViewRecord& r, NSLayoutAttribute a, double factor,
                bool rightToLeft)
  {
    switch (a) {
    case NSLayoutAttribute::left:
      terms.push_back({r.x, factor});
      break;
    case NSLayoutAttribute::right:
      terms.push_back({r.x, factor});
      terms.push_back({r.w, factor});
      break;
    case NSLayoutAttribute::top:
      terms.push_back({r.y, factor});
      break;
    case NSLayoutAttribute::bottom:
      terms.push_back({r.y, factor});
      terms.push_back({r.h, factor});
      break;
    case NSLayoutAttribute::leading:
      terms.push_back({r.x, rightToLeft ? -factor : factor});
      if (rightToLeft)
        terms.push_back({r.w, -factor});
      break;
    case NSLayoutAttribute::trailing:
      terms.push_back({r.x, rightToLeft ? -factor : factor});
      if (!rightToLeft)
        terms.push_back({r.w, factor});
      break;
    case NSLayoutAttribute::width:
      terms.push_back({r.w, factor});
      break;
    case NSLayoutAttribute::height:
      terms.push_back({r.h, factor});
      break;
    case NSLayoutAttribute::centerX:
      terms.push_back({r.x, factor});
      terms.push_back({r.w, factor / 2});
      break;
    case NSLayoutAttribute::centerY:
      terms.push_back({r.y, factor});
      terms.push_back({r.h, factor / 2});
      break;
    case NSLayoutAttribute::notAnAttribute:
      break;
    }
  }

  Solver::Expression expressionOf(const NSLayoutConstraint& c, NSView* first, NSView* second)
  {
    const bool rightToLeft =
        first->userInterfaceLayoutDirection() == NSUserInterfaceLayoutDirection::rightToLeft;
    Solver::Expression e;
    addTerms(e.terms, *recordOf(first), c.firstAttribute(), 1, rightToLeft);
    if (second)
      addTerms(e.terms, *recordOf(second), c.secondAttribute(), -c.multiplier(), rightToLeft);
    e.constant = -c.constant();
    return e;
  }

  bool inTree(const NSView* view) const
  {
    for (const NSView* v = view; v; v = v->impl_->superview)
      if (v == root)
        return true;
    return false;
  }

  void addConstraint(NSLayoutConstraint& constraint)
  {
    if (constraints.count(&constraint))
      return;
    auto first = constraint.firstItem();
    auto second = constraint.secondItem();
    if (!first || !inTree(first.get()) || (second && !inTree(second.get())))
      return;
    ConstraintRecord record;
    record.constraint = std::static_pointer_cast<NSLayoutConstraint>(constraint.shared_from_this());
    record.first = first.get();
    record.second = second.get();
    ensureRecord(*record.first).itemRefs++;
    if (record.second)
      ensureRecord(*record.second).itemRefs++;
    updateStatus(*record.first);
    if (record.second)
      updateStatus(*record.second);
    record.id = addOwned(expressionOf(constraint, record.first, record.second), solverRelation(constraint.relation()),
                         weightOf(constraint.priority()), Owner{&constraint, nullptr, 0});
    constraints.emplace(&constraint, std::move(record));
  }

  void removeConstraint(NSLayoutConstraint& constraint)
  {
    std::erase_if(pendingAdds, [&](const auto& pending) { return pending.get() == &constraint; });
    auto found = constraints.find(&constraint);
    if (found == constraints.end())
      return;
    ConstraintRecord record = std::move(found->second);
    constraints.erase(found);
    if (record.id >= 0)
      removeOwned(record.id);
    for (NSView* item : {record.first, record.second}) {
      if (!item)
        continue;
      if (auto* r = recordOf(item)) {
        r->itemRefs--;
        updateStatus(*item);
        releaseRecord(*item);
      }
    }
  }

  // Conflicts

  std::string describe(const Owner& owner) const
  {
    if (owner.constraint)
      return owner.constraint->description();
    static const char* const parts[] = {"minX", "minY", "width", "height"};
    const std::string name = layoutItemName(*owner.view);
    if (owner.part == 4)
      return name + " intrinsic content size";
    if (&*owner.view == root)
      return name + "." + parts[owner.part] + " (the root's frame)";
    return name + "." + parts[owner.part] + " (autoresizing mask: its frame)";
  }

  static std::tuple<const void*, int> keyOf(const Owner& owner)
  {
    if (owner.constraint)
      return {owner.constraint, 0};
    return {owner.view, owner.part + 1};
  }

  void reportRefusal(const Owner& refused, const std::vector<int>& conflicting)
  {
    if (mode == Mode::fitting || measuring || !reported.insert(keyOf(refused)).second)
      return;
    std::string message = "Unable to satisfy the layout constraints together; breaking " + describe(refused) + ".";
    if (!conflicting.empty()) {
      message += " Involved:";
      for (int id : conflicting)
        if (auto found = owners.find(id); found != owners.end())
          message += "\n    " + describe(found->second);
    }
    kitLog("layout", message);
  }

  void report(int refusedId, const std::vector<int>& conflicting)
  {
    if (auto found = owners.find(refusedId); found != owners.end()) {
      std::vector<int> others;
      for (int id : conflicting)
        if (id != refusedId)
          others.push_back(id);
      reportRefusal(found->second, others);
    }
  }

  // Frames

  struct Placed {
    double minX, minY, maxX, maxY; // in the tree's coordinates, y down, whole points
  };

  Placed placedOf(const ViewRecord& r) const
  {
    const double x = solver->value(r.x), y = solver->value(r.y);
    const double w = std::max(0.0, solver->value(r.w)), h = std::max(0.0, solver->value(r.h));
    return {std::round(x), std::round(y), std::round(x + w), std::round(y + h)};
  }

  // Sets the frames of the laid-out subviews of `view`, placed at `placed`.
  void placeChildren(NSView& view, const Placed& placed)
  {
    auto children = view.subviews();
    for (const auto& child : children) {
      const ViewRecord* r = recordOf(child.get());
      if (!r || child->impl_->superview != &view || !r->laidOut)
        continue;
      const Placed mine = placedOf(*r);
      {
        const NSPoint bo = view.bounds().origin;
        const double width = mine.maxX - mine.minX, height = mine.maxY - mine.minY;
        const double minX = mine.minX - placed.minX + bo.x;
        const double minY = view.isFlipped() ? mine.minY - placed.minY + bo.y : bo.y + placed.maxY - mine.maxY;
        const NSRect frame(minX, minY, std::max(0.0, width), std::max(0.0, height));
        if (frame != child->frame())
          child->setFrame(frame);
      }
    }
  }

  void applyFrames(NSView& view, const Placed& placed)
  {
    placeChildren(view, placed);
    auto children = view.subviews();
    for (const auto& child : children)
      if (const ViewRecord* r = recordOf(child.get()); r && child->impl_->superview == &view)
        applyFrames(*child, placedOf(*r));
  }

  void solveAndApply()
  {
    if (!root)
      return;
    refreshPendingIntrinsic();
    if (!dirty)
      return;
    dirty = false;
    const ViewRecord* rootRecord = recordOf(root);
    if (!rootRecord)
      return;
    applying = true;
    applyFrames(*root, placedOf(*rootRecord));
    applying = false;
  }

  // A detached tree hears nothing of frames that change under it: compare instead.
  bool resyncHeld()
  {
    const bool before = dirty;
    bool changed = false;
    std::vector<NSView*> held;
    for (auto& [view, record] : views)
      if (!record.laidOut)
        held.push_back(const_cast<NSView*>(view));
    for (NSView* view : held) {
      dirty = false;
      refreshHeld(*view);
      changed = changed || dirty;
    }
    dirty = before || changed;
    return changed;
  }

  // Measuring a subtree engine's root in place: what a fitting engine would answer,
  // from the constraints already in the solver.

  void beginMeasuring(std::optional<CGFloat> width)
  {
    measuring = true;
    auto& record = *recordOf(root);
    for (std::size_t i = 2; i < 4; ++i) {
      if (record.held[i] >= 0)
        removeOwned(record.held[i]);
      record.held[i] = -1;
      record.heldRefused[i] = false;
    }
    const double fitting = weightOf(NSLayoutPriorityFittingSizeCompression);
    for (auto [variable, part] : {std::pair{record.w, 2}, std::pair{record.h, 3}})
      if (const int id = addOwned({{{variable, 1}}, 0}, Solver::Relation::equal, fitting, Owner{nullptr, root, part});
          id >= 0)
        measuringIds.push_back(id);
    // The root is laid out when fitted, so its own content size counts.
    const NSSize size = root->intrinsicContentSize();
    auto add = [&](Solver::Variable variable, double extent, NSLayoutPriority hug, NSLayoutPriority resist) {
      if (extent < 0)
        return;
      for (auto [relation, priority] : {std::pair{Solver::Relation::lessOrEqual, hug},
                                        std::pair{Solver::Relation::greaterOrEqual, resist}})
        if (const int id = addOwned({{{variable, 1}}, -extent}, relation, weightOf(priority), Owner{nullptr, root, 4});
            id >= 0)
          measuringIds.push_back(id);
    };
    add(record.w, size.width, root->contentHuggingPriority(NSLayoutConstraintOrientation::horizontal),
        root->contentCompressionResistancePriority(NSLayoutConstraintOrientation::horizontal));
    add(record.h, size.height, root->contentHuggingPriority(NSLayoutConstraintOrientation::vertical),
        root->contentCompressionResistancePriority(NSLayoutConstraintOrientation::vertical));
    measuringPending = std::move(pendingAdds);
    pendingAdds.clear();
    for (const auto& constraint : measuringPending)
      if (constraint->installedOn() && !constraints.count(constraint.get())) {
        addConstraint(*constraint);
        if (constraints.count(constraint.get()))
          measuringAdded.push_back(constraint.get());
      }
    for (auto& [constraint, refused] : constraints)
      if (refused.id < 0) {
        refused.id = addOwned(expressionOf(*constraint, refused.first, refused.second),
                              solverRelation(constraint->relation()), weightOf(constraint->priority()),
                              Owner{const_cast<NSLayoutConstraint*>(constraint), nullptr, 0});
        if (refused.id >= 0)
          measuringConstraints.push_back(const_cast<NSLayoutConstraint*>(constraint));
      }
    if (width)
      if (const int id = addOwned({{{record.w, 1}}, -*width}, Solver::Relation::equal, Solver::required,
                                  Owner{nullptr, root, 2});
          id >= 0)
        measuringIds.push_back(id);
  }

  // Back to the root held at its frame, as before measuring.
  void endMeasuring()
  {
    for (int id : measuringIds)
      removeOwned(id);
    measuringIds.clear();
    for (NSLayoutConstraint* constraint : measuringConstraints)
      if (auto found = constraints.find(constraint); found != constraints.end() && found->second.id >= 0) {
        removeOwned(found->second.id);
        found->second.id = -1;
      }
    measuringConstraints.clear();
    for (NSLayoutConstraint* constraint : measuringAdded)
      removeConstraint(*constraint);
    measuringAdded.clear();
    pendingAdds = std::move(measuringPending);
    measuringPending.clear();
    auto& record = *recordOf(root);
    const auto expressions = heldExpressions(*root, record);
    for (std::size_t i = 2; i < 4; ++i) {
      record.heldConstants[i] = expressions[i].constant;
      record.held[i] = addOwned(expressions[i], Solver::Relation::equal, Solver::required, Owner{nullptr, root, int(i)});
      record.heldRefused[i] = record.held[i] < 0;
    }
    measuring = false;
  }

  NSSize measure(std::optional<CGFloat> width)
  {
    updateConstraintsIfNeeded(*root);
    while (!intrinsicPending.empty()) {
      auto pending = std::move(intrinsicPending);
      intrinsicPending.clear();
      for (NSView* view : pending)
        refreshIntrinsic(*view);
    }
    // Measuring leaves the constraints as they were: it asks for no pass of its own.
    const bool wasDirty = dirty, wasLoosened = loosened;
    beginMeasuring(width);
    const auto& record = *recordOf(root);
    const double w = solver->value(record.w), h = solver->value(record.h);
    endMeasuring();
    dirty = wasDirty;
    loosened = wasLoosened;
    return {std::max(0.0, std::round(w)), std::max(0.0, std::round(h))};
  }

  // Passes

  // Told of every change, as a window's engine is; the others compare instead.
  bool isTold() const { return mode == Mode::window || mode == Mode::subtree; }

  // A view with an engine of its own other than this one (one below the root, or a
  // window's content view that lays out on its own): this one leaves its subtree alone.
  LayoutEngine* ownEngineOf(const NSView& view) const
  {
    LayoutEngine* own = view.impl_->ownLayoutEngine.get();
    return own && own->impl_.get() != this ? own : nullptr;
  }

  void collectConstraints(NSView& view)
  {
    if (ownEngineOf(view))
      return;
    for (const auto& constraint : view.constraints())
      pendingAdds.push_back(constraint);
    for (const auto& child : view.subviews())
      collectConstraints(*child);
  }

  void dropSubtree(NSView& view)
  {
    if (ownEngineOf(view))
      return;
    for (const auto& constraint : view.constraints())
      removeConstraint(*constraint);
    for (const auto& child : view.subviews())
      dropSubtree(*child);
  }

  void updateConstraintsIfNeeded(NSView& view)
  {
    if (ownEngineOf(view))
      return;
    auto children = view.subviews();
    for (const auto& child : children)
      updateConstraintsIfNeeded(*child);
    if (view.impl_->needsUpdateConstraints) {
      view.impl_->needsUpdateConstraints = false;
      view.updateConstraints();
    }
  }

  // Something waits for the next pass.
  bool hasWork() const
  {
    return dirty || loosened || !pendingAdds.empty() || !intrinsicPending.empty();
  }

  bool anyNeedsLayout(const NSView& view) const
  {
    if (view.impl_->needsLayout || view.impl_->needsUpdateConstraints)
      return true;
    if (const auto* own = ownEngineOf(view); own && own->impl_->hasWork())
      return true;
    for (const auto& child : view.subviews())
      if (anyNeedsLayout(*child))
        return true;
    return false;
  }

  void refreshPendingIntrinsic()
  {
    if (!pendingAdds.empty()) {
      auto adds = std::move(pendingAdds);
      pendingAdds.clear();
      for (const auto& constraint : adds)
        if (constraint->installedOn())
          addConstraint(*constraint);
    }
    retryRefused();
    while (!intrinsicPending.empty()) {
      auto pending = std::move(intrinsicPending);
      intrinsicPending.clear();
      for (NSView* view : pending)
        refreshIntrinsic(*view);
    }
  }

  // Top-down, as the platform lays out: a view's frame is already set when it is
  // told it will lay out, so what it changes then shapes its subviews in this pass.
  void visit(NSView& view)
  {
    auto keep = std::static_pointer_cast<NSView>(view.shared_from_this());
    if (auto* own = ownEngineOf(view)) {
      own->impl_->runPass();
      return;
    }
    const bool needs = view.impl_->needsLayout;
    if (needs && view.impl_->layoutCallbacks.willLayout)
      view.impl_->layoutCallbacks.willLayout();
    refreshPendingIntrinsic();
    if (const ViewRecord* record = recordOf(&view)) {
      applying = true;
      placeChildren(view, placedOf(*record));
      applying = false;
    }
    if (needs || view.impl_->needsLayout) {
      view.impl_->needsLayout = false;
      view.layout();
      if (view.impl_->layoutCallbacks.didLayout)
        view.impl_->layoutCallbacks.didLayout();
    }
    auto children = view.subviews();
    for (const auto& child : children)
      if (child->impl_->superview == &view)
        visit(*child);
  }

  // Views whose visible rectangle moved or changed rebuild their cursor rectangles and
  // tracking areas, as on the platform. Top-down, each view's place in the window
  // from its superview's: `placed` is the view's rectangle in window coordinates,
  // `clip` what its superview shows of the window.
  void noteVisibleRects(NSView& view, const NSRect& placed, const NSRect& clip)
  {
    auto keep = std::static_pointer_cast<NSView>(view.shared_from_this());
    const NSRect visible = view.isHidden() ? NSZeroRect : placed.intersection(clip);
    if (view.impl_->lastVisibleInWindow != visible) {
      view.impl_->lastVisibleInWindow = visible;
      view.discardCursorRects();
      view.resetCursorRects();
      view.updateTrackingAreas();
    }
    const NSPoint bo = view.bounds().origin;
    const bool flipped = view.isFlipped();
    auto children = view.subviews();
    for (const auto& child : children) {
      if (child->impl_->superview != &view)
        continue;
      const NSRect f = child->frame();
      const CGFloat x = placed.minX() + f.minX() - bo.x;
      const CGFloat y = flipped ? placed.maxY() - (f.minY() - bo.y) - f.height() : placed.minY() + f.minY() - bo.y;
      noteVisibleRects(*child, {x, y, f.width(), f.height()}, visible);
    }
  }

  void noteVisibleRects()
  {
    const NSRect rootRect = root->convertTo(root->bounds(), nullptr);
    noteVisibleRects(*root, rootRect, rootRect);
  }

  void runPass()
  {
    if (!root)
      return;
    if (passDepth > 0) {
      // layoutSubtreeIfNeeded() from inside a pass: bring frames up to date only.
      solveAndApply();
      return;
    }
    ++passDepth;
    auto keepRoot = std::static_pointer_cast<NSView>(root->shared_from_this());
    bool settled = false;
    for (int pass = 0; pass < maximumPassesPerTurn && !settled; ++pass) {
      updateConstraintsIfNeeded(*root);
      refreshPendingIntrinsic();
      if (!isTold())
        resyncHeld();
      if (!dirty && !anyNeedsLayout(*root)) {
        settled = true;
        break;
      }
      dirty = false;
      visit(*root);
    }
    --passDepth;
    if (mode == Mode::window)
      noteVisibleRects();
    if (!settled)
      kitLog("layout", "Layout did not settle after " + std::to_string(maximumPassesPerTurn) +
                           " passes in one turn: each pass changed the layout again. Going on with the frames as "
                           "they are.");
  }
};

LayoutEngine::LayoutEngine() : impl_(std::make_unique<Impl>()) {}

void LayoutEngine::layOutOnItsOwn(NSView& view)
{
  if (view.impl_->ownLayoutEngine)
    return;
  LayoutEngine* above = view.impl_->superview ? view.impl_->superview->layoutEngine() : nullptr;
  // The constraints above that place the view stay with the engine above: they leave it
  // with the subtree and come back against the view alone.
  std::vector<std::shared_ptr<NSLayoutConstraint>> placingConstraints;
  if (above) {
    for (NSView* ancestor = view.impl_->superview; ancestor; ancestor = ancestor->impl_->superview)
      for (const auto& constraint : ancestor->constraints())
        if (constraint->firstItem().get() == &view || constraint->secondItem().get() == &view)
          placingConstraints.push_back(constraint);
    for (const auto& constraint : placingConstraints)
      above->constraintRemoved(*constraint);
    above->subtreeRemoved(view);
  }
  auto engine = std::make_unique<LayoutEngine>();
  engine->impl_->mode = Impl::Mode::subtree;
  engine->setRoot(&view);
  view.impl_->ownLayoutEngine = std::move(engine);
  for (const auto& constraint : placingConstraints)
    above->constraintAdded(*constraint);
  view.markWindowForLayout();
}

LayoutEngine* LayoutEngine::placing(const NSView& view)
{
  return view.impl_->superview ? view.impl_->superview->layoutEngine() : view.layoutEngine();
}

LayoutEngine::~LayoutEngine() = default;

void LayoutEngine::setRoot(NSView* root)
{
  const Impl::Mode mode = impl_->mode;
  impl_ = std::make_unique<Impl>();
  impl_->mode = mode;
  impl_->root = root;
  if (!root)
    return;
  impl_->ensureRecord(*root);
  impl_->updateStatus(*root);
  impl_->collectConstraints(*root);
}

NSView* LayoutEngine::root() const { return impl_->root; }

void LayoutEngine::constraintAdded(NSLayoutConstraint& constraint)
{
  impl_->pendingAdds.push_back(std::static_pointer_cast<NSLayoutConstraint>(constraint.shared_from_this()));
  impl_->dirty = true;
}

void LayoutEngine::constraintRemoved(NSLayoutConstraint& constraint) { impl_->removeConstraint(constraint); }

void LayoutEngine::constantChanged(NSLayoutConstraint& constraint)
{
  auto found = impl_->constraints.find(&constraint);
  if (found == impl_->constraints.end())
    return;
  auto& record = found->second;
  impl_->dirty = true;
  if (record.id < 0) {
    // Refused before: try again with the new constant.
    record.id = impl_->addOwned(impl_->expressionOf(constraint, record.first, record.second),
                                solverRelation(constraint.relation()), weightOf(constraint.priority()),
                                Impl::Owner{&constraint, nullptr, 0});
    return;
  }
  auto result = impl_->solver->setConstant(record.id, -constraint.constant());
  if (!result.id) {
    impl_->report(record.id, result.conflicting);
    impl_->removeOwned(record.id);
    record.id = -1;
  }
}

void LayoutEngine::priorityChanged(NSLayoutConstraint& constraint)
{
  if (!impl_->constraints.count(&constraint))
    return;
  auto keep = std::static_pointer_cast<NSLayoutConstraint>(constraint.shared_from_this());
  impl_->removeConstraint(constraint);
  impl_->pendingAdds.push_back(keep);
}

void LayoutEngine::subtreeAdded(NSView& view)
{
  if (impl_->root && impl_->inTree(&view))
    impl_->collectConstraints(view);
}

void LayoutEngine::subtreeRemoved(NSView& view)
{
  impl_->dropSubtree(view);
  // Whatever still names the subtree (a superview held for it) goes with it.
  std::vector<NSView*> left;
  for (auto& [recorded, record] : impl_->views)
    if (recorded != impl_->root && recorded->isDescendant(&view))
      left.push_back(const_cast<NSView*>(recorded));
  for (NSView* recorded : left)
    if (auto* record = impl_->recordOf(recorded)) {
      impl_->removeOwnedBy(*record);
      NSView* anchor = record->anchor;
      impl_->views.erase(recorded);
      if (anchor && !anchor->isDescendant(&view))
        if (auto* parent = impl_->recordOf(anchor)) {
          parent->childRefs--;
          impl_->releaseRecord(*anchor);
        }
    }
  impl_->intrinsicPending.clear();
  impl_->dirty = true;
}

void LayoutEngine::frameChanged(NSView& view)
{
  auto* record = impl_->recordOf(&view);
  if (!record)
    return;
  if (record->laidOut) {
    // Set from code: the next pass puts back what the constraints decide.
    if (!impl_->applying) {
      impl_->refreshStays(view);
      impl_->dirty = true;
    }
    return;
  }
  impl_->refreshHeld(view);
}

void LayoutEngine::boundsOriginChanged(NSView& view)
{
  if (!impl_->recordOf(&view))
    return;
  for (const auto& child : view.subviews())
    if (impl_->recordOf(child.get())) {
      impl_->refreshHeld(*child);
      impl_->refreshStays(*child);
    }
  impl_->dirty = true;
}

void LayoutEngine::translatesChanged(NSView& view) { impl_->updateStatus(view); }

void LayoutEngine::intrinsicSizeInvalidated(NSView& view)
{
  if (auto* record = impl_->recordOf(&view); record && record->laidOut)
    impl_->intrinsicPending.insert(&view);
}

void LayoutEngine::runPass() { impl_->runPass(); }

std::size_t LayoutEngine::constraintCount() const { return impl_->constraints.size(); }

bool LayoutEngine::isRunningPass() const { return impl_->passDepth > 0; }

void LayoutEngine::solveAndApply() { impl_->solveAndApply(); }

void LayoutEngine::layoutDetachedTree(NSView& top)
{
  LayoutEngine engine;
  engine.impl_->mode = Impl::Mode::detached;
  engine.setRoot(&top);
  engine.impl_->runPass();
}

NSSize LayoutEngine::fittingSize(const NSView& view, std::optional<CGFloat> width)
{
  if (auto* own = view.impl_->ownLayoutEngine.get(); own && own->impl_->root == &view)
    return own->impl_->measure(width);
  LayoutEngine engine;
  engine.impl_->mode = Impl::Mode::fitting;
  auto& target = const_cast<NSView&>(view);
  engine.impl_->updateConstraintsIfNeeded(target); // stack views make theirs first
  engine.setRoot(&target);
  engine.impl_->refreshPendingIntrinsic();
  auto* record = engine.impl_->recordOf(&target);
  if (width)
    engine.impl_->addOwned({{{record->w, 1}}, -*width}, Solver::Relation::equal, Solver::required,
                           Impl::Owner{nullptr, &target, 2});
  const double w = engine.impl_->solver->value(record->w), h = engine.impl_->solver->value(record->h);
  return {std::max(0.0, std::round(w)), std::max(0.0, std::round(h))};
}

std::string layoutItemName(const NSView& view)
{
  std::string text = view.NSObject::description(); // "<Type: 0x…>"
  if (text.size() > 2 && text.front() == '<' && text.back() == '>')
    text = text.substr(1, text.size() - 2);
  if (const auto colon = text.find(": "); colon != std::string::npos)
    text.replace(colon, 2, ":");
  return text;
}

} // namespace detail
