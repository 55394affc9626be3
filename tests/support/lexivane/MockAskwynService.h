#pragma once

#include "platform/lexivane/AskwynService.h"

#include <gmock/gmock.h>

#include <memory>
#include <string>
#include <vector>

// The study-question service for tests of the system's study-question models.
class MockAskwynService : public AskwynService {
public:
  MOCK_METHOD(Task<bool>, isAskwynEnabled, (JQBrandKeyEnum), (override));
  MOCK_METHOD(Token, getManifest, (const std::string&, std::shared_ptr<JQTaskCallbackForAskwynManifest>), (override));
  MOCK_METHOD(Token, getEnrichmentStatus,
              (const std::shared_ptr<JQAskwynManifest>&, const std::vector<JQAskwynEnrichmentToken>&,
               std::shared_ptr<JQTaskCallbackForAskwynEnrichmentStatus>),
              (override));
  MOCK_METHOD(Token, getContentURL,
              (const std::string&, const std::string&, std::shared_ptr<JQTaskDelegateForString>), (override));
  MOCK_METHOD(Token, getProgressListUrl, (const std::string&, std::shared_ptr<JQTaskDelegateForString>), (override));
};
