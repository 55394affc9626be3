#include "platform/foundation/UserDefaults.h"

#include "platform/foundation/MainThread.h"
#include "platform/foundation/Paths.h"
#include "platform/foundation/TestHooks.h"
#include "platform/foundation/detail/DefaultsValueJSON.h"

#include <nlohmann/json.hpp>

#include <QSaveFile>
#include <QtGlobal>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;

struct UserDefaults::Impl {
  std::optional<fs::path> file;
  DefaultsValue::Dictionary values;
  DefaultsValue::Dictionary registered;
  std::optional<std::string> damageReport;
  bool lastWriteFailed = false;
  // Off when a damaged file could not be backed up: writing would destroy it.
  bool writingAllowed = true;

  void load();
  bool write();
  void persist();
};

namespace {

UserDefaults::GlobalDomainProvider& globalDomainProvider()
{
  static UserDefaults::GlobalDomainProvider provider;
  return provider;
}

std::string utcStamp()
{
  const std::time_t now = std::time(nullptr);
  std::tm utc{};
  gmtime_r(&now, &utc);
  char text[32];
  std::strftime(text, sizeof text, "%Y%m%dT%H%M%SZ", &utc);
  return text;
}

// Copies (never moves) the damaged file aside; empty path when that failed.
fs::path backUp(const fs::path& file)
{
  const std::string base = file.string() + ".damaged-" + utcStamp();
  fs::path backup = base;
  for (int n = 2; fs::exists(backup); ++n)
    backup = base + "-" + std::to_string(n);
  std::error_code error;
  fs::copy_file(file, backup, error);
  return error ? fs::path() : backup;
}

std::optional<std::int64_t> integerFromText(const std::string& text)
{
  std::int64_t value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size())
    return std::nullopt;
  return value;
}

std::optional<double> doubleFromText(const std::string& text)
{
  double value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size())
    return std::nullopt;
  return value;
}

std::int64_t integerFromDouble(double value)
{
  // Out of range or NaN would be undefined as a conversion.
  if (!(value > -9.2e18 && value < 9.2e18))
    return 0;
  return static_cast<std::int64_t>(value);
}

} // namespace

void UserDefaults::Impl::load()
{
  std::error_code error;
  if (!fs::exists(*file, error))
    return;
  std::ifstream in(*file, std::ios::binary);
  std::stringstream contents;
  contents << in.rdbuf();
  const auto json = nlohmann::json::parse(contents.str(), nullptr, false);
  std::vector<std::string> unreadable;
  if (json.is_discarded() || !json.is_object()) {
    unreadable.push_back("the file is not a JSON object");
  } else {
    for (const auto& [key, item] : json.items()) {
      if (auto value = DefaultsValueJSON::decode(item))
        values.emplace(key, std::move(*value));
      else
        unreadable.push_back("\"" + key + "\"");
    }
  }
  if (unreadable.empty())
    return;
  std::string what = unreadable.front();
  for (std::size_t i = 1; i < unreadable.size(); ++i)
    what += ", " + unreadable[i];
  const fs::path backup = backUp(*file);
  if (backup.empty()) {
    writingAllowed = false;
    damageReport = "Settings file " + file->string() + " is damaged (" + what +
                   ") and could not be backed up; changes are kept in memory only";
    return;
  }
  damageReport = "Settings file " + file->string() + " was damaged (" + what + "); a copy is kept at " +
                 backup.string();
  persist();
}

bool UserDefaults::Impl::write()
{
  nlohmann::json json = nlohmann::json::object();
  for (const auto& [key, value] : values)
    json[key] = DefaultsValueJSON::encode(value);
  const std::string text = json.dump(2);
  std::error_code error;
  fs::create_directories(file->parent_path(), error);
  QSaveFile out(QString::fromStdString(file->string()));
  if (!out.open(QIODevice::WriteOnly))
    return false;
  out.write(text.data(), static_cast<qint64>(text.size()));
  return out.commit();
}

void UserDefaults::Impl::persist()
{
  if (!file || !writingAllowed)
    return;
  lastWriteFailed = !write();
  if (lastWriteFailed)
    qWarning("Could not write the settings file %s", file->c_str());
}

