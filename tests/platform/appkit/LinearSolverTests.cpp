#include "platform/appkit/views/detail/LinearSolver.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <random>
#include <set>

using detail::LinearSolver;
using Relation = LinearSolver::Relation;

namespace {

constexpr double required = LinearSolver::required;

// x + k (relation) 0 written as the expression the solver takes.
LinearSolver::Expression expr(std::vector<LinearSolver::Term> terms, double constant)
{
  return {std::move(terms), constant};
}

TEST(LinearSolver, RequiredAndWeightedConstraints)
{
  LinearSolver solver;
  auto x = solver.addVariable(), y = solver.addVariable();
  // x == 10, y >= x + 5, y == 100 weakly, y <= 40 strongly: y settles at 40.
  ASSERT_TRUE(solver.add(expr({{x, 1}}, -10), Relation::equal, required).id);
  ASSERT_TRUE(solver.add(expr({{y, 1}, {x, -1}}, -5), Relation::greaterOrEqual, required).id);
  ASSERT_TRUE(solver.add(expr({{y, 1}}, -100), Relation::equal, 1).id);
  auto strong = solver.add(expr({{y, 1}}, -40), Relation::lessOrEqual, 1000).id;
  ASSERT_TRUE(strong);
  EXPECT_DOUBLE_EQ(solver.value(x), 10);
  EXPECT_DOUBLE_EQ(solver.value(y), 40);

  // The weak wish wins once the strong limit goes.
  solver.remove(*strong);
  EXPECT_DOUBLE_EQ(solver.value(y), 100);
}

TEST(LinearSolver, ConstantChangesResolveInPlace)
{
  LinearSolver solver;
  auto left = solver.addVariable(), width = solver.addVariable(), right = solver.addVariable();
  ASSERT_TRUE(solver.add(expr({{left, 1}}, -20), Relation::equal, required).id);
  auto widthId = solver.add(expr({{width, 1}}, -100), Relation::equal, required).id;
  ASSERT_TRUE(widthId);
  ASSERT_TRUE(solver.add(expr({{right, 1}, {left, -1}, {width, -1}}, 0), Relation::equal, required).id);
  auto atMost = solver.add(expr({{right, 1}}, -400), Relation::lessOrEqual, required).id;
  ASSERT_TRUE(atMost);
  EXPECT_DOUBLE_EQ(solver.value(right), 120);

  for (double w : {150.0, 0.0, 380.0, 42.5}) {
    EXPECT_TRUE(solver.setConstant(*widthId, -w).id);
    EXPECT_DOUBLE_EQ(solver.value(right), 20 + w);
  }
  // 390 would break right <= 400: refused, the old constant stays and the four
  // constraints that decide right are named.
  auto refused = solver.setConstant(*widthId, -390);
  EXPECT_FALSE(refused.id);
  EXPECT_EQ(refused.conflicting.size(), 4u);
  EXPECT_DOUBLE_EQ(solver.constantOf(*widthId), -42.5);
  EXPECT_DOUBLE_EQ(solver.value(right), 62.5);
  // Widening the limit lets it through.
  EXPECT_TRUE(solver.setConstant(*atMost, -1000).id);
  EXPECT_TRUE(solver.setConstant(*widthId, -390).id);
  EXPECT_DOUBLE_EQ(solver.value(right), 410);
}

TEST(LinearSolver, ConflictingRequiredConstraintIsRefusedWithTheOthersInvolved)
{
  struct Case {
    const char* name;
    Relation relation;
    double constant;
  };
  // With a == 0 + b, b == 50 and a <= 30 in place:
  const Case cases[] = {
      {"a == 80", Relation::equal, -80},
      {"a >= 40", Relation::greaterOrEqual, -40},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    LinearSolver solver;
    auto a = solver.addVariable(), b = solver.addVariable(), unrelated = solver.addVariable();
    auto tie = solver.add(expr({{a, 1}, {b, -1}}, 0), Relation::equal, required).id;
    auto fixed = solver.add(expr({{b, 1}}, -20), Relation::equal, required).id;
    auto limit = solver.add(expr({{a, 1}}, -30), Relation::lessOrEqual, required).id;
    auto other = solver.add(expr({{unrelated, 1}}, -5), Relation::equal, required).id;
    ASSERT_TRUE(tie && fixed && limit && other);
    auto result = solver.add(expr({{a, 1}}, c.constant), c.relation, required);
    EXPECT_FALSE(result.id);
    std::set<int> named(result.conflicting.begin(), result.conflicting.end());
    EXPECT_FALSE(named.count(*other)) << "a constraint on another variable takes no part";
    EXPECT_TRUE(named.count(*tie) || named.count(*limit));
    // Nothing changed, and the solver goes on.
    EXPECT_DOUBLE_EQ(solver.value(a), 20);
    EXPECT_DOUBLE_EQ(solver.value(unrelated), 5);
    EXPECT_EQ(solver.constraintCount(), 4u);
    EXPECT_TRUE(solver.setConstant(*fixed, -25).id);
    EXPECT_DOUBLE_EQ(solver.value(a), 25);
  }
}

TEST(LinearSolver, RedundantEqualityIsAcceptedUntilItsConstantDisagrees)
{
  LinearSolver solver;
  auto x = solver.addVariable();
  auto first = solver.add(expr({{x, 1}}, -10), Relation::equal, required).id;
  auto second = solver.add(expr({{x, 1}}, -10), Relation::equal, required).id;
  ASSERT_TRUE(first && second);
  auto changed = solver.setConstant(*second, -12);
  EXPECT_FALSE(changed.id);
  EXPECT_DOUBLE_EQ(solver.value(x), 10);
  solver.remove(*first);
  EXPECT_TRUE(solver.setConstant(*second, -12).id);
  EXPECT_DOUBLE_EQ(solver.value(x), 12);
}

// Random systems changed step by step must end where a solver built from scratch with
// the same constraints ends: same total weighted violation, every required one held.
struct Equation {
  std::vector<LinearSolver::Term> terms;
  double constant;
  Relation relation;
  double weight;
};

double violation(const Equation& equation, const std::vector<double>& values)
{
  double sum = equation.constant;
  for (const auto& term : equation.terms)
    sum += term.coefficient * values[std::size_t(term.variable)];
  switch (equation.relation) {
  case Relation::equal:
    return std::abs(sum);
  case Relation::greaterOrEqual:
    return std::max(0.0, -sum);
  case Relation::lessOrEqual:
    return std::max(0.0, sum);
  }
  return 0;
}

struct Outcome {
  double cost = 0;
  double requiredViolation = 0;
};

Outcome measure(const LinearSolver& solver, int variables, const std::vector<Equation>& equations)
{
  std::vector<double> values;
  for (int v = 0; v < variables; ++v)
    values.push_back(solver.value(v));
  Outcome outcome;
  for (const auto& equation : equations) {
    const double v = violation(equation, values);
    if (equation.weight == required)
      outcome.requiredViolation = std::max(outcome.requiredViolation, v);
    else
      outcome.cost += equation.weight * v;
  }
  return outcome;
}

TEST(LinearSolver, IncrementalChangesMatchAFreshSolve)
{
  std::mt19937 random(20240611);
  auto uniform = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(random); };
  const double weights[] = {required, required, 1, 10, 1000};
  for (int round = 0; round < 60; ++round) {
    SCOPED_TRACE(round);
    const int variables = uniform(2, 8);
    LinearSolver solver;
    for (int v = 0; v < variables; ++v)
      solver.addVariable();
    // Weak pulls to keep every variable bounded.
    std::map<int, Equation> live;
    for (int v = 0; v < variables; ++v) {
      Equation equation{{{v, 1}}, -double(uniform(0, 50)), Relation::equal, 0.5};
      auto id = solver.add({equation.terms, equation.constant}, equation.relation, equation.weight).id;
      ASSERT_TRUE(id);
      live[*id] = equation;
    }
    for (int step = 0; step < 40; ++step) {
      const int action = uniform(0, 9);
      if (action < 5 || live.size() <= std::size_t(variables)) {
        Equation equation;
        const int count = uniform(1, 3);
        for (int t = 0; t < count; ++t)
          equation.terms.push_back({uniform(0, variables - 1), double(uniform(-2, 2) == 0 ? 1 : uniform(-2, 2))});
        equation.constant = uniform(-60, 60);
        equation.relation = Relation(uniform(0, 2));
        equation.weight = weights[uniform(0, 4)];
        auto result = solver.add({equation.terms, equation.constant}, equation.relation, equation.weight);
        if (result.id) {
          live[*result.id] = equation;
        } else {
          // A refusal must be a real conflict: a fresh solver refuses it too.
          ASSERT_EQ(equation.weight, required);
          LinearSolver fresh;
          for (int v = 0; v < variables; ++v)
            fresh.addVariable();
          for (const auto& [id, s] : live) {
            if (s.weight == required) {
              ASSERT_TRUE(fresh.add({s.terms, s.constant}, s.relation, s.weight).id);
            }
          }
          EXPECT_FALSE(fresh.add({equation.terms, equation.constant}, equation.relation, equation.weight).id);
          for (int id : result.conflicting)
            EXPECT_TRUE(live.count(id)) << "names only constraints it holds";
        }
      } else if (action < 7) {
        auto it = std::next(live.begin(), uniform(0, int(live.size()) - 1));
        if (it->second.terms.size() == 1 && it->second.weight == 0.5)
          continue;
        solver.remove(it->first);
        live.erase(it);
      } else {
        auto it = std::next(live.begin(), uniform(0, int(live.size()) - 1));
        const double constant = uniform(-60, 60);
        if (solver.setConstant(it->first, constant).id)
          it->second.constant = constant;
        else
          EXPECT_EQ(solver.constantOf(it->first), it->second.constant);
      }
      std::vector<Equation> equations;
      for (const auto& [id, equation] : live)
        equations.push_back(equation);
      const Outcome incremental = measure(solver, variables, equations);
      ASSERT_LT(incremental.requiredViolation, 1e-6) << "step " << step;

      LinearSolver fresh;
      for (int v = 0; v < variables; ++v)
        fresh.addVariable();
      for (const auto& equation : equations)
        ASSERT_TRUE(fresh.add({equation.terms, equation.constant}, equation.relation, equation.weight).id) << "step " << step;
      const Outcome scratch = measure(fresh, variables, equations);
      ASSERT_NEAR(incremental.cost, scratch.cost, 1e-6 * std::max(1.0, scratch.cost)) << "step " << step;
    }
  }
}

