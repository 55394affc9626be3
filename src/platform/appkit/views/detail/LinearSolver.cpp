#include "platform/appkit/views/detail/LinearSolver.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <stdexcept>

namespace detail {

namespace {

constexpr double epsilon = 1e-8;

bool nearZero(double value) { return std::abs(value) < epsilon; }

// basic = constant + Σ coefficient × symbol, over parametric symbols; cells sorted by
// symbol. A row being built reads 0 = constant + Σ ... instead.
struct Row {
  double constant = 0;
  std::vector<std::pair<int, double>> cells;

  double coefficient(int symbol) const
  {
    auto at = std::lower_bound(cells.begin(), cells.end(), symbol,
                               [](const auto& cell, int s) { return cell.first < s; });
    return at != cells.end() && at->first == symbol ? at->second : 0.0;
  }

  void add(int symbol, double coefficient)
  {
    auto at = std::lower_bound(cells.begin(), cells.end(), symbol,
                               [](const auto& cell, int s) { return cell.first < s; });
    if (at != cells.end() && at->first == symbol) {
      at->second += coefficient;
      if (nearZero(at->second))
        cells.erase(at);
    } else if (!nearZero(coefficient)) {
      cells.insert(at, {symbol, coefficient});
    }
  }

  void remove(int symbol)
  {
    auto at = std::lower_bound(cells.begin(), cells.end(), symbol,
                               [](const auto& cell, int s) { return cell.first < s; });
    if (at != cells.end() && at->first == symbol)
      cells.erase(at);
  }

  // this += factor × other, merging the sorted cells.
  void addRow(const Row& other, double factor)
  {
    addRow(other, factor, [](int) {}, [](int) {});
  }

  // The same, telling which symbols the row gains and loses.
  template <class Gained, class Lost>
  void addRow(const Row& other, double factor, Gained gained, Lost lost)
  {
    constant += factor * other.constant;
    std::vector<std::pair<int, double>> merged;
    merged.reserve(cells.size() + other.cells.size());
    auto a = cells.begin();
    auto b = other.cells.begin();
    while (a != cells.end() || b != other.cells.end()) {
      if (b == other.cells.end() || (a != cells.end() && a->first < b->first)) {
        merged.push_back(*a++);
      } else if (a == cells.end() || b->first < a->first) {
        const double value = factor * b->second;
        if (!nearZero(value)) {
          merged.push_back({b->first, value});
          gained(b->first);
        }
        ++b;
      } else {
        const double value = a->second + factor * b->second;
        if (!nearZero(value))
          merged.push_back({a->first, value});
        else
          lost(a->first);
        ++a;
        ++b;
      }
    }
    cells.swap(merged);
  }

  void scale(double factor)
  {
    constant *= factor;
    for (auto& cell : cells)
      cell.second *= factor;
  }

  // 0 = constant + c × symbol + rest  →  symbol = -(constant + rest) / c.
  void solveFor(int symbol)
  {
    const double c = coefficient(symbol);
    remove(symbol);
    scale(-1.0 / c);
  }

  // basic = ... + c × entering + ...  →  entering = ...
  void solveFor(int basic, int entering)
  {
    add(basic, -1.0);
    solveFor(entering);
  }

  // Replaces `symbol` by its row. Answers whether the row held it.
  bool substitute(int symbol, const Row& row)
  {
    const double c = coefficient(symbol);
    if (c == 0.0)
      return false;
    remove(symbol);
    addRow(row, c);
    return true;
  }
};

} // namespace

struct LinearSolver::Impl {
  enum class Kind : std::uint8_t { external, slack, error, dummy };

  struct Record {
    int marker = -1;
    int other = -1;
    double markerCoefficient = 1; // the marker's coefficient in the constraint as written
    bool negated = false;         // written as ≥ by negating a ≤
    double constant = 0;
    double weight = required;
  };

