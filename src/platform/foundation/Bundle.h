#pragma once

#include "platform/foundation/DefaultsValue.h"

#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

class URL;

// A missing or unreadable Info.json, or one without the application's identifier
// or name: the build is broken and start-up cannot go on.
class BundleError : public std::runtime_error {
public:
  using std::runtime_error::runtime_error;
};

// The application's resources folder and its Info.json.
class Bundle {
public:
  // The repository's resources folder, or the folder LEXISHELF_RESOURCES names.
  static Bundle& main();
  static std::string defaultResourcePath();

  explicit Bundle(std::string resourcePath);
  ~Bundle();

  const std::string& resourcePath() const { return resourcePath_; }

  // "name.ext" (or just "name" when ext is empty) in the resources folder or one of
  // its subfolders; none when there is no such file. Names that would leave the
  // folder ("..", absolute paths, '/' in name or ext) find nothing.
  std::optional<std::string> path(std::string_view name, std::string_view ext = {},
                                  std::string_view subdirectory = {}) const;
  std::optional<URL> url(std::string_view name, std::string_view ext = {},
                         std::string_view subdirectory = {}) const;

  // Info.json, read on first use. Throw BundleError when it is missing or malformed.
  const DefaultsValue::Dictionary& infoDictionary() const;
  std::optional<DefaultsValue> object(std::string_view infoDictionaryKey) const;
  // The text under the key; none when the key is absent or holds something else.
  // Every key but the identifier and the name is optional: "CFBundleShortVersionString",
  // "CFBundleVersion", "JQAppcastIdentifier", "JQServerAppIdentifier", ...
  std::optional<std::string> infoText(std::string_view infoDictionaryKey) const;
  std::string bundleIdentifier() const;
  std::string bundleName() const;
  std::optional<std::string> shortVersionString() const;
  // Every scheme of every URL type, in order.
  std::vector<std::string> urlSchemes() const;

  // The localisation the user's locale picks among the bundle's text tables
  // (localisation/<name>.json): the one named like the locale, else the first with its
  // language, else "en", else the first by name. Empty when the bundle has no table.
  std::vector<std::string> preferredLocalizations() const;
  // Tests: replaces every bundle's answer until reset (none); reset before each test.
  static void overridePreferredLocalizations(std::optional<std::vector<std::string>> localizations);

private:
  struct Info;
  const Info& info() const;

  std::string resourcePath_;
  mutable std::unique_ptr<Info> info_;
};
