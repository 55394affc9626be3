#include "core/mac/configuration/BrandConfigurationError.h"

#include "platform/foundation/Localization.h"

std::string BrandConfigurationError::title() const { return NSLocalizedString("Fatal Error"); }
