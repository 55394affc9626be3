#include "core/shared/dependencies/LinkProcessorClient.h"

#include "platform/foundation/MainThread.h"
#include "platform/lexivane/accounts/LexivaneSession.h"
#include "platform/lexivane/library/LinkProcessor.h"
#include "platform/reactive/operators/Just.h"

namespace {

std::shared_ptr<LinkProcessor> linkProcessor(const char* endpoint)
{
  assertMainThread(endpoint);
  return LexivaneSession::linkProcessor();
}

} // namespace

LinkProcessorClient DependencyKey<LinkProcessorClient>::liveValue()
{
  static const LinkProcessorClient shared{
      .linksReadyForLibraryProcessing =
          [] {
            const auto processor = linkProcessor("LinkProcessorClient.linksReadyForLibraryProcessing");
            return processor ? processor->linksReadyForLibraryProcessing()
                             : Observable<std::shared_ptr<JQLink>>::empty();
          },
      .clearLinksForLibraryProcessing =
          [] {
            if (const auto processor = linkProcessor("LinkProcessorClient.clearLinksForLibraryProcessing"))
              processor->clearLinksForLibraryProcessing();
          },
      .setSignOutAllowedDelegate =
          [](std::shared_ptr<SSOSignOutAllowedDelegate> delegate) {
            if (const auto processor = linkProcessor("LinkProcessorClient.setSignOutAllowedDelegate"))
              processor->signOutAllowedDelegate = delegate;
          },
      .getIsSigningInPublisher =
          [] {
            const auto processor = linkProcessor("LinkProcessorClient.getIsSigningInPublisher");
            return processor ? processor->isSigningIn() : Observable<bool>::empty();
          },
      .getProgressPublisher =
          [] {
            const auto processor = linkProcessor("LinkProcessorClient.getProgressPublisher");
            return processor ? processor->progress() : Observable<ProgressEvent>::empty();
          },
      .getLinkErrorsPublisher =
          [] {
            const auto processor = linkProcessor("LinkProcessorClient.getLinkErrorsPublisher");
            return processor ? processor->linkErrors() : Observable<LexivaneError>::empty();
          },
  };
  return shared;
}
