#include "core/mac/app/SoftwareUpdateWrangler.h"

#include "platform/update/UpdaterController.h"

// Placeholder bodies until the update controller lands.
SoftwareUpdateWrangler::SoftwareUpdateWrangler() = default;
SoftwareUpdateWrangler::~SoftwareUpdateWrangler() = default;
void SoftwareUpdateWrangler::setup(const std::string&) {}
void SoftwareUpdateWrangler::doUpdateCheck(const std::any&) {}
