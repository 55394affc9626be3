#include "core/shared/dependencies/StorageEntityDependency/AnonymousUserStorageEntityClient.h"
#include "core/shared/dependencies/StorageEntityDependency/AppStorageRootEntityClient.h"
#include "core/shared/dependencies/StorageEntityDependency/TovarinUserStorageEntityClient.h"

#include "dependencies/Outcome.h"
#include "platform/dependencies/DependencyValues.h"
#include "platform/dependencies/IssueReporting.h"
#include "platform/lexivane/accounts/LexivaneUserService.h"
#include "platform/lexivane/accounts/Session.h"
#include "platform/lexivane/store/StorageEntity.h"
#include "platform/lexivane/accounts/User.h"
#include "platform/lexivane/demo/DemoTokenStore.h"
#include "support/InContext.h"
#include "support/lexivane/AwaitTask.h"
#include "support/lexivane/DemoServiceFixture.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using outcome::show;

template <class Client>
struct Row {
  const char* endpoint;
  std::function<std::string(const Client&)> step;
  std::string withEntity;
  std::string withoutEntity;
};

// Every storage entity the tables read starts with the same content.
void seed(StorageEntity& entity)
{
  entity.clearStorageEntity();
  entity.setBool(true, "flag");
  entity.setInt(7, "count");
  entity.setText("Ann", "name");
  entity.setFloat(0.25, "ratio");
  entity.setBinary({1, 2, 3}, "bytes");
  entity.getOrCreateChild("books")->getOrCreateChild("978-1");
}

template <class Client>
std::vector<Row<Client>> personRows()
{
  using C = const Client&;
  return {
      {"getBool", [](C c) { return show(c.getBool("flag")); }, "true", "false"},
      {"setBool", [](C c) { return c.setBool(true, "new"), show(c.getBool("new")); }, "true", "false"},
      {"getInt", [](C c) { return show(c.getInt("count")); }, "7", "0"},
      {"setInt", [](C c) { return c.setInt(9, "new"), show(c.getInt("new")); }, "9", "0"},
      {"getText", [](C c) { return show(c.getText("name")); }, "\"Ann\"", "\"\""},
      {"setText", [](C c) { return c.setText("Bo", "new"), show(c.getText("new")); }, "\"Bo\"", "\"\""},
      {"getFloat", [](C c) { return show(c.getFloat("ratio")); }, "0.25", "0"},
      {"setFloat", [](C c) { return c.setFloat(1.5, "new"), show(c.getFloat("new")); }, "1.5", "0"},
      {"find", [](C c) { return show(c.find("books/978-1")) + ", " + show(c.find("books/978-2")); },
       "an object, none", "none, none"},
      {"removeChild",
       [](C c) {
         const auto before = show(c.find("books/978-1"));
         c.removeChild("books");
         return before + " then " + show(c.find("books/978-1"));
       },
       "an object then none", "none then none"},
      {"hasAttribute", [](C c) { return show(c.hasAttribute("bytes")) + ", " + show(c.hasAttribute("x")); },
       "true, false", "false, false"},
      {"getOrCreateChild",
       [](C c) {
         const auto made = show(c.getOrCreateChild("978-2"));
         return made + ", then found: " + show(c.find("978-2"));
       },
       "an object, then found: an object", "none, then found: none"},
  };
}

std::vector<Row<AnonymousUserStorageEntityClient>> deviceRows()
{
  using C = const AnonymousUserStorageEntityClient&;
  auto rows = personRows<AnonymousUserStorageEntityClient>();
  rows.push_back({"removeAttribute",
                  [](C c) {
                    const auto before = show(c.hasAttribute("name"));
                    c.removeAttribute("name");
                    return before + " then " + show(c.hasAttribute("name"));
                  },
                  "true then false", "false then false"});
  rows.push_back({"clearStorageEntity",
                  [](C c) {
                    c.clearStorageEntity();
                    return show(c.hasAttribute("count")) + ", " + show(c.find("books"));
                  },
                  "false, none", "false, none"});
  return rows;
}

class StorageClients : public testing::Test {
public:
  std::shared_ptr<Session> openSession()
  {
    session = fixture.createSession();
    session->applicationStartup();
    return session;
  }
  std::shared_ptr<StorageEntity> root() const { return session->appStorage(); }
  std::shared_ptr<StorageEntity> child(const std::string& name) const { return root()->getOrCreateChild(name); }
  void signInAs(const std::string& account)
  {
    awaitTask(LexivaneUserService().signIn(fixture.tokens().issueSignInToken(account), nullptr));
  }
  void signOut() { awaitTask(LexivaneUserService().signOut()); }

  DemoServiceFixture fixture;
  std::shared_ptr<Session> session;
};

template <class Client>
void expectRows(const Client& client, const std::vector<Row<Client>>& rows, const std::function<void()>& prepare,
                bool withEntity)
{
  for (const auto& row : rows) {
    prepare();
    withExpectedIssues(0, [&] {
      EXPECT_EQ(row.step(client), withEntity ? row.withEntity : row.withoutEntity)
          << row.endpoint << (withEntity ? " with" : " without") << " an entity";
    });
  }
}

TEST_F(StorageClients, DeviceUserClientForwardsToTheChildNamedByTheDeviceGuid)
{
  const auto live = DependencyKey<AnonymousUserStorageEntityClient>::liveValue();
  expectRows(live, deviceRows(), [] {}, false); // no session yet
  openSession();
  const auto guid = session->user()->anonymousUserGuid();
  expectRows(live, deviceRows(), [&] { seed(*child(guid)); }, true);
  EXPECT_EQ(root()->childCount(), 1);
}

