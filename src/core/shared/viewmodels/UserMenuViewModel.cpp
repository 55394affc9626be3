#include "core/shared/viewmodels/UserMenuViewModel.h"

#include "platform/dependencies/Unimplemented.h"

UserMenuViewModel::UserMenuViewModel()
    : myAccountAction(unimplementedCallback<>(DECLARATION("UserMenuViewModel.myAccountAction"))),
      feedbackAction(unimplementedCallback<>(DECLARATION("UserMenuViewModel.feedbackAction"))),
      helpAction(unimplementedCallback<>(DECLARATION("UserMenuViewModel.helpAction"))),
      aboutAction(unimplementedCallback<>(DECLARATION("UserMenuViewModel.aboutAction"))),
      signOutAction(unimplementedCallback<>(DECLARATION("UserMenuViewModel.signOutAction")))
{
}
