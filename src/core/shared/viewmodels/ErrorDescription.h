#pragma once

#include <exception>
#include <string>

// The localised description of a caught error, as the logs write it.
std::string localizedDescription(const std::exception_ptr& error);
