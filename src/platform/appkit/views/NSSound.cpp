#include "platform/appkit/views/NSSound.h"

#include "platform/appkit/views/detail/Recorded.h"
#include "platform/foundation/MainThread.h"
#include "platform/foundation/TestHooks.h"

#include <QApplication>

void NSSound::beep()
{
  assertMainThread("NSSound.beep");
  if (runContext() == RunContext::test) {
    ++detail::Recorded::beeps();
    return;
  }
  QApplication::beep();
}
