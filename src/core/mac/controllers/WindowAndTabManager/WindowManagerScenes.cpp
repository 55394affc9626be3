#include "core/mac/controllers/WindowAndTabManager/WindowManagerScenes.h"

#include "core/mac/controllers/LaunchViewController.h"
#include "core/mac/controllers/LoadingViewController.h"
#include "platform/appkit/app/NSStoryboard.h"
#include "platform/appkit/views/make.h"

void registerWindowManagerScenes()
{
  NSStoryboard::registerScene("Main", "LaunchViewController", [] { return make<LaunchViewController>(NSCoder{}); });
  NSStoryboard::registerScene("Library", "LoadingViewController",
                              [] { return make<LoadingViewController>(NSCoder{}); });
}