// Layout weights span twelve orders of magnitude (a frame's stay at 1e-3, priority 999
// at 1e9); removing constraints among them leaves the objective's rounding behind.
TEST(LinearSolver, RemovalsAmongWeightsOfEveryMagnitudeLeaveTheSolverWorking)
{
  std::mt19937 random(7);
  auto uniform = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(random); };
  const double weights[] = {required, 1e-3, std::pow(10.0, 250 / 111.0), std::pow(10.0, 999 / 111.0)};
  for (int round = 0; round < 100; ++round) {
    SCOPED_TRACE(round);
    const int variables = uniform(3, 10);
    LinearSolver solver;
    std::vector<LinearSolver::ConstraintId> live;
    for (int v = 0; v < variables; ++v) {
      solver.addVariable();
      live.push_back(*solver.add(expr({{v, 1}}, -uniform(0, 900) / 7.0), Relation::equal, 1e-3).id);
    }
    for (int step = 0; step < 80; ++step) {
      if (live.empty() || uniform(0, 2) > 0) {
        std::vector<LinearSolver::Term> terms{{uniform(0, variables - 1), 1}};
        for (int more = uniform(0, 2); more > 0; --more)
          terms.push_back({uniform(0, variables - 1), uniform(0, 1) ? -1.0 : 0.5});
        const auto result = solver.add(expr(terms, uniform(-900, 900) / 3.0), Relation(uniform(0, 2)),
                                       weights[uniform(0, 3)]);
        if (result.id)
          live.push_back(*result.id);
      } else {
        const auto at = live.begin() + uniform(0, int(live.size()) - 1);
        ASSERT_NO_THROW(solver.remove(*at)) << "step " << step;
        live.erase(at);
      }
    }
  }
}

} // namespace
