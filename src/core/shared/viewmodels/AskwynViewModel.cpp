#include "core/shared/viewmodels/AskwynViewModel.h"

std::string AskwynViewModel::actionTitle(JQAskwynEnrichmentToken) const { return {}; }

std::string AskwynViewModel::accessibilityLabel(JQAskwynEnrichmentToken) const { return {}; }