  std::vector<Kind> kinds;
  std::vector<int> ownerOf; // the constraint whose marker or error a symbol is
  std::vector<std::unique_ptr<Row>> rowOf;
  std::vector<int> basics; // symbols with a row
  std::vector<int> basicIndex;
  // Per symbol, the basic symbols whose rows hold it, so that a pivot touches only
  // the rows it changes.
  std::vector<std::vector<int>> columns;
  Row objective;
  // Weights run from 1e-3 (a frame's stay) to 1e9 (priority 999): what cancelling a
  // heavy one leaves in the objective is its rounding, far above epsilon, and not a
  // slope along which the objective falls without end.
  double heaviest = 0;
  double objectiveResidue() const { return std::max(epsilon, heaviest * 1e-13); }
  std::unique_ptr<Row> artificial;
  std::vector<int> infeasible;
  std::vector<std::optional<Record>> records;
  std::size_t live = 0;

  int newSymbol(Kind kind, int owner = -1)
  {
    kinds.push_back(kind);
    ownerOf.push_back(owner);
    rowOf.emplace_back();
    basicIndex.push_back(-1);
    columns.emplace_back();
    return int(kinds.size()) - 1;
  }

  void unlist(int symbol, int basic)
  {
    auto& list = columns[std::size_t(symbol)];
    auto at = std::find(list.begin(), list.end(), basic);
    if (at != list.end()) {
      *at = list.back();
      list.pop_back();
    }
  }

  bool restricted(int symbol) const { return kinds[std::size_t(symbol)] != Kind::external; }
  bool isBasic(int symbol) const { return rowOf[std::size_t(symbol)] != nullptr; }

  void setBasic(int symbol, std::unique_ptr<Row> row)
  {
    for (const auto& cell : row->cells)
      columns[std::size_t(cell.first)].push_back(symbol);
    rowOf[std::size_t(symbol)] = std::move(row);
    basicIndex[std::size_t(symbol)] = int(basics.size());
    basics.push_back(symbol);
  }

  std::unique_ptr<Row> takeRow(int symbol)
  {
    auto row = std::move(rowOf[std::size_t(symbol)]);
    for (const auto& cell : row->cells)
      unlist(cell.first, symbol);
    const int at = basicIndex[std::size_t(symbol)];
    const int last = basics.back();
    basics[std::size_t(at)] = last;
    basicIndex[std::size_t(last)] = at;
    basics.pop_back();
    basicIndex[std::size_t(symbol)] = -1;
    return row;
  }

  void substitute(int symbol, const Row& row)
  {
    const std::vector<int> targets = std::move(columns[std::size_t(symbol)]);
    columns[std::size_t(symbol)].clear();
    for (int basic : targets) {
      Row& target = *rowOf[std::size_t(basic)];
      const double c = target.coefficient(symbol);
      target.remove(symbol);
      target.addRow(
          row, c, [&](int gained) { columns[std::size_t(gained)].push_back(basic); },
          [&](int lost) { unlist(lost, basic); });
      if (restricted(basic) && target.constant < 0)
        infeasible.push_back(basic);
    }
    objective.substitute(symbol, row);
    if (artificial)
      artificial->substitute(symbol, row);
  }

  void pivot(int leaving, int entering)
  {
    auto row = takeRow(leaving);
    row->solveFor(leaving, entering);
    substitute(entering, *row);
    setBasic(entering, std::move(row));
  }

  // Primal simplex on `target`, entering by the lowest symbol (Bland's rule, so that
  // the degenerate steps common in layouts cannot cycle).
  void optimize(const Row& target, double residue = epsilon)
  {
    for (;;) {
      int entering = -1;
      for (const auto& [symbol, coefficient] : target.cells)
        if (kinds[std::size_t(symbol)] != Kind::dummy && coefficient < -residue) {
          entering = symbol;
          break;
        }
      if (entering < 0)
        return;
      int leaving = -1;
      double best = std::numeric_limits<double>::max();
      for (int basic : columns[std::size_t(entering)]) {
        if (!restricted(basic))
          continue;
        const Row& row = *rowOf[std::size_t(basic)];
        const double c = row.coefficient(entering);
        if (c >= -epsilon)
          continue;
        const double ratio = -row.constant / c;
        if (ratio < best - epsilon || (ratio < best + epsilon && basic < leaving)) {
          best = std::min(best, ratio);
          leaving = basic;
        }
      }
      if (leaving < 0)
        throw std::logic_error("layout solver: objective is unbounded");
      pivot(leaving, entering);
    }
  }