TEST_F(StorageClients, AccountClientForwardsToTheSignedInAccountsChildOnly)
{
  const auto live = DependencyKey<TovarinUserStorageEntityClient>::liveValue();
  expectRows(live, personRows<TovarinUserStorageEntityClient>(), [] {}, false);
  openSession();
  expectRows(live, personRows<TovarinUserStorageEntityClient>(), [] {}, false); // signed out
  EXPECT_EQ(root()->childCount(), 0) << "nothing is made for nobody";
  signInAs("robin");
  expectRows(live, personRows<TovarinUserStorageEntityClient>(), [&] { seed(*child("g-robin")); }, true);
}

TEST_F(StorageClients, FirstCallMakesThePersonsChild)
{
  openSession();
  signInAs("sam");
  root()->getOrCreateChild("g-sam")->setBool(true, "seen");
  root()->removeChild("g-sam");
  ASSERT_EQ(root()->find("g-sam"), nullptr);
  EXPECT_FALSE(DependencyKey<TovarinUserStorageEntityClient>::liveValue().getBool("seen"));
  ASSERT_NE(root()->find("g-sam"), nullptr) << "a read made it";
  EXPECT_EQ(root()->find("g-sam")->name(), "g-sam");
}

TEST_F(StorageClients, AccountValuesFollowTheAccountSignedIn)
{
  const auto live = DependencyKey<TovarinUserStorageEntityClient>::liveValue();
  openSession();
  signInAs("robin");
  live.setInt(3, "readingMode");
  signOut();
  EXPECT_EQ(live.getInt("readingMode"), 0);
  signInAs("sam");
  EXPECT_EQ(live.getInt("readingMode"), 0);
  live.setInt(1, "readingMode");
  signOut();
  signInAs("robin");
  EXPECT_EQ(live.getInt("readingMode"), 3);
  EXPECT_EQ(root()->find("g-sam")->getInt("readingMode"), 1);
}

TEST_F(StorageClients, RootClientForwardsToTheSessionsRoot)
{
  using C = const AppStorageRootEntityClient&;
  const std::vector<Row<AppStorageRootEntityClient>> rows = {
      {"getBool", [](C c) { return show(c.getBool("flag")); }, "true", "false"},
      {"setBool", [](C c) { return c.setBool(true, "new"), show(c.getBool("new")); }, "true", "false"},
      {"getText", [](C c) { return show(c.getText("name")); }, "\"Ann\"", "\"\""},
      {"setText", [](C c) { return c.setText("Bo", "new"), show(c.getText("new")); }, "\"Bo\"", "\"\""},
      {"getBinary", [](C c) { return show(c.getBinary("bytes")); }, "3 elements", "empty"},
      {"set", [](C c) { return c.set({9, 9}, "new"), show(c.getBinary("new")); }, "2 elements", "empty"},
      {"getOrCreateChild", [](C c) { return show(c.getOrCreateChild("books")); }, "an object", "none"},
      {"removeAttribute",
       [](C c) {
         const auto before = show(c.getText("name"));
         c.removeAttribute("name");
         return before + " then " + show(c.getText("name"));
       },
       "\"Ann\" then \"\"", "\"\" then \"\""},
  };
  const auto live = DependencyKey<AppStorageRootEntityClient>::liveValue();
  expectRows(live, rows, [] {}, false);
  openSession();
  expectRows(live, rows, [&] { seed(*root()); }, true);
}

TEST(DeviceUserInMemoryStore, KeepsOneValueOfAnyTypeUnderAKey)
{
  const auto store = anonymousUserStore(DependencyValues::current());
  withExpectedIssues(0, [&] {
    store.setInt(5, "k");
    EXPECT_FALSE(store.getBool("k"));
    EXPECT_EQ(store.getText("k"), "");
    EXPECT_EQ(store.getFloat("k"), 0.0);
    EXPECT_EQ(store.getInt("k"), 5);
    EXPECT_TRUE(store.hasAttribute("k"));
    store.setText("five", "k");
    EXPECT_EQ(store.getInt("k"), 0);
    EXPECT_EQ(store.getText("k"), "five");
    store.removeAttribute("k");
    EXPECT_FALSE(store.hasAttribute("k"));

    store.setBool(true, "a");
    store.setFloat(2.5, "b");
    EXPECT_EQ(store.getOrCreateChild("a"), nullptr);
    EXPECT_EQ(store.find("a"), nullptr);
    store.removeChild("a");
    EXPECT_TRUE(store.getBool("a"));
    store.clearStorageEntity();
    EXPECT_FALSE(store.hasAttribute("a"));
    EXPECT_FALSE(store.hasAttribute("b"));
  });
}

TEST(DeviceUserInMemoryStore, TestAndPreviewValuesKeepSeparateStoresForTheRegistrysLife)
{
  anonymousUserStore(DependencyValues::current()).setText("test", "who");
  EXPECT_EQ(anonymousUserStore(DependencyValues::current()).getText("who"), "test") << "one store per value";
  {
    InContext preview(RunContext::preview);
    EXPECT_EQ(anonymousUserStore(DependencyValues::current()).getText("who"), "");
    anonymousUserStore(DependencyValues::current()).setText("preview", "who");
  }
  EXPECT_EQ(anonymousUserStore(DependencyValues::current()).getText("who"), "test");
  EXPECT_EQ(DependencyKey<AnonymousUserStorageEntityClient>::liveValue().getText("who"), "") << "no session";
}

} // namespace
