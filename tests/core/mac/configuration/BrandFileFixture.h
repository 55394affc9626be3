#pragma once

#include "core/mac/configuration/JSONAppConfiguration.h"
#include "platform/foundation/Bundle.h"
#include "support/TemporaryDirectory.h"

#include <nlohmann/json.hpp>

#include <fstream>
#include <memory>
#include <optional>
#include <string>

// A bundle in a temporary folder holding an Info.json and, unless told otherwise, a
// brand.json; the smallest valid brand file to start from, with every optional key
// left out.
class BrandFileFixture {
public:
  using json = nlohmann::json;

  static json minimalBrandFile()
  {
    return json::parse(R"({
      "brand": "Lexishelf", "brand_key": "jqt", "company_name": "Lexishelf Press", "enable_shop_now": false,
      "SignIn": {"logo": "logo_sign_in", "logo_loader": "logo_sign_in_loader", "skip_terms_of_service": true,
                 "enable_account_creation": false, "enable_support_link": true},
      "Onboarding": {"enabled": true},
      "Library": {"enable_flashcards": true},
      "Reader": {},
      "theme_colors_a": {"color1": "#010101", "color2": "#020202", "color3": "#030303", "color4": "#040404",
                         "color5": "#050505", "color6": "#060606", "color7": "#070707", "color8": "#080808",
                         "color9": "#090909", "color10": "#0A0A0A", "default": "#0B0B0B"},
      "theme_colors_b": {"color1": "#110000", "color2": "#120000", "color3": "#130000", "color4": "#140000",
                         "color5": "#150000", "color6": "#160000", "color7": "#170000", "color8": "#180000",
                         "color9": "#190000", "color10": "#1A0000", "default": "#1B0000"},
      "theme_colors_c": {"color1": "#000021", "color2": "#000022", "color3": "#000023", "color4": "#000024",
                         "color5": "#000025", "color6": "#000026", "color7": "#000027", "color8": "#000028",
                         "color9": "#000029", "color10": "#00002A"}
    })");
  }

  static json minimalInfo()
  {
    return json::parse(R"({"CFBundleIdentifier": "org.lexishelf.test", "CFBundleName": "Lexishelf",
                           "CFBundleShortVersionString": "2.5",
                           "CFBundleURLTypes": [{"CFBundleURLSchemes": ["lexishelf"]}]})");
  }

  // Writes the files; none leaves the brand file out.
  void write(const std::optional<std::string>& brandFile, const json& info = minimalInfo())
  {
    std::ofstream(directory.path() / "Info.json") << info.dump();
    std::filesystem::remove(directory.path() / "brand.json");
    if (brandFile)
      std::ofstream(directory.path() / "brand.json", std::ios::binary) << *brandFile;
  }
  void write(const json& brandFile, const json& info = minimalInfo()) { write(std::optional(brandFile.dump()), info); }

  // A fresh bundle each time, so that a changed Info.json is read again.
  std::shared_ptr<JSONAppConfiguration> load()
  {
    bundle = std::make_unique<Bundle>(directory.path().string());
    return std::make_shared<JSONAppConfiguration>("brand", *bundle);
  }

  TemporaryDirectory directory{"lexishelf-brand"};
  std::unique_ptr<Bundle> bundle;
};
