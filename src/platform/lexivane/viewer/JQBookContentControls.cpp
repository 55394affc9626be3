#include "platform/lexivane/viewer/JQBookContentControls.h"

#include <array>
#include <cmath>

namespace {

double nearest(double value, const std::array<double, 3>& allowed)
{
  if (!std::isfinite(value))
    return allowed[0];
  double best = allowed[0];
  for (const double candidate : allowed)
    if (std::abs(candidate - value) < std::abs(best - value))
      best = candidate;
  return best;
}

} // namespace

JQBookContentControls::JQBookContentControls(bool enabled, Values defaults, Values current,
                                             std::function<void(const Values&)> apply)
    : enabled_(enabled), defaults_(defaults), values_(current), apply_(std::move(apply))
{
}

void JQBookContentControls::setFont(std::int32_t font)
{
  auto values = values_;
  values.font = font >= 0 && font < fontCount ? font : 1;
  change(values);
}

void JQBookContentControls::setMode(std::int32_t mode)
{
  auto values = values_;
  values.mode = mode >= 0 && mode < modeCount ? mode : 0;
  change(values);
}

void JQBookContentControls::setPaginatedView(bool paginated)
{
  auto values = values_;
  values.paginated = paginated;
  change(values);
}

void JQBookContentControls::setLineHeight(double lineHeight)
{
  auto values = values_;
  values.lineHeight = nearest(lineHeight, {1.0, 1.5, 2.0});
  change(values);
}

void JQBookContentControls::setPageMargin(double pageMargin)
{
  auto values = values_;
  values.pageMargin = nearest(pageMargin, {1.0, 2.5, 5.0});
  change(values);
}

void JQBookContentControls::setAll(std::int32_t font, double lineHeight, double pageMargin, std::int32_t mode,
                                   bool paginated)
{
  auto values = values_;
  values.font = font >= 0 && font < fontCount ? font : 1;
  values.lineHeight = nearest(lineHeight, {1.0, 1.5, 2.0});
  values.pageMargin = nearest(pageMargin, {1.0, 2.5, 5.0});
  values.mode = mode >= 0 && mode < modeCount ? mode : 0;
  values.paginated = paginated;
  change(values);
}

void JQBookContentControls::setVerticalPageMargins(std::int32_t top, std::int32_t bottom)
{
  auto values = values_;
  values.verticalMarginTop = top < 0 ? -1 : top;
  values.verticalMarginBottom = bottom < 0 ? -1 : bottom;
  change(values);
}

void JQBookContentControls::setDisablePaginatedScroll(bool disable)
{
  auto values = values_;
  values.disablePaginatedScroll = disable;
  change(values);
}

void JQBookContentControls::setPaginationColumnsMode(std::int32_t mode)
{
  auto values = values_;
  values.paginationColumnsMode = mode == 2 ? 2 : 1;
  change(values);
}

void JQBookContentControls::resetAllToDefault()
{
  change(defaults_);
}

void JQBookContentControls::change(Values values)
{
  values_ = values;
  if (apply_)
    apply_(values_);
}
