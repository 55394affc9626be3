#pragma once

#include "platform/foundation/Task.h"
#include "platform/lexivane/study/JQAskwynEnrichmentToken.h"
#include "platform/lexivane/base/JQBrandKeyEnum.h"

#include <memory>
#include <string>
#include <vector>

class JQAskwynManifest;
class JQTaskCallbackForAskwynEnrichmentStatus;
class JQTaskCallbackForAskwynManifest;
class JQTaskCancellationToken;
class JQTaskDelegateForString;

// The signed-in account's study questions: per book, the question sets the service
// has and the account's state of each. Callback-style members call back once, on a
// later turn of the main queue, and return a token that cancels them.
class AskwynService {
public:
  using Token = std::shared_ptr<JQTaskCancellationToken>;

  virtual ~AskwynService() = default;

  // The brand has study questions and the account may use them; taskFailed(1, 503)
  // while offline.
  virtual Task<bool> isAskwynEnabled(JQBrandKeyEnum brand) = 0;
  // Success with the book's manifest, success with none for a book without question
  // sets, failure(403, "Disabled by publisher") or failure(503) offline.
  virtual Token getManifest(const std::string& bookId, std::shared_ptr<JQTaskCallbackForAskwynManifest> delegate) = 0;
  // The states of the given sets (every set for an empty list).
  virtual Token getEnrichmentStatus(const std::shared_ptr<JQAskwynManifest>& manifest,
                                    const std::vector<JQAskwynEnrichmentToken>& tokens,
                                    std::shared_ptr<JQTaskCallbackForAskwynEnrichmentStatus> delegate) = 0;
  // The address of a set's page; opening it completes the set.
  virtual Token getContentURL(const std::string& bookId, const std::string& enrichmentId,
                              std::shared_ptr<JQTaskDelegateForString> delegate) = 0;
  // The address of the book's progress page.
  virtual Token getProgressListUrl(const std::string& bookId, std::shared_ptr<JQTaskDelegateForString> delegate) = 0;
};