  // Restores feasibility after constants changed, keeping optimality. Answers the
  // symbol whose row cannot be made feasible, or -1.
  int dualOptimize()
  {
    while (!infeasible.empty()) {
      const int leaving = infeasible.back();
      infeasible.pop_back();
      if (!isBasic(leaving) || rowOf[std::size_t(leaving)]->constant >= 0)
        continue;
      const Row& row = *rowOf[std::size_t(leaving)];
      int entering = -1;
      double best = std::numeric_limits<double>::max();
      for (const auto& [symbol, coefficient] : row.cells) {
        if (coefficient <= epsilon || kinds[std::size_t(symbol)] == Kind::dummy)
          continue;
        const double ratio = objective.coefficient(symbol) / coefficient;
        if (ratio < best - epsilon || (ratio < best + epsilon && symbol < entering)) {
          best = std::min(best, ratio);
          entering = symbol;
        }
      }
      if (entering < 0) {
        infeasible.clear();
        return leaving;
      }
      pivot(leaving, entering);
    }
    return -1;
  }

  std::unique_ptr<Row> createRow(const Expression& expression, Relation relation, double weight, Record& record,
                                 int id)
  {
    auto row = std::make_unique<Row>();
    const double sign = relation == Relation::lessOrEqual ? -1.0 : 1.0;
    record.negated = sign < 0;
    row->constant = sign * expression.constant;
    for (const auto& term : expression.terms) {
      if (nearZero(term.coefficient))
        continue;
      if (const Row* basicRow = rowOf[std::size_t(term.variable)].get())
        row->addRow(*basicRow, sign * term.coefficient);
      else
        row->add(term.variable, sign * term.coefficient);
    }
    const bool isRequired = weight == required;
    if (relation != Relation::equal) {
      record.marker = newSymbol(Kind::slack, id);
      record.markerCoefficient = -1;
      row->add(record.marker, -1);
      if (!isRequired) {
        record.other = newSymbol(Kind::error, id);
        row->add(record.other, 1);
        objective.add(record.other, weight);
      }
    } else if (isRequired) {
      record.marker = newSymbol(Kind::dummy, id);
      record.markerCoefficient = 1;
      row->add(record.marker, 1);
    } else {
      record.marker = newSymbol(Kind::error, id);
      record.other = newSymbol(Kind::error, id);
      record.markerCoefficient = -1;
      row->add(record.marker, -1);
      row->add(record.other, 1);
      objective.add(record.marker, weight);
      objective.add(record.other, weight);
    }
    if (row->constant < 0)
      row->scale(-1);
    return row;
  }

  int chooseSubject(const Row& row, const Record& record) const
  {
    for (const auto& [symbol, coefficient] : row.cells)
      if (kinds[std::size_t(symbol)] == Kind::external)
        return symbol;
    for (int candidate : {record.marker, record.other})
      if (candidate >= 0 && (kinds[std::size_t(candidate)] == Kind::slack || kinds[std::size_t(candidate)] == Kind::error) &&
          row.coefficient(candidate) < 0)
        return candidate;
    return -1;
  }

  bool allDummies(const Row& row) const
  {
    return std::all_of(row.cells.begin(), row.cells.end(),
                       [&](const auto& cell) { return kinds[std::size_t(cell.first)] == Kind::dummy; });
  }

  // The required constraints whose markers a row names.
  std::vector<ConstraintId> requiredOwners(const Row& row, int alsoSymbol) const
  {
    std::vector<ConstraintId> owners;
    auto note = [&](int symbol) {
      const int owner = ownerOf[std::size_t(symbol)];
      if (owner < 0 || !records[std::size_t(owner)] || records[std::size_t(owner)]->weight != required)
        return;
      if (std::find(owners.begin(), owners.end(), owner) == owners.end())
        owners.push_back(owner);
    };
    if (alsoSymbol >= 0)
      note(alsoSymbol);
    for (const auto& [symbol, coefficient] : row.cells)
      note(symbol);
    return owners;
  }

