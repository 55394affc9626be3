#pragma once

#include "platform/lexivane/study/AskwynService.h"
#include "platform/lexivane/study/JQAskwynManifest.h"
#include "platform/lexivane/study/JQTaskCallbackForAskwynEnrichmentStatus.h"
#include "platform/lexivane/study/JQTaskCallbackForAskwynManifest.h"
#include "platform/lexivane/base/JQTaskDelegateForString.h"

#include <gmock/gmock.h>

// A study-question service whose answers a test sets.
class MockAskwynService : public AskwynService {
public:
  MOCK_METHOD(Task<bool>, isAskwynEnabled, (JQBrandKeyEnum brand), (override));
  MOCK_METHOD(Token, getManifest,
              (const std::string& bookId, std::shared_ptr<JQTaskCallbackForAskwynManifest> delegate), (override));
  MOCK_METHOD(Token, getEnrichmentStatus,
              (const std::shared_ptr<JQAskwynManifest>& manifest, const std::vector<JQAskwynEnrichmentToken>& tokens,
               std::shared_ptr<JQTaskCallbackForAskwynEnrichmentStatus> delegate),
              (override));
  MOCK_METHOD(Token, getContentURL,
              (const std::string& bookId, const std::string& enrichmentId,
               std::shared_ptr<JQTaskDelegateForString> delegate),
              (override));
  MOCK_METHOD(Token, getProgressListUrl,
              (const std::string& bookId, std::shared_ptr<JQTaskDelegateForString> delegate), (override));
};
