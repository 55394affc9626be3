#include "core/mac/ui/UIKitScenes.h"

#include "core/mac/ui/controllers/NoScrollStackViewController.h"
#include "core/mac/ui/controllers/OneButtonViewController.h"
#include "core/mac/ui/controllers/RoundWrapperViewController.h"
#include "core/mac/ui/controllers/SimpleButtonViewController.h"
#include "core/mac/ui/controllers/SingleButtonViewController.h"
#include "core/mac/ui/controllers/SingleMessageViewController.h"
#include "core/mac/ui/controllers/SingleStringViewController.h"
#include "core/mac/ui/controllers/StackViewController.h"
#include "core/mac/ui/dialogs/AskQuestionThreeViewController.h"
#include "core/mac/ui/dialogs/AskQuestionVerticalViewController.h"
#include "core/mac/ui/dialogs/AskQuestionViewController.h"
#include "core/mac/ui/popups/PopupScenes.h"
#include "core/mac/ui/progress/ProgressIndicatorViewController.h"
#include "platform/appkit/app/NSStoryboard.h"
#include "platform/appkit/views/make.h"

namespace {

template <class Controller>
void registerCommon(const char* identifier)
{
  NSStoryboard::registerScene("Common", identifier, [] { return make<Controller>(NSCoder{}); });
}

} // namespace

void registerUIKitScenes()
{
  registerCommon<AskQuestionViewController>("AskQuestionViewController");
  registerCommon<AskQuestionThreeViewController>("AskQuestionThreeViewController");
  registerCommon<AskQuestionVerticalViewController>("AskQuestionVerticalViewController");
  registerCommon<ProgressIndicatorViewController>("ProgressIndicatorViewController");
  registerCommon<SingleButtonViewController>("SingleButtonViewController");
  registerCommon<OneButtonViewController>("OneButtonViewController");
  registerCommon<SimpleButtonViewController>("SimpleButtonViewController");
  registerCommon<SingleStringViewController>("SingleStringViewController");
  registerCommon<SingleMessageViewController>("SingleMessageViewController");
  registerCommon<NoScrollStackViewController>("NoScrollStackViewController");
  registerCommon<StackViewController>("StackViewController");
  registerCommon<RoundWrapperViewController>("RoundWrapperViewController");
  registerPopupScenes();
}
