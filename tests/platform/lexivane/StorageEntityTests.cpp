#include "platform/lexivane/store/StorageEntity.h"

#include "platform/lexivane/store/LexivaneDatabase.h"
#include "platform/lexivane/store/LexivaneSchema.h"

#include "StorageTestDirectory.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <variant>

namespace {

using Bytes = std::vector<std::uint8_t>;
using Sample = std::variant<bool, std::int64_t, double, std::string, Bytes>;

bool set(StorageEntity& entity, const Sample& sample, const std::string& key)
{
  switch (sample.index()) {
  case 0: return entity.setBool(std::get<bool>(sample), key);
  case 1: return entity.setInt(std::get<std::int64_t>(sample), key);
  case 2: return entity.setFloat(std::get<double>(sample), key);
  case 3: return entity.setText(std::get<std::string>(sample), key);
  default: return entity.setBinary(std::get<Bytes>(sample), key);
  }
}

// What the getter of the type at `index` reads.
Sample get(const StorageEntity& entity, size_t index, const std::string& key)
{
  switch (index) {
  case 0: return entity.getBool(key);
  case 1: return entity.getInt(key);
  case 2: return entity.getFloat(key);
  case 3: return entity.getText(key);
  default: return entity.getBinary(key);
  }
}

bool same(const Sample& a, const Sample& b)
{
  if (a.index() == 2 && b.index() == 2) {
    const double x = std::get<double>(a), y = std::get<double>(b);
    return (std::isnan(x) && std::isnan(y)) || (x == y && std::signbit(x) == std::signbit(y));
  }
  return a == b;
}

const std::vector<Sample> defaults = {false, std::int64_t{0}, 0.0, std::string(), Bytes()};

const std::vector<std::string> hostileTexts = {
    "'; DROP TABLE storage_attribute; --",
    "Robert'); DELETE FROM storage_entity; --",
    "\"double\" and 'single' quotes",
    std::string("nul\0byte", 8),
    std::string("\0", 1),
    "?1 ?2 :name @x $y",
    "100% _wild_ [card]",
    "Ünïcödé ☃ 漢字 😀",
    "line\nbreak\ttab\r",
};

class StorageEntityTest : public testing::Test {
protected:
  void reopen()
  {
    root.reset();
    database.reset();
    database = std::make_shared<LexivaneDatabase>(dir.databaseFile(), true);
    root = StorageEntity::root(database);
  }

  std::int64_t rowCount(const char* table)
  {
    return std::get<std::int64_t>(*database->queryValue(std::string("SELECT count(*) FROM ") + table));
  }

