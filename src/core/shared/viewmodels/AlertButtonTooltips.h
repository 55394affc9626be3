#pragma once

#include "platform/foundation/UUID.h"

#include <string>
#include <unordered_map>

// The tooltips of alert buttons by the button's identity, for the whole process:
// whoever builds an alert registers a button's tooltip here, and the alert presenter
// takes the entry out when it shows that button. Main thread only.
std::unordered_map<UUID, std::string>& alertButtonTooltips();
