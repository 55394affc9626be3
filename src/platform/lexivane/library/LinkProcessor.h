#pragma once

#include "platform/lexivane/base/LexivaneError.h"
#include "platform/lexivane/base/ProgressEvent.h"
#include "platform/reactive/CurrentValueSubject.h"
#include "platform/reactive/PassthroughSubject.h"

#include <memory>

class JQLink;
class SSOSignOutAllowedDelegate;

// The framework's own link handling. Nothing of the system depends on its work, and the
// demo hands links to the system instead, so its streams stay quiet: no link ready,
// never signing in, no progress, no errors.
class LinkProcessor {
public:
  Observable<std::shared_ptr<JQLink>> linksReadyForLibraryProcessing() const { return linksReady_; }
  void clearLinksForLibraryProcessing() {}
  Observable<bool> isSigningIn() const { return isSigningIn_; }
  Observable<ProgressEvent> progress() const { return progress_; }
  Observable<LexivaneError> linkErrors() const { return linkErrors_; }

  // Kept weakly.
  std::weak_ptr<SSOSignOutAllowedDelegate> signOutAllowedDelegate;

private:
  CurrentValueSubject<std::shared_ptr<JQLink>> linksReady_{std::shared_ptr<JQLink>()};
  CurrentValueSubject<bool> isSigningIn_{false};
  PassthroughSubject<ProgressEvent> progress_;
  PassthroughSubject<LexivaneError> linkErrors_;
};
