#include "core/shared/viewmodels/ViewByConfidenceOptions.h"

std::optional<ViewByConfidenceOptions> viewByConfidenceOptions(std::int64_t rawValue)
{
  switch (rawValue) {
  case 0:
    return ViewByConfidenceOptions::all;
  case 1:
    return ViewByConfidenceOptions::iDontKnowIt;
  case 2:
    return ViewByConfidenceOptions::iKnowIt;
  default:
    return std::nullopt;
  }
}

std::optional<ReviewType> reviewType(std::int64_t rawValue)
{
  switch (rawValue) {
  case 0:
    return ReviewType::all;
  case 1:
    return ReviewType::weak;
  default:
    return std::nullopt;
  }
}

ViewByConfidenceOptions viewByConfidenceOptions(ReviewType review)
{
  switch (review) {
  case ReviewType::weak:
    return ViewByConfidenceOptions::iDontKnowIt;
  case ReviewType::all:
    break;
  }
  return ViewByConfidenceOptions::all;
}