  int markerLeavingRow(int marker) const
  {
    double bestNegative = std::numeric_limits<double>::max();
    double bestPositive = std::numeric_limits<double>::max();
    int first = -1, second = -1, third = -1;
    for (int basic : columns[std::size_t(marker)]) {
      const Row& row = *rowOf[std::size_t(basic)];
      const double c = row.coefficient(marker);
      if (c == 0.0)
        continue;
      if (!restricted(basic)) {
        if (third < 0 || basic < third)
          third = basic;
      } else if (c < 0) {
        const double ratio = -row.constant / c;
        if (ratio < bestNegative || (ratio == bestNegative && basic < first)) {
          bestNegative = ratio;
          first = basic;
        }
      } else {
        const double ratio = row.constant / c;
        if (ratio < bestPositive || (ratio == bestPositive && basic < second)) {
          bestPositive = ratio;
          second = basic;
        }
      }
    }
    return first >= 0 ? first : second >= 0 ? second : third;
  }

  void dropSymbol(int symbol)
  {
    if (isBasic(symbol))
      takeRow(symbol);
    for (int basic : columns[std::size_t(symbol)])
      rowOf[std::size_t(basic)]->remove(symbol);
    columns[std::size_t(symbol)].clear();
    objective.remove(symbol);
  }

  // Takes a constraint's equation out of the tableau through its marker.
  void removeEquation(const Record& record)
  {
    for (int error : {record.marker, record.other}) {
      if (error < 0 || kinds[std::size_t(error)] != Kind::error)
        continue;
      if (const Row* row = rowOf[std::size_t(error)].get())
        objective.addRow(*row, -record.weight);
      else
        objective.add(error, -record.weight);
    }
    if (isBasic(record.marker)) {
      takeRow(record.marker);
    } else if (int leaving = markerLeavingRow(record.marker); leaving >= 0) {
      auto row = takeRow(leaving);
      row->solveFor(leaving, record.marker);
      substitute(record.marker, *row);
    }
    // Both symbols belonged to this equation alone; clear rounding residue.
    dropSymbol(record.marker);
    if (record.other >= 0)
      dropSymbol(record.other);
  }

