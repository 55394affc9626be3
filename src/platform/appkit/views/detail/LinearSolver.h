#pragma once

#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

namespace detail {

// An incremental solver for systems of linear equalities and inequalities, each
// required or weighted, after the Cassowary algorithm (Badros, Borning and Stuckey):
// a simplex tableau kept in solved form, to which constraints are added and from
// which they are removed one at a time, and whose constants change in place, each
// change re-optimised from the last solution (the dual simplex) rather than from
// scratch.
//
// Required constraints hold exactly; a weighted one may be violated, at a cost of
// its weight for every unit. A required constraint that cannot hold together with
// the others is refused: the tableau stays as it was and the caller learns which
// required constraints took part in the conflict.
class LinearSolver {
public:
  using Variable = int;
  using ConstraintId = int;
  enum class Relation { lessOrEqual, equal, greaterOrEqual };
  struct Term {
    Variable variable;
    double coefficient;
  };
  // Σ terms + constant (relation) 0.
  struct Expression {
    std::vector<Term> terms;
    double constant = 0;
  };
  static constexpr double required = -1;

  struct AddResult {
    std::optional<ConstraintId> id; // none: refused
    // When refused: the constraints whose combination cannot hold with the new one.
    std::vector<ConstraintId> conflicting;
  };

  LinearSolver();
  ~LinearSolver();
  LinearSolver(const LinearSolver&) = delete;
  LinearSolver& operator=(const LinearSolver&) = delete;

  Variable addVariable();
  double value(Variable variable) const;

  // `weight` is `required` or a positive cost per unit of violation.
  AddResult add(const Expression& expression, Relation relation, double weight);
  void remove(ConstraintId id);
  bool contains(ConstraintId id) const;
  // Changes the constant of an added constraint. A required constraint whose new
  // constant cannot hold is refused: it keeps its old constant and the answer names
  // the conflicting constraints (the changed one among them).
  AddResult setConstant(ConstraintId id, double constant);
  double constantOf(ConstraintId id) const;

  std::size_t constraintCount() const;

private:
  struct Impl;
  Impl* impl_;
};

} // namespace detail
