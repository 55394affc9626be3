#include "core/mac/app/StorageFailureReporter.h"

#include "core/mac/ui/dialogs/QuestionHandler.h"
#include "platform/foundation/Localization.h"
#include "platform/foundation/MainScheduler.h"
#include "platform/foundation/MainThread.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/lexivane/base/JQStorageEventsMonitor.h"

#include <any>

StorageFailureReporter::StorageFailureReporter(NotificationCenter& center) : center_(center)
{
  token_ = center_.addObserver(JQStorageEventsMonitor::WriteDidFailNotification, {}, [this](const Notification& note) {
    if (const auto* failure = std::any_cast<JQWriteFailureRecord>(&note.object))
      show(*failure);
  });
}

StorageFailureReporter::~StorageFailureReporter() { center_.removeObserver(token_); }

void StorageFailureReporter::show(const JQWriteFailureRecord& failure)
{
  assertMainThread("StorageFailureReporter.show");
  // A failure that comes while one is on screen (a second write of the same gesture)
  // would stack a second sheet over the first.
  if (showing_)
    return;
  const auto key = failure.what + '\n' + failure.reason;
  const double now = MainScheduler::main().now();
  if (const auto last = lastShown_.find(key); last != lastShown_.end() && now - last->second < repeatInterval)
    return;
  lastShown_[key] = now;
  showing_ = true;
  presentError(NSLocalizedString(failure.what),
               failure.reason.empty() ? NSLocalizedString("Please try again.") : NSLocalizedString(failure.reason));
  showing_ = false;
}

void StorageFailureReporter::tellIfSettingsAreNotSaved(const UserDefaults& defaults)
{
  if (toldOfSettings_ || !defaults.isSavingOff())
    return;
  toldOfSettings_ = true;
  presentError(NSLocalizedString("Settings Cannot Be Saved"),
               NSLocalizedString("The settings file is damaged and no copy of it could be kept, so it is left as it "
                                 "is. Changes to settings last until you quit."));
}
