#include "platform/foundation/Localization.h"

#include "platform/foundation/Bundle.h"

#include <nlohmann/json.hpp>

#include <QtGlobal>

#include <fstream>

Localization& Localization::main()
{
  static Localization localization = [] {
    const auto& bundle = Bundle::main();
    const auto path = bundle.path("en", "json", "localisation");
    Localization loaded(path.value_or(bundle.resourcePath() + "/localisation/en.json"));
    if (loaded.loadIssue())
      qWarning("%s", loaded.loadIssue()->c_str());
    return loaded;
  }();
  return localization;
}

Localization::Localization(const std::string& tablePath)
{
  std::ifstream in(tablePath);
  if (!in) {
    loadIssue_ = "Localisation table " + tablePath + " cannot be read";
    return;
  }
  const auto json = nlohmann::json::parse(in, nullptr, false);
  if (json.is_discarded() || !json.is_object()) {
    loadIssue_ = "Localisation table " + tablePath + " is not a JSON object";
    return;
  }
  std::string skipped;
  for (const auto& [key, value] : json.items()) {
    if (value.is_string())
      table_.emplace(key, value.get<std::string>());
    else
      skipped += (skipped.empty() ? "\"" : ", \"") + key + "\"";
  }
  if (!skipped.empty())
    loadIssue_ = "Localisation table " + tablePath + " has entries that are not text: " + skipped;
}

std::string Localization::localizedString(const std::string& key) const
{
  const auto it = table_.find(key);
  return it == table_.end() ? key : it->second;
}

std::string NSLocalizedString(const std::string& key, const std::string&)
{
  return Localization::main().localizedString(key);
}
