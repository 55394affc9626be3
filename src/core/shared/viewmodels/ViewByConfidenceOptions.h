#pragma once

#include <cstdint>
#include <optional>

// The confidence filter of a deck's card list.
enum class ViewByConfidenceOptions : std::int64_t { all = 0, iDontKnowIt = 1, iKnowIt = 2 };

// The scope of a review: every card, or the weak ones (those the iDontKnowIt filter keeps).
enum class ReviewType : std::int64_t { all = 0, weak = 1 };

// None for any other raw value.
std::optional<ViewByConfidenceOptions> viewByConfidenceOptions(std::int64_t rawValue);
std::optional<ReviewType> reviewType(std::int64_t rawValue);
// The filter a review of that scope applies.
ViewByConfidenceOptions viewByConfidenceOptions(ReviewType review);
