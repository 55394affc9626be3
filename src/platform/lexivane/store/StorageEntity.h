#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class LexivaneDatabase;

// One node of the framework's persistent key-value tree. Every write is committed
// before the setter returns. A handle names one stored row; once that row is removed
// (or the store closed) getters give their defaults and writes answer false, and the
// row's id is never reused, so an old handle cannot reach newer data.
class StorageEntity {
public:
  // The root of the tree (row 1); the store must stay owned elsewhere for as long as
  // entities are in use.
  static std::shared_ptr<StorageEntity> root(const std::shared_ptr<LexivaneDatabase>& database);

  // A missing key or a value of another type gives the getter's default.
  bool getBool(const std::string& key) const;
  std::int64_t getInt(const std::string& key) const;
  double getFloat(const std::string& key) const;
  std::string getText(const std::string& key) const;
  std::vector<std::uint8_t> getBinary(const std::string& key) const;

  // Replaces a value of any type under the key; false for an empty key, a removed
  // entity or a failed write.
  bool setBool(bool value, const std::string& key);
  bool setInt(std::int64_t value, const std::string& key);
  bool setFloat(double value, const std::string& key);
  bool setText(const std::string& value, const std::string& key);
  bool setBinary(const std::vector<std::uint8_t>& value, const std::string& key);

  bool hasAttribute(const std::string& key) const;
  // True when an attribute was removed.
  bool removeAttribute(const std::string& key);

  // Null for an empty name or a removed entity.
  std::shared_ptr<StorageEntity> getOrCreateChild(const std::string& name);
  // The descendant at a "/"-separated path; creates nothing.
  std::shared_ptr<StorageEntity> find(const std::string& path) const;
  // True when a child was removed, with its whole subtree.
  bool removeChild(const std::string& name);

  // Children in creation order. A walk by index reads the children's ids a window at a
  // time, again after a write of this process, or after another connection's commit
  // seen by childCount().
  std::int64_t childCount() const;
  std::shared_ptr<StorageEntity> getChild(std::int64_t index) const;
  std::string name() const;

  // Removes every attribute and child; the entity itself stays.
  void clearStorageEntity();

  std::int64_t id() const { return id_; }
  bool operator==(const StorageEntity& other) const;

private:
  StorageEntity(std::weak_ptr<LexivaneDatabase> database, std::int64_t id);

  std::shared_ptr<StorageEntity> childNamed(LexivaneDatabase& database, const std::string& name) const;
  static constexpr std::int64_t childWindow = 256;

  std::weak_ptr<LexivaneDatabase> database_;
  std::int64_t id_;
  // Ids of children from position `first` on (0 where a position is free).
  struct Children {
    std::int64_t ownChanges = -1;
    std::int64_t othersVersion = -1;
    std::int64_t first = 0;
    std::vector<std::int64_t> ids;
  };
  mutable Children children_;
};
