#include "platform/foundation/UserDefaults.h"

#include "platform/foundation/MainThread.h"
#include "platform/foundation/Paths.h"
#include "platform/foundation/PercentEncoding.h"
#include "platform/foundation/PrivateStorage.h"
#include "platform/foundation/TestHooks.h"
#include "platform/foundation/detail/DefaultsValueJSON.h"

#include <nlohmann/json.hpp>

#include <QSaveFile>
#include <QtGlobal>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>
#include <string_view>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace fs = std::filesystem;

struct UserDefaults::Impl {
  std::optional<fs::path> file;
  DefaultsValue::Dictionary values;
  // Keys set (a value) or removed (none) since the last write reached the file.
  std::map<std::string, std::optional<DefaultsValue>> changed;
  DefaultsValue::Dictionary registered;
  std::optional<std::string> damageReport;
  bool lastWriteFailed = false;
  // Off when a damaged file could not be backed up: writing would destroy it.
  bool writingAllowed = true;
  // Set once the damage found in the file has been copied aside, so that the next
  // write replaces it without a second copy.
  bool damageKept = false;

  void load();
  bool writeMerged();
  void persist();
  void change(const std::string& key, std::optional<DefaultsValue> value);
};

namespace {

UserDefaults::GlobalDomainProvider& globalDomainProvider()
{
  static UserDefaults::GlobalDomainProvider storage;
  static auto& provider = TestHooks::clearedBeforeEachTest(storage);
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

// Copies (never moves) the damaged file aside, under the first of its names that
// nothing holds yet; empty path when that failed. Each name is taken by creating it
// (O_EXCL, no link followed): a name that turned up after a look (a second instance
// starting in the same second, a link left there) is passed over, not a failure.
fs::path backUp(const fs::path& file)
{
  std::ifstream in(file, std::ios::binary);
  if (!in.is_open())
    return {};
  const std::string bytes{std::istreambuf_iterator<char>(in), {}};
  const std::string base = file.string() + ".damaged-" + utcStamp();
  for (int n = 1; n <= 1000; ++n) {
    const fs::path backup = n == 1 ? base : base + "-" + std::to_string(n);
    const int out = ::open(backup.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (out < 0 && errno == EEXIST)
      continue;
    if (out < 0)
      return {};
    bool written = true;
    for (std::size_t done = 0; written && done < bytes.size();) {
      const auto count = ::write(out, bytes.data() + done, bytes.size() - done);
      if (count >= 0)
        done += static_cast<std::size_t>(count);
      else
        written = errno == EINTR;
    }
    written = ::close(out) == 0 && written;
    if (!written) {
      ::unlink(backup.c_str());
      return {};
    }
    return backup;
  }
  return {};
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

namespace {

// What the settings file holds now.
struct FileContents {
  bool exists = false;
  bool isObject = false;
  DefaultsValue::Dictionary values;
  std::vector<std::string> unreadable;

  bool damaged() const { return exists && (!isObject || !unreadable.empty()); }
  std::string describeDamage() const
  {
    if (!isObject)
      return "the file is not a JSON object";
    std::string what = unreadable.front();
    for (std::size_t i = 1; i < unreadable.size(); ++i)
      what += ", " + unreadable[i];
    return what;
  }
};

FileContents readDefaultsFile(const fs::path& file)
{
  FileContents contents;
  std::error_code error;
  if (!fs::exists(file, error))
    return contents;
  contents.exists = true;
  std::ifstream in(file, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  // The parser itself is not recursive; decoding is bounded by the nesting maximum.
  const auto json = nlohmann::json::parse(text.str(), nullptr, false);
  if (json.is_discarded() || !json.is_object())
    return contents;
  contents.isObject = true;
  for (const auto& [key, item] : json.items()) {
    if (auto value = DefaultsValueJSON::decode(item))
      contents.values.emplace(key, std::move(*value));
    else
      contents.unreadable.push_back("\"" + key + "\"");
  }
  return contents;
}

// Holds an exclusive lock on "<file>.lock" while one store re-reads and rewrites the
// file, so that two processes never interleave those steps. The file itself cannot
// carry the lock: each write replaces it.
class FileLock {
public:
  explicit FileLock(const fs::path& file)
      : descriptor_(::open((file.string() + ".lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600))
  {
    if (descriptor_ >= 0) {
      while (::flock(descriptor_, LOCK_EX) != 0 && errno == EINTR) {
      }
    }
  }
  ~FileLock()
  {
    if (descriptor_ >= 0)
      ::close(descriptor_); // releases the lock
  }
  FileLock(const FileLock&) = delete;
  FileLock& operator=(const FileLock&) = delete;

private:
  int descriptor_;
};

bool writeAtomically(const fs::path& file, const DefaultsValue::Dictionary& values)
{
  try {
    nlohmann::json json = nlohmann::json::object();
    for (const auto& [key, value] : values)
      json[key] = DefaultsValueJSON::encode(value);
    const std::string text = json.dump(2);
    QSaveFile out(QString::fromStdString(file.string()));
    if (!out.open(QIODevice::WriteOnly))
      return false;
    out.write(text.data(), static_cast<qint64>(text.size()));
    const bool written = out.commit();
    PrivateStorage::restrictFile(file);
    return written;
  } catch (const std::exception& error) {
    qWarning("Could not encode the settings: %s", error.what());
    return false;
  }
}

// Each maximal ill-formed UTF-8 sequence becomes one U+FFFD.
std::string repairedUTF8(std::string_view text)
{
  if (PercentEncoding::isValidUTF8(text))
    return std::string(text);
  static constexpr std::string_view replacement = "\xEF\xBF\xBD";
  std::string result;
  result.reserve(text.size() + 8);
  std::size_t i = 0;
  while (i < text.size()) {
    const auto lead = static_cast<unsigned char>(text[i]);
    if (lead < 0x80) {
      result += text[i++];
      continue;
    }
    int length = 0;
    unsigned char low = 0x80;
    unsigned char high = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
      length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
      length = 3;
      low = lead == 0xE0 ? 0xA0 : 0x80;
      high = lead == 0xED ? 0x9F : 0xBF;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
      length = 4;
      low = lead == 0xF0 ? 0x90 : 0x80;
      high = lead == 0xF4 ? 0x8F : 0xBF;
    }
    std::size_t end = i + 1;
    for (int k = 1; k < length && end < text.size(); ++k, ++end) {
      const auto next = static_cast<unsigned char>(text[end]);
      if (next < (k == 1 ? low : 0x80) || next > (k == 1 ? high : 0xBF))
        break;
    }
    if (length > 0 && end - i == static_cast<std::size_t>(length))
      result.append(text.substr(i, end - i));
    else
      result += replacement;
    i = end;
  }
  return result;
}

// The value with its text repaired, or none when it nests deeper than the file holds.
std::optional<DefaultsValue> storable(const DefaultsValue& value, int nesting = 0)
{
  if (const auto* text = value.getIf<std::string>())
    return DefaultsValue(repairedUTF8(*text));
  if (const auto* array = value.getIf<DefaultsValue::Array>()) {
    if (nesting + 1 > DefaultsValue::maximumNesting)
      return std::nullopt;
    DefaultsValue::Array items;
    items.reserve(array->size());
    for (const auto& item : *array) {
      auto repaired = storable(item, nesting + 1);
      if (!repaired)
        return std::nullopt;
      items.push_back(std::move(*repaired));
    }
    return DefaultsValue(std::move(items));
  }
  if (const auto* dictionary = value.getIf<DefaultsValue::Dictionary>()) {
    if (nesting + 1 > DefaultsValue::maximumNesting)
      return std::nullopt;
    DefaultsValue::Dictionary entries;
    for (const auto& [key, item] : *dictionary) {
      auto repaired = storable(item, nesting + 1);
      if (!repaired)
        return std::nullopt;
      entries.insert_or_assign(repairedUTF8(key), std::move(*repaired));
    }
    return DefaultsValue(std::move(entries));
  }
  return value;
}

} // namespace

void UserDefaults::Impl::load()
{
  PrivateStorage::restrictFile(*file);
  auto contents = readDefaultsFile(*file);
  values = std::move(contents.values);
  if (!contents.damaged())
    return;
  const std::string what = contents.describeDamage();
  const fs::path backup = backUp(*file);
  if (backup.empty()) {
    writingAllowed = false;
    damageReport = "Settings file " + file->string() + " is damaged (" + what +
                   ") and could not be backed up; changes are kept in memory only";
    return;
  }
  damageReport = "Settings file " + file->string() + " was damaged (" + what + "); a copy is kept at " +
                 backup.string();
  damageKept = true;
  persist();
}

// Another process may have written the file since this store read it: under the
// lock, the file is read again, this store's own changes are laid over it, and the
// result is written and becomes this store's view. A key written or removed by one
// process therefore survives another's write.
bool UserDefaults::Impl::writeMerged()
{
  std::error_code error;
  PrivateStorage::makeFolder(file->parent_path(), error);
  FileLock lock(*file);
  auto contents = readDefaultsFile(*file);
  if (contents.damaged() && !damageKept && backUp(*file).empty())
    return false; // never overwrite damage without a copy
  DefaultsValue::Dictionary merged = contents.isObject ? std::move(contents.values) : values;
  for (const auto& [key, value] : changed) {
    if (value)
      merged.insert_or_assign(key, *value);
    else
      merged.erase(key);
  }
  if (!writeAtomically(*file, merged))
    return false;
  values = std::move(merged);
  changed.clear();
  damageKept = false;
  return true;
}

void UserDefaults::Impl::persist()
{
  if (!file || !writingAllowed)
    return;
  lastWriteFailed = !writeMerged();
  if (lastWriteFailed)
    qWarning("Could not write the settings file %s", file->c_str());
}

void UserDefaults::Impl::change(const std::string& key, std::optional<DefaultsValue> value)
{
  if (value)
    values.insert_or_assign(key, *value);
  else
    values.erase(key);
  if (file)
    changed.insert_or_assign(key, std::move(value));
  persist();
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

void UserDefaults::loadStandardFromFileForTesting(const std::string& filePath)
{
  if (runContext() != RunContext::test)
    return;
  auto& defaults = standard();
  *defaults.impl_ = Impl();
  defaults.impl_->file = fs::path(filePath);
  defaults.impl_->load();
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
  if (const auto it = impl_->values.find(repairedUTF8(key)); it != impl_->values.end())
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
  // Text that is not UTF-8 could not be written to the file; repaired here, it reads
  // back the same from memory and from disk.
  auto repaired = storable(*value);
  if (!repaired) {
    qWarning("Settings value for \"%s\" nests deeper than %d levels; not stored", key.c_str(),
             DefaultsValue::maximumNesting);
    return;
  }
  impl_->change(repairedUTF8(key), std::move(*repaired));
}

void UserDefaults::removeObject(const std::string& key)
{
  assertMainThread("UserDefaults::removeObject");
  const std::string repaired = repairedUTF8(key);
  if (impl_->values.count(repaired) > 0)
    impl_->change(repaired, std::nullopt);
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

bool UserDefaults::isSavingOff() const { return impl_->file && !impl_->writingAllowed; }
