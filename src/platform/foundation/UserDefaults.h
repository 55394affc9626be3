#pragma once

#include "platform/foundation/DefaultsValue.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

// The user's settings. A value is looked up in the user's own settings, then the
// desktop-wide (global) domain, then the registered defaults. Persistent settings
// are a JSON file rewritten atomically on every change, so that a value set just
// before a crash is on disk. Registered defaults live in memory only.
//
// bool and double are keywords, so those two readers carry the ForKey suffix.
class UserDefaults {
public:
  using GlobalDomainProvider = std::function<std::optional<DefaultsValue>(const std::string& key)>;

  // The application's settings at <config dir>/defaults.json; under test a fresh
  // in-memory store for every test.
  static UserDefaults& standard();
  // Tests of whole application runs: the standard store reads the file as a starting
  // process does and keeps it up to date from then on. Until the next test, or until
  // called again (the next run), which reads the file anew.
  static void loadStandardFromFileForTesting(const std::string& filePath);
  // Answers global-domain keys such as "AppleAccentColor"; installed by the desktop
  // layer at start-up. Null removes it.
  static void setGlobalDomainProvider(GlobalDomainProvider provider);

  // Memory only.
  UserDefaults();
  // Loads the file at once. A damaged file never stops the load: it is kept beside
  // the original as "<name>.damaged-<time>", whatever could be read is kept, and
  // damageReport() tells what happened.
  explicit UserDefaults(std::string filePath);
  ~UserDefaults();
  UserDefaults(const UserDefaults&) = delete;
  UserDefaults& operator=(const UserDefaults&) = delete;

  std::optional<DefaultsValue> object(const std::string& key) const;
  std::optional<DefaultsValue> value(const std::string& key) const { return object(key); }

  // Numbers and the texts "YES"/"true" (any case) or a non-zero integer count as
  // true; anything else, or nothing, as false.
  bool boolForKey(const std::string& key) const;
  // Numbers, flags and numeric texts convert; anything else gives 0.
  std::int64_t integer(const std::string& key) const;
  double doubleForKey(const std::string& key) const;
  // Only a text value; never a number or bytes.
  std::optional<std::string> string(const std::string& key) const;
  // Only a bytes value; never text.
  std::optional<DefaultsValue::Bytes> data(const std::string& key) const;

  // None removes the key.
  void set(std::optional<DefaultsValue> value, const std::string& key);
  void setValue(std::optional<DefaultsValue> value, const std::string& key) { set(std::move(value), key); }
  void removeObject(const std::string& key);
  void registerDefaults(const DefaultsValue::Dictionary& defaults);

  // Writes again if the last write failed; false while the file cannot be written.
  bool synchronize();

  // Set when the file was damaged at load, or could not be kept safe.
  const std::optional<std::string>& damageReport() const;
  // True when the file was damaged and no copy of it could be kept: it is then never
  // written, and changes last as long as the store (damageReport() says why).
  bool isSavingOff() const;

private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};
