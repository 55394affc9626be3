#include "core/mac/controllers/Auth/AuthScenes.h"

#include "core/mac/controllers/Auth/SSOLoginViewController.h"
#include "core/mac/controllers/Auth/WebLoginViewController.h"
#include "platform/appkit/app/NSStoryboard.h"
#include "platform/appkit/views/make.h"

void registerAuthScenes()
{
  NSStoryboard::registerScene("Auth", "SSOLoginViewController", [] { return make<SSOLoginViewController>(NSCoder{}); });
  NSStoryboard::registerScene("Auth", "WebLoginViewController", [] { return make<WebLoginViewController>(NSCoder{}); });
}