UserDefaults& UserDefaults::standard()
{
  if (runContext() == RunContext::test) {
    static auto& testDefaults =
        TestHooks::clearedBeforeEachTest(*new UserDefaults, [](UserDefaults& d) { *d.impl_ = Impl(); });
    return testDefaults;
  }
  static UserDefaults defaults((fs::path(Paths::configDirectory()) / "defaults.json").string());
  return defaults;
}

void UserDefaults::setGlobalDomainProvider(GlobalDomainProvider provider)
{
  globalDomainProvider() = std::move(provider);
}

UserDefaults::UserDefaults() : impl_(std::make_unique<Impl>()) {}

UserDefaults::UserDefaults(std::string filePath) : impl_(std::make_unique<Impl>())
{
  impl_->file = fs::path(std::move(filePath));
  impl_->load();
}

UserDefaults::~UserDefaults() = default;

std::optional<DefaultsValue> UserDefaults::object(const std::string& key) const
{
  assertMainThread("UserDefaults::object");
  if (const auto it = impl_->values.find(key); it != impl_->values.end())
    return it->second;
  if (const auto& provider = globalDomainProvider())
    if (auto value = provider(key))
      return value;
  if (const auto it = impl_->registered.find(key); it != impl_->registered.end())
    return it->second;
  return std::nullopt;
}

bool UserDefaults::boolForKey(const std::string& key) const
{
  const auto value = object(key);
  if (!value)
    return false;
  if (const auto* flag = value->getIf<bool>())
    return *flag;
  if (const auto* text = value->getIf<std::string>()) {
    std::string lower = *text;
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
    return lower == "yes" || lower == "true" || integerFromText(*text).value_or(0) != 0;
  }
  return doubleForKey(key) != 0;
}

std::int64_t UserDefaults::integer(const std::string& key) const
{
  const auto value = object(key);
  if (!value)
    return 0;
  if (const auto* number = value->getIf<std::int64_t>())
    return *number;
  if (const auto* text = value->getIf<std::string>())
    if (const auto parsed = integerFromText(*text))
      return *parsed;
  return integerFromDouble(doubleForKey(key));
}

double UserDefaults::doubleForKey(const std::string& key) const
{
  const auto value = object(key);
  if (!value)
    return 0;
  if (const auto* number = value->getIf<double>())
    return *number;
  if (const auto* number = value->getIf<std::int64_t>())
    return static_cast<double>(*number);
  if (const auto* flag = value->getIf<bool>())
    return *flag ? 1 : 0;
  if (const auto* text = value->getIf<std::string>())
    return doubleFromText(*text).value_or(0);
  return 0;
}

std::optional<std::string> UserDefaults::string(const std::string& key) const
{
  const auto value = object(key);
  const auto* text = value ? value->getIf<std::string>() : nullptr;
  return text ? std::optional(*text) : std::nullopt;
}

std::optional<DefaultsValue::Bytes> UserDefaults::data(const std::string& key) const
{
  const auto value = object(key);
  const auto* bytes = value ? value->getIf<DefaultsValue::Bytes>() : nullptr;
  return bytes ? std::optional(*bytes) : std::nullopt;
}

void UserDefaults::set(std::optional<DefaultsValue> value, const std::string& key)
{
  assertMainThread("UserDefaults::set");
  if (!value) {
    removeObject(key);
    return;
  }
  impl_->values.insert_or_assign(key, std::move(*value));
  impl_->persist();
}

void UserDefaults::removeObject(const std::string& key)
{
  assertMainThread("UserDefaults::removeObject");
  if (impl_->values.erase(key) > 0)
    impl_->persist();
}

void UserDefaults::registerDefaults(const DefaultsValue::Dictionary& defaults)
{
  assertMainThread("UserDefaults::registerDefaults");
  for (const auto& [key, value] : defaults)
    impl_->registered.insert_or_assign(key, value);
}

bool UserDefaults::synchronize()
{
  assertMainThread("UserDefaults::synchronize");
  if (impl_->lastWriteFailed)
    impl_->persist();
  return impl_->writingAllowed && !impl_->lastWriteFailed;
}

const std::optional<std::string>& UserDefaults::damageReport() const { return impl_->damageReport; }
