#pragma once

#include "platform/lexivane/base/JQAppAnalytics.h"
#include "platform/lexivane/base/JQAppConfig.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

// Records what the framework sends to analytics.
class RecordingAnalytics : public JQAppAnalytics {
public:
  void logLexivaneEvent(const std::string& name, const std::map<std::string, std::string>&) override
  {
    events.push_back(name);
  }
  void setLexivaneCrashContextString(const std::string& key, const std::string& value) override
  {
    context[key] = value;
  }
  void setLexivaneCrashContextBool(const std::string& key, bool value) override
  {
    context[key] = value ? "true" : "false";
  }

  std::vector<std::string> events;
  std::map<std::string, std::string> context;
};

// An edition's configuration with plain, settable answers.
class TestAppConfig : public JQAppConfig {
public:
  NotificationCenter& getNotificationCenter() override
  {
    return center ? *center : JQAppConfig::getNotificationCenter();
  }
  JQServiceTargetEnum getServiceTarget() override { return JQServiceTargetEnum::production; }
  JQNotesTargetEnum getNotesTarget() override { return JQNotesTargetEnum{0}; }
  JQVestibraMethodEnum getVestibraMethod() override { return JQVestibraMethodEnum::platformDefault; }
  std::string getAppBrand() override { return brand; }
  std::string getAppName() override { return "Libravo"; }
  std::string getAppVersion() override { return "1.0"; }
  std::string getSideLoadedBooksFolder() override { return sideLoadedFolder; }
  std::vector<std::string> getInitialHighlighterNames() override { return highlighterNames; }
  std::vector<JQHighlighterColorEnum> getInitialHighlighterColors() override { return highlighterColors; }
  std::string getDefaultHighlighterName() override { return "default"; }
  std::string getAttributionDisclaimer() override { return attributionDisclaimer; }
  bool preferOfflineDeepLinks() override { return false; }
  std::vector<std::string> getBookLinkingUrlSchemes() override { return linkingSchemes; }
  std::vector<std::string> getBookLinkingUrlHostnames() override { return linkingHosts; }
  std::shared_ptr<JQAppAnalytics> getAppAnalytics() override { return analytics; }
  bool useBridgeAuthentication() override { return false; }
  bool enableContentControls() override { return contentControls; }
  std::string getLocalizedSelectImageLabel() override { return ""; }
  bool enableSelectImage() override { return selectImage; }
  bool useExperimentalMathjaxBeta() override { return false; }

  NotificationCenter* center = nullptr; // none: the default centre
  std::string brand = "jqt";
  std::string sideLoadedFolder = " "; // blank, as the mock configuration answers: none
  std::string attributionDisclaimer;
  std::vector<std::string> highlighterNames{"Main", "Review", "Unpaired"};
  std::vector<JQHighlighterColorEnum> highlighterColors{JQHighlighterColorEnum{5}, JQHighlighterColorEnum{3}};
  std::vector<std::string> linkingSchemes{"libravo", ""};
  std::vector<std::string> linkingHosts{"books.example.org"};
  std::shared_ptr<RecordingAnalytics> analytics = std::make_shared<RecordingAnalytics>();
  bool contentControls = false;
  bool selectImage = false;
};
