#pragma once

#include "platform/appkit/app/EnvironmentValues.h"

#include <memory>

class NSFont;

// The declarative text styles in the system face: at the standard text size body is
// 13 points, headline 13 points bold and subheadline 11 points; each grows with the
// environment's text-size factor, as a scaled metric does.
namespace Declarative {

std::shared_ptr<NSFont> body(const EnvironmentValues& environment);
std::shared_ptr<NSFont> headline(const EnvironmentValues& environment);
std::shared_ptr<NSFont> subheadline(const EnvironmentValues& environment);

} // namespace Declarative
