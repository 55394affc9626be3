#pragma once

#include <memory>

class NSColor;

// The declarative framework's own colours.
namespace Declarative {

// The standard blue: a little lighter in the dark appearance.
std::shared_ptr<NSColor> blue();

} // namespace Declarative
