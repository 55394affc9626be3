#include "core/mac/app/DebugConsole.h"

#include "platform/appkit/controls/NSTextView.h"
#include "platform/foundation/MainScheduler.h"

void appendToDebugConsole(const std::string& line)
{
  MainScheduler::postFromAnyThread([line] {
    if (const auto console = debugConsoleTextView.get())
      console->setString(console->string() + line + "\n");
  });
}
