#pragma once

#include <string>

class Bundle;

// "Version 1.0.1": the localised "Version", a blank and the bundle's short version,
// then "." and its build number. " 8.2.0" stands in for a short version that is
// missing or not text, ".0" for such a build number.
std::string applicationVersionText(const Bundle& bundle);
// The same for the application's own bundle.
std::string applicationVersionText();
