#include "platform/foundation/Bundle.h"

#include "platform/foundation/Locale.h"
#include "platform/foundation/TestHooks.h"
#include "platform/foundation/URL.h"
#include "platform/foundation/detail/DefaultsValueJSON.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

struct Bundle::Info {
  DefaultsValue::Dictionary dictionary;
  std::string error;
};

namespace {

// A plain file or folder name: no separators, no parent step, not empty.
bool isPlainName(std::string_view name)
{
  return !name.empty() && name != "." && name != ".." && name.find('/') == std::string_view::npos &&
         name.find('\0') == std::string_view::npos;
}

bool isRelativeInside(std::string_view subdirectory)
{
  if (subdirectory.starts_with('/'))
    return false;
  for (const auto& part : fs::path(subdirectory))
    if (!part.empty() && !isPlainName(part.native()))
      return false;
  return true;
}

const std::string* textValue(const DefaultsValue::Dictionary& dictionary, const std::string& key)
{
  const auto it = dictionary.find(key);
  return it == dictionary.end() ? nullptr : it->second.getIf<std::string>();
}

// Reads the dictionary into `out`; answers what is wrong, or empty text.
std::string loadInfo(const fs::path& file, DefaultsValue::Dictionary& out)
{
  const auto describe = [&](const std::string& problem) { return "Info.json at " + file.string() + " " + problem; };
  std::ifstream in(file);
  if (!in)
    return describe("cannot be read");
  const auto json = nlohmann::json::parse(in, nullptr, false);
  if (json.is_discarded() || !json.is_object())
    return describe("is not a JSON object");
  const auto decoded = DefaultsValueJSON::decode(json);
  const auto* dictionary = decoded ? decoded->getIf<DefaultsValue::Dictionary>() : nullptr;
  if (!dictionary)
    return describe("holds a value that is not valid here");
  for (const char* key : {"CFBundleIdentifier", "CFBundleName"}) {
    const auto* text = textValue(*dictionary, key);
    if (!text || text->empty())
      return describe(std::string("has no text under \"") + key + "\"");
  }
  out = *dictionary;
  return {};
}

std::optional<std::vector<std::string>>& overriddenLocalizations()
{
  static std::optional<std::vector<std::string>> value;
  static auto& reset = TestHooks::clearedBeforeEachTest(value);
  return reset;
}

// The names of the text tables, sorted.
std::vector<std::string> localizationsIn(const fs::path& folder)
{
  std::vector<std::string> names;
  std::error_code error;
  for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error))
    if (it->path().extension() == ".json" && it->is_regular_file(error))
      names.push_back(it->path().stem().string());
  std::sort(names.begin(), names.end());
  return names;
}

} // namespace

Bundle& Bundle::main()
{
  static Bundle bundle(defaultResourcePath());
  return bundle;
}

std::string Bundle::defaultResourcePath()
{
  if (const char* overridden = std::getenv("LEXISHELF_RESOURCES"); overridden && *overridden)
    return overridden;
  return LEXISHELF_RESOURCES_DIR;
}

Bundle::Bundle(std::string resourcePath) : resourcePath_(std::move(resourcePath)) {}
Bundle::~Bundle() = default;

std::optional<std::string> Bundle::path(std::string_view name, std::string_view ext,
                                        std::string_view subdirectory) const
{
  if (!isPlainName(name) || ext.find('/') != std::string_view::npos || !isRelativeInside(subdirectory))
    return std::nullopt;
  std::string fileName(name);
  if (!ext.empty())
    fileName += "." + std::string(ext);
  const fs::path file = fs::path(resourcePath_) / subdirectory / fileName;
  std::error_code error;
  if (!fs::is_regular_file(file, error))
    return std::nullopt;
  return file.string();
}

std::optional<URL> Bundle::url(std::string_view name, std::string_view ext, std::string_view subdirectory) const
{
  const auto file = path(name, ext, subdirectory);
  if (!file)
    return std::nullopt;
  return URL::fileURL(*file);
}

const Bundle::Info& Bundle::info() const
{
  if (!info_) {
    info_ = std::make_unique<Info>();
    info_->error = loadInfo(fs::path(resourcePath_) / "Info.json", info_->dictionary);
  }
  if (!info_->error.empty())
    throw BundleError(info_->error);
  return *info_;
}

const DefaultsValue::Dictionary& Bundle::infoDictionary() const { return info().dictionary; }

std::optional<DefaultsValue> Bundle::object(std::string_view infoDictionaryKey) const
{
  const auto& dictionary = infoDictionary();
  const auto it = dictionary.find(std::string(infoDictionaryKey));
  if (it == dictionary.end())
    return std::nullopt;
  return it->second;
}

std::optional<std::string> Bundle::infoText(std::string_view infoDictionaryKey) const
{
  const auto* text = textValue(infoDictionary(), std::string(infoDictionaryKey));
  return text ? std::optional(*text) : std::nullopt;
}

std::string Bundle::bundleIdentifier() const { return *textValue(infoDictionary(), "CFBundleIdentifier"); }

std::string Bundle::bundleName() const { return *textValue(infoDictionary(), "CFBundleName"); }

std::optional<std::string> Bundle::shortVersionString() const { return infoText("CFBundleShortVersionString"); }

std::vector<std::string> Bundle::urlSchemes() const
{
  std::vector<std::string> schemes;
  const auto types = object("CFBundleURLTypes");
  const auto* typeList = types ? types->getIf<DefaultsValue::Array>() : nullptr;
  if (!typeList)
    return schemes;
  for (const auto& type : *typeList) {
    const auto* entry = type.getIf<DefaultsValue::Dictionary>();
    const auto found = entry ? entry->find("CFBundleURLSchemes") : DefaultsValue::Dictionary::const_iterator();
    if (!entry || found == entry->end())
      continue;
    if (const auto* list = found->second.getIf<DefaultsValue::Array>())
      for (const auto& scheme : *list)
        if (const auto* text = scheme.getIf<std::string>())
          schemes.push_back(*text);
  }
  return schemes;
}

std::vector<std::string> Bundle::preferredLocalizations() const
{
  if (const auto& overridden = overriddenLocalizations())
    return *overridden;
  const auto available = localizationsIn(fs::path(resourcePath_) / "localisation");
  if (available.empty())
    return {};
  const auto user = Locale::current();
  const auto named = [&](auto matches) { return std::find_if(available.begin(), available.end(), matches); };
  auto found = named([&](const std::string& name) { return Locale(name).identifier() == user.identifier(); });
  if (found == available.end())
    found = named([&](const std::string& name) { return Locale(name).languageCode() == user.languageCode(); });
  if (found == available.end())
    found = named([](const std::string& name) { return name == "en"; });
  return {found == available.end() ? available.front() : *found};
}

void Bundle::overridePreferredLocalizations(std::optional<std::vector<std::string>> localizations)
{
  overriddenLocalizations() = std::move(localizations);
}
