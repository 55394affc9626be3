#include "core/shared/viewmodels/UserViewModel.h"

#include "core/shared/dependencies/UserServiceClient.h"
#include "core/shared/viewmodels/library_v2/LibraryViewModel_V2.h"
#include "platform/dependencies/Dependency.h"
#include "platform/foundation/MainThread.h"
#include "platform/logging/LogDebug.h"

#include <cstdio>
#include <exception>

UserViewModel::UserViewModel()
    : userService_(std::make_unique<Dependency<UserServiceClient>>(__FILE__, __LINE__))
{
  signedIn = (*userService_)().isSignedIn();
}

UserViewModel::~UserViewModel() = default;

std::string UserViewModel::description() const
{
  char address[32];
  std::snprintf(address, sizeof address, "%p", static_cast<const void*>(this));
  return std::string("<UserViewModel: ") + address + ">";
}

void UserViewModel::processJWT(const std::string&)
{
  assertMainThread();
  recordedCalls_.push_back("processJWT");
}

void UserViewModel::processSignInLink(const std::shared_ptr<JQLink>&)
{
  assertMainThread();
  recordedCalls_.push_back("processSignInLink");
}

Task<> UserViewModel::handleAlertAction(AlertAction action)
{
  recordedCalls_.push_back("handleAlertAction");
  if (std::holds_alternative<Quit>(action) && onUserDidRequestQuitApp)
    onUserDidRequestQuitApp();
  co_return;
}

Task<> UserViewModel::signOut()
{
  try {
    co_await (*userService_)().signOut();
  } catch (const std::exception& error) {
    logDebug(std::string("UserViewModel:signOut - failed: ") + error.what());
  }
  signedIn = false;
}

void UserViewModel::cancelWebAuthSession() { recordedCalls_.push_back("cancelWebAuthSession"); }

std::shared_ptr<LibraryViewModel_V2> UserViewModel::libraryViewModel_V2()
{
  if (!libraryViewModel_)
    libraryViewModel_ = std::make_shared<LibraryViewModel_V2>();
  return libraryViewModel_;
}