  StorageTestDirectory dir;
  std::shared_ptr<LexivaneDatabase> database = std::make_shared<LexivaneDatabase>(dir.databaseFile(), true);
  std::shared_ptr<StorageEntity> root = StorageEntity::root(database);
};

TEST_F(StorageEntityTest, EveryTypeKeepsItsExactValueAcrossReopening)
{
  const std::vector<Sample> samples = {
      true,
      false,
      std::int64_t{0},
      std::int64_t{-1},
      std::numeric_limits<std::int64_t>::min(),
      std::numeric_limits<std::int64_t>::max(),
      0.1,
      -0.0,
      3.0,
      1e308,
      std::numeric_limits<double>::denorm_min(),
      std::numeric_limits<double>::infinity(),
      -std::numeric_limits<double>::infinity(),
      std::numeric_limits<double>::quiet_NaN(),
      std::string(),
      std::string("plain"),
      std::string("a\0b\0", 4),
      std::string("\xff\xfe not UTF-8"),
      std::string(200000, 'L'),
      Bytes(),
      Bytes{0, 0, 255, 0},
      Bytes(1 << 20, 0xab),
  };
  auto child = root->getOrCreateChild("values");
  for (size_t i = 0; i < samples.size(); ++i)
    ASSERT_TRUE(set(*child, samples[i], "k" + std::to_string(i))) << "sample " << i;
  reopen();
  child = root->find("values");
  ASSERT_TRUE(child);
  for (size_t i = 0; i < samples.size(); ++i) {
    const std::string key = "k" + std::to_string(i);
    EXPECT_TRUE(child->hasAttribute(key)) << "sample " << i;
    EXPECT_TRUE(same(get(*child, samples[i].index(), key), samples[i])) << "sample " << i;
  }
}

TEST_F(StorageEntityTest, ReadingAnotherTypeOrAMissingKeyGivesTheDefault)
{
  const std::vector<Sample> stored = {true, std::int64_t{42}, 2.5, std::string("1"), Bytes{1}};
  for (size_t type = 0; type < stored.size(); ++type) {
    ASSERT_TRUE(set(*root, stored[type], "key"));
    for (size_t getter = 0; getter < defaults.size(); ++getter) {
      SCOPED_TRACE(testing::Message() << "stored type " << type << ", getter " << getter);
      EXPECT_TRUE(same(get(*root, getter, "key"), getter == type ? stored[type] : defaults[getter]));
      EXPECT_TRUE(same(get(*root, getter, "missing"), defaults[getter]));
    }
  }
  EXPECT_FALSE(root->hasAttribute("missing"));
  EXPECT_EQ(rowCount("storage_attribute"), 1) << "a new type replaces the old value";
}

TEST_F(StorageEntityTest, EmptyKeyIsRefusedAndRemovalReportsWhatHappened)
{
  for (const auto& sample : std::vector<Sample>{true, std::int64_t{1}, 1.0, std::string("x"), Bytes{1}})
    EXPECT_FALSE(set(*root, sample, ""));
  EXPECT_FALSE(root->hasAttribute(""));
  EXPECT_EQ(rowCount("storage_attribute"), 0);

  ASSERT_TRUE(root->setInt(5, "gone"));
  ASSERT_TRUE(root->setInt(6, "stays"));
  EXPECT_TRUE(root->removeAttribute("gone"));
  EXPECT_FALSE(root->removeAttribute("gone"));
  EXPECT_FALSE(root->hasAttribute("gone"));
  EXPECT_EQ(root->getInt("stays"), 6);
}

TEST_F(StorageEntityTest, ChildrenAreCreatedOnceAndKeepCreationOrderAcrossRuns)
{
  EXPECT_EQ(root->id(), 1);
  EXPECT_EQ(root->name(), "");
  EXPECT_EQ(root->getOrCreateChild(""), nullptr);

  const auto b = root->getOrCreateChild("b");
  ASSERT_TRUE(b);
  EXPECT_EQ(*root->getOrCreateChild("b"), *b);
  root->getOrCreateChild("a");
  root->getOrCreateChild("c");
  EXPECT_TRUE(root->removeChild("a"));
  root->getOrCreateChild("0");
  reopen();

  ASSERT_EQ(root->childCount(), 3);
  std::vector<std::string> names;
  for (std::int64_t i = 0; i < root->childCount(); ++i)
    names.push_back(root->getChild(i)->name());
  EXPECT_EQ(names, (std::vector<std::string>{"b", "c", "0"}));
  EXPECT_EQ(root->getChild(3), nullptr);
  EXPECT_EQ(root->getChild(-1), nullptr);
  EXPECT_EQ(root->getChild(0)->id(), b->id());
}

TEST_F(StorageEntityTest, ChildIndexesCloseUpAfterRemovalsAnywhere)
{
  const auto parent = root->getOrCreateChild("parent");
  for (const char* name : {"a", "b", "c", "d", "e"})
    parent->getOrCreateChild(name)->getOrCreateChild("grandchild");
  EXPECT_TRUE(parent->removeChild("a"));
  EXPECT_TRUE(parent->removeChild("c"));
  EXPECT_TRUE(parent->removeChild("e"));
  parent->getOrCreateChild("f");
  const auto names = [&] {
    std::vector<std::string> listed;
    for (std::int64_t i = 0; i < parent->childCount(); ++i)
      listed.push_back(parent->getChild(i)->name());
    return listed;
  };
  EXPECT_EQ(names(), (std::vector<std::string>{"b", "d", "f"}));
  EXPECT_EQ(parent->getChild(0)->childCount(), 1) << "the grandchildren keep their own places";
  parent->clearStorageEntity();
  EXPECT_EQ(parent->childCount(), 0);
  parent->getOrCreateChild("g");
  EXPECT_EQ(names(), (std::vector<std::string>{"g"}));
}

// A walk by index reads the children's ids a window at a time: a write between two
// lookups, by this process or by another connection, is seen by the next walk.
TEST_F(StorageEntityTest, AWalkByIndexSeesWritesMadeBetweenLookups)
{
  const auto parent = root->getOrCreateChild("parent");
  for (int i = 0; i < 600; ++i)
    parent->getOrCreateChild("child " + std::to_string(i));
  EXPECT_EQ(parent->getChild(0)->name(), "child 0");
  EXPECT_EQ(parent->getChild(599)->name(), "child 599") << "past the first window";
  EXPECT_EQ(parent->getChild(600), nullptr);

  EXPECT_TRUE(parent->removeChild("child 0"));
  EXPECT_EQ(parent->getChild(0)->name(), "child 1") << "this process's removal";

  {
    // A second instance of the store, as a second process would open it.
    const auto other = std::make_shared<LexivaneDatabase>(dir.databaseFile(), true);
    EXPECT_TRUE(StorageEntity::root(other)->find("parent")->removeChild("child 1"));
  }
  ASSERT_EQ(parent->childCount(), 598);
  EXPECT_EQ(parent->getChild(0)->name(), "child 2") << "another connection's removal";
  EXPECT_EQ(parent->getChild(597)->name(), "child 599");
}

TEST(StorageEntityUpgrade, ChildrenOfAnOlderStoreKeepTheirOrderAfterTheUpgrade)
{
  StorageTestDirectory dir;
  {
    LexivaneDatabase older(dir.databaseFile(), true, {LexivaneSchema::migrations().at(0)});
    for (const char* name : {"a", "b", "c", "d"})
      older.execute("INSERT INTO storage_entity (parent_id, name) VALUES (1, ?1)", {std::string(name)});
    older.execute("DELETE FROM storage_entity WHERE name = 'b'");
  }
  const auto database = std::make_shared<LexivaneDatabase>(dir.databaseFile(), true);
  const auto root = StorageEntity::root(database);
  ASSERT_EQ(root->childCount(), 3);
  EXPECT_EQ(root->getChild(0)->name(), "a");
  EXPECT_EQ(root->getChild(1)->name(), "c");
  EXPECT_EQ(root->getChild(2)->name(), "d");
  root->getOrCreateChild("e");
  EXPECT_EQ(root->getChild(3)->name(), "e");
}

// Reading a child by index or counting children must not walk the siblings: the work
// is the same with 20 siblings as with 3,000.
TEST_F(StorageEntityTest, ChildLookupsStayBoundToTheIndexAtAnySize)
{
  const auto stepsAt = [&](const std::shared_ptr<StorageEntity>& parent, int children) {
    database->transaction([&] {
      for (int i = 0; i < children; ++i)
        parent->getOrCreateChild("child " + std::to_string(i));
    });
    EXPECT_EQ(parent->childCount(), children);
    const auto countSteps = database->lastStatementSteps();
    EXPECT_EQ(parent->getChild(children - 1)->name(), "child " + std::to_string(children - 1));
    // name() ran last; read the lookup's own steps again.
    parent->getChild(children - 1);
    return std::pair(countSteps, database->lastStatementSteps());
  };
  const auto small = stepsAt(root->getOrCreateChild("small"), 20);
  const auto large = stepsAt(root->getOrCreateChild("large"), 3000);
  EXPECT_LE(large.first, small.first + 10) << "childCount";
  EXPECT_LE(large.second, small.second + 10) << "getChild";
}

TEST_F(StorageEntityTest, FindFollowsExistingChildrenAndCreatesNothing)
{
  const auto leaf = root->getOrCreateChild("user")->getOrCreateChild("book 1")->getOrCreateChild("state");
  ASSERT_TRUE(leaf);
  EXPECT_EQ(*root->find("user/book 1/state"), *leaf);
  EXPECT_EQ(*root->find("user")->find("book 1/state"), *leaf);
  const auto entitiesBefore = rowCount("storage_entity");
  for (const char* path : {"", "missing", "user/missing/state", "user//book 1", "/user", "user/", "user/book 1/state/x"})
    EXPECT_EQ(root->find(path), nullptr) << '"' << path << '"';
  EXPECT_EQ(rowCount("storage_entity"), entitiesBefore);
}

TEST_F(StorageEntityTest, RemovingAChildRemovesItsWholeSubtree)
{
  const auto a = root->getOrCreateChild("a");
  const auto b = a->getOrCreateChild("b");
  const auto c = b->getOrCreateChild("c");
  const auto sibling = root->getOrCreateChild("sibling");
  for (const auto& entity : {a, b, c, sibling})
    ASSERT_TRUE(entity->setText("value", "key"));

  EXPECT_TRUE(root->removeChild("a"));
  EXPECT_FALSE(root->removeChild("a"));
  EXPECT_EQ(root->find("a"), nullptr);
  EXPECT_EQ(rowCount("storage_entity"), 2);
  EXPECT_EQ(rowCount("storage_attribute"), 1);
  EXPECT_EQ(sibling->getText("key"), "value");
}

TEST_F(StorageEntityTest, VeryDeepSubtreesAreRemovedCompletely)
{
  const auto holder = root->getOrCreateChild("holder");
  const auto buildChain = [&] {
    auto entity = holder;
    for (int depth = 0; depth < 1100 && entity; ++depth)
      entity = entity->getOrCreateChild("level");
    ASSERT_TRUE(entity);
    ASSERT_TRUE(entity->setInt(1, "deepest"));
  };
  buildChain();
  holder->clearStorageEntity();
  EXPECT_EQ(rowCount("storage_entity"), 2);
  buildChain();
  EXPECT_TRUE(root->removeChild("holder"));
  EXPECT_EQ(rowCount("storage_entity"), 1);
  EXPECT_EQ(rowCount("storage_attribute"), 0);
}

TEST_F(StorageEntityTest, RemovedEntityHandlesAreInertAndNeverRevive)
{
  const auto doomed = root->getOrCreateChild("doomed");
  const auto grandchild = doomed->getOrCreateChild("inner");
  ASSERT_TRUE(doomed->setInt(7, "n"));
  const auto doomedId = doomed->id();
  ASSERT_TRUE(root->removeChild("doomed"));
  reopen(); // the next run must not hand the freed id to a new row either

  for (const auto& dead : {doomed, grandchild}) {
    EXPECT_EQ(dead->getInt("n"), 0);
    EXPECT_FALSE(dead->hasAttribute("n"));
    EXPECT_FALSE(dead->setInt(8, "n"));
    EXPECT_FALSE(dead->setText("x", "t"));
    EXPECT_FALSE(dead->removeAttribute("n"));
    EXPECT_EQ(dead->getOrCreateChild("child"), nullptr);
    EXPECT_FALSE(dead->removeChild("inner"));
    EXPECT_EQ(dead->find("inner"), nullptr);
    EXPECT_EQ(dead->childCount(), 0);
    EXPECT_EQ(dead->getChild(0), nullptr);
    EXPECT_EQ(dead->name(), "");
    dead->clearStorageEntity();
  }
  EXPECT_EQ(rowCount("storage_entity"), 1);
  EXPECT_EQ(rowCount("storage_attribute"), 0);

  const auto reborn = root->getOrCreateChild("doomed");
  ASSERT_TRUE(reborn->setInt(9, "n"));
  EXPECT_GT(reborn->id(), doomedId);
  EXPECT_FALSE(*reborn == *doomed);
  EXPECT_EQ(doomed->getInt("n"), 0);
}

TEST_F(StorageEntityTest, HandlesOutlivingTheirStoreAreInert)
{
  const auto child = root->getOrCreateChild("child");
  ASSERT_TRUE(child->setBool(true, "flag"));
  database.reset();
  EXPECT_FALSE(child->getBool("flag"));
  EXPECT_FALSE(child->setBool(true, "flag"));
  EXPECT_EQ(child->getOrCreateChild("x"), nullptr);
  EXPECT_EQ(root->childCount(), 0);
}

TEST_F(StorageEntityTest, ClearingEmptiesTheEntityButKeepsIt)
{
  const auto user = root->getOrCreateChild("user");
  const auto other = root->getOrCreateChild("other");
  ASSERT_TRUE(user->setInt(1, "n"));
  ASSERT_TRUE(user->getOrCreateChild("book")->setInt(2, "n"));
  ASSERT_TRUE(other->setInt(3, "n"));

  user->clearStorageEntity();
  EXPECT_FALSE(user->hasAttribute("n"));
  EXPECT_EQ(user->childCount(), 0);
  EXPECT_EQ(*root->find("user"), *user);
  EXPECT_TRUE(user->setInt(4, "n"));
  EXPECT_EQ(other->getInt("n"), 3);
  EXPECT_EQ(rowCount("storage_entity"), 3);
  EXPECT_EQ(rowCount("storage_attribute"), 2);
}

TEST_F(StorageEntityTest, HostileKeysNamesAndValuesAreStoredAsPlainText)
{
  const auto tablesBefore = rowCount("sqlite_schema");
  for (const auto& text : hostileTexts) {
    SCOPED_TRACE(testing::PrintToString(text));
    ASSERT_TRUE(root->setText(text, text));
    const auto child = root->getOrCreateChild(text);
    ASSERT_TRUE(child);
    EXPECT_EQ(child->name(), text);
    EXPECT_EQ(*root->find(text), *child);
  }
  reopen();
  for (const auto& text : hostileTexts)
    EXPECT_EQ(root->getText(text), text) << testing::PrintToString(text);
  EXPECT_EQ(root->childCount(), static_cast<std::int64_t>(hostileTexts.size()));
  EXPECT_EQ(rowCount("sqlite_schema"), tablesBefore);

  // Keys that differ only after a NUL byte are different keys.
  ASSERT_TRUE(root->setInt(1, std::string("a\0b", 3)));
  ASSERT_TRUE(root->setInt(2, std::string("a\0c", 3)));
  EXPECT_EQ(root->getInt(std::string("a\0b", 3)), 1);
  EXPECT_EQ(root->getInt("a"), 0);
}

TEST_F(StorageEntityTest, HandlesOfOneRowCompareEqualAndOfDifferentStoresDoNot)
{
  const auto child = root->getOrCreateChild("x");
  EXPECT_EQ(*StorageEntity::root(database), *root);
  EXPECT_EQ(*root->getChild(0), *child);
  EXPECT_FALSE(*child == *root);

  StorageTestDirectory otherDir;
  const auto other = std::make_shared<LexivaneDatabase>(otherDir.databaseFile(), true);
  EXPECT_FALSE(*StorageEntity::root(other) == *root);
}

} // namespace
