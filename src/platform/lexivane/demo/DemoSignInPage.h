#pragma once

#include "platform/foundation/Cancellable.h"
#include "platform/webkit/ASWebAuthenticationPage.h"

#include <memory>
#include <string>

class DemoService;
class DemoTokenStore;

// The demo service's sign-in page: a small window listing the demo accounts. Choosing
// one issues a one-time sign-in token and answers
// "<callback scheme>://libravo?access_token=<token>"; "Cancel" or closing the window
// answers canceledLogin. Under test nothing is shown: the page takes the next scripted
// answer, or stays open until its session ends. While DemoService::takeSignInFailure has
// failures, a page opened shows nothing and answers presentationContextInvalid.
class DemoSignInPage : public ASWebAuthenticationPage {
public:
  static constexpr const char* scheme = "lexivane-demo";

  // Serves the scheme from now on, with this service's accounts and tokens.
  static void serve(std::shared_ptr<const DemoService> service, std::weak_ptr<DemoTokenStore> tokens);

  // Test script, reset before each test.
  static void queueAccount(std::string accountId);
  static void queueCancel();

  DemoSignInPage(Request request, Completion completion, std::shared_ptr<const DemoService> service,
                 std::weak_ptr<DemoTokenStore> tokens);
  ~DemoSignInPage() override;

  void choose(const std::string& accountId);
  void cancel();

private:
  void fail(const std::string& message);
  void showWindow();

  struct Window;
  Request request_;
  Completion completion_;
  std::shared_ptr<const DemoService> service_;
  std::weak_ptr<DemoTokenStore> tokens_;
  std::unique_ptr<Window> window_;
  Cancellable scriptedAnswer_;
};
