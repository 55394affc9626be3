#pragma once

#include "platform/lexivane/base/JQEpubCustomScrollbarEnum.h"
#include "platform/lexivane/base/JQHighlighterColorEnum.h"
#include "platform/lexivane/base/JQNotesTargetEnum.h"
#include "platform/lexivane/base/JQServiceTargetEnum.h"
#include "platform/lexivane/base/JQVestibraMethodEnum.h"

#include <memory>
#include <string>
#include <vector>

class JQAppAnalytics;
class NotificationCenter;

// What the framework asks the edition. The system implements it; the requirements with
// a default answer are the framework's own and may be left alone.
class JQAppConfig {
public:
  virtual ~JQAppConfig() = default;

  // The centre the framework posts its notifications on; by default the application's.
  virtual NotificationCenter& getNotificationCenter();
  virtual JQServiceTargetEnum getServiceTarget() = 0;
  virtual JQNotesTargetEnum getNotesTarget() = 0;
  virtual JQVestibraMethodEnum getVestibraMethod() = 0;
  virtual std::string getAppBrand() = 0;
  virtual std::string getAppName() = 0;
  virtual std::string getAppVersion() = 0;
  virtual std::string getSideLoadedBooksFolder() = 0;
  // A new account's highlighters, paired by position; extra names or colours are ignored.
  virtual std::vector<std::string> getInitialHighlighterNames() = 0;
  virtual std::vector<JQHighlighterColorEnum> getInitialHighlighterColors() = 0;
  virtual std::string getDefaultHighlighterName() = 0;
  virtual std::string getAttributionDisclaimer() = 0;
  virtual bool preferOfflineDeepLinks() = 0;
  virtual std::vector<std::string> getBookLinkingUrlSchemes() = 0;
  virtual std::vector<std::string> getBookLinkingUrlHostnames() = 0;
  // None: the framework sends nothing.
  virtual std::shared_ptr<JQAppAnalytics> getAppAnalytics() = 0;
  virtual bool useBridgeAuthentication() = 0;
  virtual bool enableContentControls() = 0;
  virtual std::string getLocalizedSelectImageLabel() = 0;
  virtual bool enableSelectImage() = 0;
  virtual bool useMathjaxSvgRendering();
  virtual bool useMathJaxLazyLoading();
  virtual JQEpubCustomScrollbarEnum getEpubCustomScrollbarImplementation();
  virtual std::string getEpubCustomScrollbarCss();
  virtual bool useExperimentalMathjaxBeta() = 0;
};
