#include "core/shared/viewmodels/AlertText.h"

#include "platform/foundation/Localization.h"

std::string AlertText::resolved() const { return isKey_ ? NSLocalizedString(text_) : text_; }
