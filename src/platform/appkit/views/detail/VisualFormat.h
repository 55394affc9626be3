#pragma once

#include "platform/appkit/views/NSLayoutConstraint.h"

#include <memory>
#include <string>
#include <vector>

namespace detail {

// The visual format language of layout constraints:
//   (H:|V:)? (|connection)? [view(predicates)?] (connection [view(...)?])* (connection|)?
// where a connection is nothing (adjacent), "-" (standard spacing: 8 between views,
// 20 to the superview's edge) or "-predicates-", and a predicate is
// (==|>=|<=)? (number | metric | view name) (@priority)?.
class VisualFormat {
public:
  static std::vector<std::shared_ptr<NSLayoutConstraint>> constraints(const std::string& format,
                                                                     NSLayoutFormatOptions options,
                                                                     const NSLayoutConstraint::Metrics& metrics,
                                                                     const NSLayoutConstraint::Views& views);
};

} // namespace detail
