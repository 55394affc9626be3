#pragma once

#include "platform/lexivane/study/AskwynService.h"

#include <functional>
#include <memory>
#include <string>

class AccountSession;
class LexivaneDatabase;
class RemoteService;

// The study-question service of one account: question sets per book as the remote
// service describes them, and the account's state of each set in the framework's
// store. It answers only while that account is signed in, after the remote service's
// latency, and fails with code 503 while the network monitor reports offline.
class LexivaneAskwynService : public AskwynService, public std::enable_shared_from_this<LexivaneAskwynService> {
public:
  struct Settings {
    std::string accountId;
    std::weak_ptr<AccountSession> accounts;
    std::weak_ptr<LexivaneDatabase> database;
    std::shared_ptr<RemoteService> remote;
  };

  explicit LexivaneAskwynService(Settings settings);

  Task<bool> isAskwynEnabled(JQBrandKeyEnum brand) override;
  Token getManifest(const std::string& bookId, std::shared_ptr<JQTaskCallbackForAskwynManifest> delegate) override;
  Token getEnrichmentStatus(const std::shared_ptr<JQAskwynManifest>& manifest,
                            const std::vector<JQAskwynEnrichmentToken>& tokens,
                            std::shared_ptr<JQTaskCallbackForAskwynEnrichmentStatus> delegate) override;
  // Opening a set's page completes a set that was incomplete.
  Token getContentURL(const std::string& bookId, const std::string& enrichmentId,
                      std::shared_ptr<JQTaskDelegateForString> delegate) override;
  Token getProgressListUrl(const std::string& bookId, std::shared_ptr<JQTaskDelegateForString> delegate) override;

private:
  template <class T>
  using Work = std::function<T(LexivaneDatabase&)>;
  template <class T>
  static Task<T> answer(std::shared_ptr<LexivaneAskwynService> self, Work<T> work);
  template <class T>
  std::function<Task<T>()> deferred(const char* member, Work<T> work);

  Settings settings_;
};