  // Shifts the marker as a change of the constraint's constant by `delta` would.
  // Answers a basic dummy left other than zero (an equality that can no longer
  // hold), else -1.
  int shiftConstant(const Record& record, double delta)
  {
    const double shift = (record.negated ? -delta : delta) / record.markerCoefficient;
    int broken = -1;
    auto check = [&](int basic, const Row& row) {
      if (kinds[std::size_t(basic)] == Kind::dummy) {
        if (!nearZero(row.constant))
          broken = basic;
      } else if (restricted(basic) && row.constant < 0) {
        infeasible.push_back(basic);
      }
    };
    if (Row* row = rowOf[std::size_t(record.marker)].get()) {
      row->constant -= shift;
      check(record.marker, *row);
      return broken;
    }
    for (int basic : columns[std::size_t(record.marker)]) {
      Row& row = *rowOf[std::size_t(basic)];
      row.constant += row.coefficient(record.marker) * shift;
      check(basic, row);
    }
    objective.constant += objective.coefficient(record.marker) * shift;
    return broken;
  }
};

LinearSolver::LinearSolver() : impl_(new Impl) {}

LinearSolver::~LinearSolver() { delete impl_; }

LinearSolver::Variable LinearSolver::addVariable() { return impl_->newSymbol(Impl::Kind::external); }

double LinearSolver::value(Variable variable) const
{
  const Row* row = impl_->rowOf[std::size_t(variable)].get();
  return row ? row->constant : 0.0;
}

std::size_t LinearSolver::constraintCount() const { return impl_->live; }

bool LinearSolver::contains(ConstraintId id) const
{
  return id >= 0 && std::size_t(id) < impl_->records.size() && impl_->records[std::size_t(id)].has_value();
}

double LinearSolver::constantOf(ConstraintId id) const { return impl_->records[std::size_t(id)]->constant; }

LinearSolver::AddResult LinearSolver::add(const Expression& expression, Relation relation, double weight)
{
  Impl& s = *impl_;
  const int id = int(s.records.size());
  s.records.emplace_back(Impl::Record{});
  Impl::Record& record = *s.records.back();
  record.constant = expression.constant;
  record.weight = weight;
  s.heaviest = std::max(s.heaviest, weight);
  auto row = s.createRow(expression, relation, weight, record, id);

  int subject = s.chooseSubject(*row, record);
  if (subject < 0 && s.allDummies(*row)) {
    if (!nearZero(row->constant)) {
      auto conflicting = s.requiredOwners(*row, -1);
      std::erase(conflicting, id);
      s.records.back().reset();
      s.dropSymbol(record.marker); // never entered the tableau
      return {std::nullopt, conflicting};
    }
    subject = record.marker;
  }

  if (subject >= 0) {
    row->solveFor(subject);
    s.substitute(subject, *row);
    s.setBasic(subject, std::move(row));
  } else {
    // No symbol can take the row: minimise an artificial variable standing for it.
    const int art = s.newSymbol(Impl::Kind::slack);
    s.setBasic(art, std::make_unique<Row>(*row));
    s.artificial = std::make_unique<Row>(*row);
    s.optimize(*s.artificial);
    const bool satisfiable = nearZero(s.artificial->constant);
    std::vector<ConstraintId> conflicting;
    if (!satisfiable)
      conflicting = s.requiredOwners(*s.artificial, -1);
    s.artificial.reset();
    if (!satisfiable) {
      // The tableau is the old system plus art's definition: take the equation out
      // again, and art with it.
      Impl::Record copy = record;
      s.records.back().reset();
      s.removeEquation(copy);
      s.dropSymbol(art);
      std::erase(conflicting, id);
      if (s.dualOptimize() >= 0)
        throw std::logic_error("layout solver: tableau left infeasible");
      s.optimize(s.objective, s.objectiveResidue());
      return {std::nullopt, conflicting};
    }
    if (s.isBasic(art)) {
      auto artRow = s.takeRow(art);
      if (!artRow->cells.empty()) {
        int entering = -1;
        for (const auto& [symbol, coefficient] : artRow->cells)
          if (s.kinds[std::size_t(symbol)] == Impl::Kind::slack || s.kinds[std::size_t(symbol)] == Impl::Kind::error) {
            entering = symbol;
            break;
          }
        if (entering < 0)
          entering = artRow->cells.front().first;
        artRow->solveFor(art, entering);
        s.substitute(entering, *artRow);
        s.setBasic(entering, std::move(artRow));
      }
    }
    s.dropSymbol(art);
  }
  ++s.live;
  s.optimize(s.objective, s.objectiveResidue());
  return {id, {}};
}

void LinearSolver::remove(ConstraintId id)
{
  if (!contains(id))
    return;
  Impl& s = *impl_;
  const Impl::Record record = *s.records[std::size_t(id)];
  s.records[std::size_t(id)].reset();
  --s.live;
  s.removeEquation(record);
  s.dualOptimize();
  s.optimize(s.objective, s.objectiveResidue());
}

LinearSolver::AddResult LinearSolver::setConstant(ConstraintId id, double constant)
{
  Impl& s = *impl_;
  Impl::Record& record = *s.records[std::size_t(id)];
  const double delta = constant - record.constant;
  if (delta == 0.0)
    return {id, {}};
  record.constant = constant;
  int stuck = s.shiftConstant(record, delta);
  if (stuck < 0)
    stuck = s.dualOptimize();
  if (stuck < 0)
    return {id, {}};
  // The new constant cannot hold: report the row's constraints and go back.
  auto conflicting = s.requiredOwners(*s.rowOf[std::size_t(stuck)], stuck);
  if (std::find(conflicting.begin(), conflicting.end(), id) == conflicting.end())
    conflicting.push_back(id);
  record.constant -= delta;
  s.infeasible.clear();
  s.shiftConstant(record, -delta);
  for (int basic : s.basics)
    if (s.restricted(basic) && s.rowOf[std::size_t(basic)]->constant < 0)
      s.infeasible.push_back(basic);
  if (s.dualOptimize() >= 0)
    throw std::logic_error("layout solver: tableau left infeasible");
  return {std::nullopt, conflicting};
}

} // namespace detail
