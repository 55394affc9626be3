#pragma once

#include <string>

enum class WKUserScriptInjectionTime { atDocumentStart, atDocumentEnd };

// Script the web view runs in every page it loads.
struct WKUserScript {
  WKUserScript(std::string source, WKUserScriptInjectionTime injectionTime, bool forMainFrameOnly)
      : source(std::move(source)), injectionTime(injectionTime), isForMainFrameOnly(forMainFrameOnly)
  {
  }

  std::string source;
  WKUserScriptInjectionTime injectionTime;
  bool isForMainFrameOnly;
  bool operator==(const WKUserScript&) const = default;
};
