#pragma once

#include "platform/update/UpdateAlert.h"

// The application's presenter of update alerts (Updater::setAlertPresenter): an
// application-modal alert. A newer version offers "More Info…", which answers true;
// the other outcomes only inform.
bool presentUpdateAlert(const UpdateAlert& alert);
