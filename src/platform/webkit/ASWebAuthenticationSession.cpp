#include "platform/webkit/ASWebAuthenticationSession.h"

#include "platform/foundation/MainScheduler.h"
#include "platform/foundation/MainThread.h"
#include "platform/foundation/URL.h"
#include "platform/webkit/ASWebAuthenticationPage.h"
#include "platform/webkit/ASWebAuthenticationTestBackend.h"

#include <utility>

struct ASWebAuthenticationSession::State : std::enable_shared_from_this<State> {
  State(const URL& url, std::string scheme, CompletionHandler handler)
      : url(url), callbackURLScheme(std::move(scheme)), handler(std::move(handler))
  {
  }

  // The first outcome decides; it is delivered on a later turn, and only while the
  // session still exists.
  void decide(std::optional<URL> callbackURL, std::optional<ASWebAuthenticationSessionError> error)
  {
    if (decided)
      return;
    decided = true;
    MainScheduler::main().post([weak = weak_from_this(), callbackURL = std::move(callbackURL), error = std::move(error)] {
      auto state = weak.lock();
      if (!state)
        return;
      state->page.reset();
      const auto handler = state->handler;
      if (handler)
        handler(callbackURL, error);
    });
  }

  ASWebAuthenticationPage::Completion completion()
  {
    return [weak = weak_from_this()](const std::optional<URL>& callbackURL,
                                     const std::optional<ASWebAuthenticationSessionError>& error) {
      if (auto state = weak.lock())
        state->decide(callbackURL, error);
    };
  }

  void answer(const ASWebAuthenticationTestBackend::Answer& scripted)
  {
    if (scripted.error)
      return decide(std::nullopt, scripted.error);
    decide(scripted.callbackURL, std::nullopt);
  }

  URL url;
  std::string callbackURLScheme;
  CompletionHandler handler;
  std::unique_ptr<ASWebAuthenticationPage> page;
  bool started = false;
  bool decided = false;
};

ASWebAuthenticationSession::ASWebAuthenticationSession(const URL& url, std::string callbackURLScheme,
                                                       CompletionHandler completionHandler)
    : state_(std::make_shared<State>(url, std::move(callbackURLScheme), std::move(completionHandler)))
{
}

ASWebAuthenticationSession::~ASWebAuthenticationSession() = default;

bool ASWebAuthenticationSession::start()
{
  assertMainThread("ASWebAuthenticationSession::start");
  if (state_->started)
    return false;
  state_->started = true;
  ASWebAuthenticationTestBackend::record({ASWebAuthenticationTestBackend::Call::Kind::start,
                                          state_->url.absoluteString(), state_->callbackURLScheme,
                                          prefersEphemeralWebBrowserSession});
  if (auto scripted = ASWebAuthenticationTestBackend::takeAnswer()) {
    state_->answer(*scripted);
    return true;
  }
  if (auto factory = ASWebAuthenticationPage::factory(state_->url.scheme())) {
    state_->page = factory({state_->url, state_->callbackURLScheme, prefersEphemeralWebBrowserSession},
                           state_->completion());
    return true;
  }
  state_->decide(std::nullopt,
                 ASWebAuthenticationSessionError(ASWebAuthenticationSessionError::Code::presentationContextInvalid,
                                                 "No sign-in page serves \"" + state_->url.scheme() + ":\" addresses."));
  return true;
}

void ASWebAuthenticationSession::cancel()
{
  assertMainThread("ASWebAuthenticationSession::cancel");
  ASWebAuthenticationTestBackend::record({ASWebAuthenticationTestBackend::Call::Kind::cancel,
                                          state_->url.absoluteString(), state_->callbackURLScheme,
                                          prefersEphemeralWebBrowserSession});
  if (!state_->started || state_->decided)
    return;
  state_->page.reset();
  state_->decide(std::nullopt, ASWebAuthenticationSessionError(ASWebAuthenticationSessionError::Code::canceledLogin));
}
