#pragma once

#include "platform/dependencies/DependencyKey.h"
#include "platform/dependencies/Unimplemented.h"
#include "platform/foundation/MainThread.h"
#include "platform/lexivane/base/LexivaneError.h"
#include "platform/lexivane/base/ProgressEvent.h"
#include "platform/reactive/Observable.h"
#include "platform/reactive/operators/Just.h"

#include <functional>
#include <memory>

class JQLink;
class SSOSignOutAllowedDelegate;

// Lexivane's link processor, which tracks deep links while they are processed. Read by
// its type; nothing of the system depends on it yet. The live value asks the session
// for its current link processor at every call. Without a session, and without an
// implementation, the streams complete at once and the other endpoints do nothing;
// none of them reports. Main thread.
struct LinkProcessorClient {
  std::function<Observable<std::shared_ptr<JQLink>>()> linksReadyForLibraryProcessing =
      unimplemented<Observable<std::shared_ptr<JQLink>>()>(
          DECLARATION("LinkProcessorClient.linksReadyForLibraryProcessing"),
          Observable<std::shared_ptr<JQLink>>::empty());
  std::function<void()> clearLinksForLibraryProcessing = [] {
    assertMainThread("LinkProcessorClient.clearLinksForLibraryProcessing");
  };
  // Kept weakly by the link processor.
  std::function<void(std::shared_ptr<SSOSignOutAllowedDelegate>)> setSignOutAllowedDelegate =
      [](const std::shared_ptr<SSOSignOutAllowedDelegate>&) {
        assertMainThread("LinkProcessorClient.setSignOutAllowedDelegate");
      };
  std::function<Observable<bool>()> getIsSigningInPublisher = unimplemented<Observable<bool>()>(
      DECLARATION("LinkProcessorClient.getIsSigningInPublisher"), Observable<bool>::empty());
  std::function<Observable<ProgressEvent>()> getProgressPublisher = unimplemented<Observable<ProgressEvent>()>(
      DECLARATION("LinkProcessorClient.getProgressPublisher"), Observable<ProgressEvent>::empty());
  std::function<Observable<LexivaneError>()> getLinkErrorsPublisher = unimplemented<Observable<LexivaneError>()>(
      DECLARATION("LinkProcessorClient.getLinkErrorsPublisher"), Observable<LexivaneError>::empty());
};

template <>
struct DependencyKey<LinkProcessorClient> {
  static LinkProcessorClient liveValue();
  static LinkProcessorClient testValue() { return LinkProcessorClient(); }
  static LinkProcessorClient previewValue() { return liveValue(); }
};
