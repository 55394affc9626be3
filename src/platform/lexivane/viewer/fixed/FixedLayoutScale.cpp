#include "platform/lexivane/viewer/fixed/FixedLayoutScale.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

// Sizes come from layout in floating point: a page that fits to within this is shown whole.
constexpr double tolerance = 1e-6;

} // namespace

double FixedLayoutScale::clamp(double scale)
{
  if (!std::isfinite(scale))
    return 1.0;
  return std::clamp(scale, minScale, maxScale);
}

double FixedLayoutScale::fitScale(Fit fit, Size view, Size content)
{
  if (view.width <= 0 || view.height <= 0 || content.width <= 0 || content.height <= 0)
    return 1.0;
  switch (fit) {
  case Fit::width:
    return clamp(view.width / content.width);
  case Fit::height:
    return clamp(view.height / content.height);
  case Fit::none:
    break;
  }
  return 1.0;
}

void FixedLayoutScale::setScaleDidChange(ScaleDidChange scaleDidChange)
{
  scaleDidChange_ = std::move(scaleDidChange);
}

void FixedLayoutScale::setViewSize(Size view)
{
  view_ = view;
  refit();
  report(false);
}

void FixedLayoutScale::setContentSize(Size content)
{
  content_ = content;
  refit();
  report(false);
}

void FixedLayoutScale::setScale(double scale)
{
  fit_ = Fit::none;
  scale_ = clamp(scale);
  report(true);
}

void FixedLayoutScale::fitToWidth()
{
  fit_ = Fit::width;
  refit();
  report(true);
}

void FixedLayoutScale::fitToHeight()
{
  fit_ = Fit::height;
  refit();
  report(true);
}

bool FixedLayoutScale::isZoomedOut() const
{
  return content_.width * scale_ <= view_.width + tolerance && content_.height * scale_ <= view_.height + tolerance;
}

void FixedLayoutScale::refit()
{
  // Without a view or content yet there is nothing to fit to: keep the scale until there is.
  if (fit_ != Fit::none && view_.width > 0 && view_.height > 0 && content_.width > 0 && content_.height > 0)
    scale_ = fitScale(fit_, view_, content_);
}

void FixedLayoutScale::report(bool always)
{
  // Until there is a view and a page, whether the page fits means nothing.
  if (view_.width <= 0 || view_.height <= 0 || content_.width <= 0 || content_.height <= 0)
    return;
  const bool zoomedOut = isZoomedOut();
  if (!always && scale_ == reportedScale_ && zoomedOut == reportedZoomedOut_)
    return;
  reportedScale_ = scale_;
  reportedZoomedOut_ = zoomedOut;
  if (scaleDidChange_)
    scaleDidChange_(scale_, zoomedOut);
}
