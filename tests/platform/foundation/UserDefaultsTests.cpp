#include "platform/foundation/Paths.h"
#include "platform/foundation/UserDefaults.h"

#include "support/FileModes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <limits>

#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

using Bytes = DefaultsValue::Bytes;

class UserDefaultsFile : public testing::Test {
protected:
  void SetUp() override
  {
    directory = fs::path(Paths::configDirectory()) / "defaults-test";
    fs::remove_all(directory);
    fs::create_directories(directory);
    file = directory / "defaults.json";
  }

  void writeFile(const std::string& text) { std::ofstream(file) << text; }

  std::vector<fs::path> backups() const
  {
    std::vector<fs::path> found;
    for (const auto& entry : fs::directory_iterator(directory))
      if (entry.path().filename().string().starts_with("defaults.json.damaged-"))
        found.push_back(entry.path());
    return found;
  }

  fs::path directory;
  fs::path file;
};

TEST(UserDefaults, TellsTypesApart)
{
  UserDefaults defaults;
  defaults.set(true, "flag");
  defaults.set(std::int64_t{0}, "zero");
  defaults.set("text", "text");
  defaults.set(Bytes{1, 2, 3}, "bytes");

  EXPECT_EQ(defaults.object("flag"), DefaultsValue(true));
  EXPECT_NE(defaults.object("zero"), DefaultsValue(false));
  EXPECT_EQ(defaults.object("absent"), std::nullopt);
  EXPECT_EQ(defaults.data("text"), std::nullopt);
  EXPECT_EQ(defaults.data("bytes"), (Bytes{1, 2, 3}));
  EXPECT_EQ(defaults.string("bytes"), std::nullopt);
  EXPECT_EQ(defaults.string("flag"), std::nullopt);
  EXPECT_EQ(defaults.string("text"), "text");
}

TEST(UserDefaults, ReadersConvertLikeThePlatform)
{
  struct Case {
    DefaultsValue value;
    bool asBool;
    std::int64_t asInteger;
    double asDouble;
  };
  const Case cases[] = {
      {true, true, 1, 1},          {std::int64_t{2}, true, 2, 2}, {0.5, true, 0, 0.5},
      {"YES", true, 0, 0},         {"true", true, 0, 0},          {"12", true, 12, 12},
      {"no", false, 0, 0},         {"2.5", false, 2, 2.5},        {Bytes{1}, false, 0, 0},
      {std::numeric_limits<double>::quiet_NaN(), true, 0, 0},
  };
  UserDefaults defaults;
  for (const auto& c : cases) {
    defaults.set(c.value, "key");
    EXPECT_EQ(defaults.boolForKey("key"), c.asBool) << testing::PrintToString(c.asInteger);
    EXPECT_EQ(defaults.integer("key"), c.asInteger);
    if (!std::isnan(defaults.doubleForKey("key"))) {
      EXPECT_DOUBLE_EQ(defaults.doubleForKey("key"), c.asDouble);
    }
  }
  EXPECT_FALSE(defaults.boolForKey("absent"));
  EXPECT_EQ(defaults.integer("absent"), 0);
}

TEST(UserDefaults, LooksUpOwnThenGlobalThenRegistered)
{
  UserDefaults defaults;
  defaults.registerDefaults({{"AppleAccentColor", 7}, {"Appearance", 1}, {"NSApplicationCrashOnExceptions", true}});
  UserDefaults::setGlobalDomainProvider([](const std::string& key) -> std::optional<DefaultsValue> {
    if (key == "AppleAccentColor")
      return DefaultsValue(3);
    return std::nullopt;
  });
  EXPECT_EQ(defaults.integer("AppleAccentColor"), 3);
  EXPECT_EQ(defaults.integer("Appearance"), 1);
  defaults.set(2, "Appearance");
  EXPECT_EQ(defaults.integer("Appearance"), 2);
  defaults.set(std::nullopt, "Appearance");
  EXPECT_EQ(defaults.integer("Appearance"), 1);
  UserDefaults::setGlobalDomainProvider(nullptr);
  EXPECT_EQ(defaults.integer("AppleAccentColor"), 7);
}

TEST(UserDefaults, StandardIsFreshInEveryTestPartOne)
{
  EXPECT_EQ(UserDefaults::standard().object("leak"), std::nullopt);
  UserDefaults::standard().set(1, "leak");
  UserDefaults::standard().registerDefaults({{"leakRegistered", 1}});
}

TEST(UserDefaults, StandardIsFreshInEveryTestPartTwo)
{
  EXPECT_EQ(UserDefaults::standard().object("leak"), std::nullopt);
  EXPECT_EQ(UserDefaults::standard().object("leakRegistered"), std::nullopt);
  UserDefaults::standard().set(1, "leak");
}

TEST(UserDefaults, GlobalDomainProviderIsGoneInTheNextTestPartOne)
{
  UserDefaults::setGlobalDomainProvider([](const std::string&) -> std::optional<DefaultsValue> { return 3; });
  EXPECT_EQ(UserDefaults().integer("AppleAccentColor"), 3);
}

TEST(UserDefaults, GlobalDomainProviderIsGoneInTheNextTestPartTwo)
{
  EXPECT_EQ(UserDefaults().object("AppleAccentColor"), std::nullopt);
}

TEST(UserDefaults, TextThatIsNotUTF8IsRepairedWhenItIsSet)
{
  // Each ill-formed sequence becomes one U+FFFD, in values, nested values and keys.
  const std::string replacement = "\xEF\xBF\xBD";
  const std::pair<std::string, std::string> texts[] = {
      {"caf\xC3\xA9", "caf\xC3\xA9"},
      {"bad \xFF\xFE end", "bad " + replacement + replacement + " end"},
      {"cut \xE2\x82", "cut " + replacement},
      {"\xED\xA0\x80", replacement + replacement + replacement},
      {"\xF4\x90\x80\x80", replacement + replacement + replacement + replacement},
      {"\xC0\xAF", replacement + replacement},
  };
  UserDefaults defaults;
  for (const auto& [text, repaired] : texts) {
    defaults.set(text, "text");
    EXPECT_EQ(defaults.string("text"), repaired) << testing::PrintToString(text);
  }
  defaults.set(DefaultsValue::Array{"ok", "\xFF"}, "list");
  EXPECT_EQ(defaults.object("list"), DefaultsValue(DefaultsValue::Array{"ok", replacement}));
  defaults.set(DefaultsValue::Dictionary{{"k\xFF", "v\xFF"}}, "dictionary");
  EXPECT_EQ(defaults.object("dictionary"),
            DefaultsValue(DefaultsValue::Dictionary{{"k" + replacement, "v" + replacement}}));
  defaults.set(1, "key\xFF");
  EXPECT_EQ(defaults.integer("key" + replacement), 1);
  EXPECT_EQ(defaults.integer("key\xFF"), 1);
}

TEST(UserDefaults, AValueNestedDeeperThanTheFileHoldsIsRefused)
{
  const auto nested = [](int levels) {
    DefaultsValue value = 1;
    for (int i = 0; i < levels; ++i)
      value = DefaultsValue::Array{value};
    return value;
  };
  UserDefaults defaults;
  defaults.set(nested(DefaultsValue::maximumNesting), "deep");
  EXPECT_EQ(defaults.object("deep"), nested(DefaultsValue::maximumNesting));
  defaults.set(nested(DefaultsValue::maximumNesting + 1), "deep");
  EXPECT_EQ(defaults.object("deep"), nested(DefaultsValue::maximumNesting)) << "the earlier value stays";
}

TEST_F(UserDefaultsFile, TheSettingsFileIsTheUsersAlone)
{
  UsualUmask umask;
  {
    UserDefaults defaults(file.string());
    defaults.set(std::string("ana@example.org"), "LastAccount");
  }
  EXPECT_EQ(modeOf(file), 0600) << "a new file";
  fs::permissions(file, fs::perms(0644));
  UserDefaults reader(file.string());
  EXPECT_EQ(reader.string("LastAccount"), "ana@example.org");
  EXPECT_EQ(modeOf(file), 0600) << "an existing file, when it is read";
}

TEST_F(UserDefaultsFile, TextThatIsNotUTF8NeitherStopsLaterWritesNorFoolsSynchronize)
{
  {
    UserDefaults defaults(file.string());
    EXPECT_NO_THROW(defaults.set("bad \xFF", "bad"));
    EXPECT_NO_THROW(defaults.set(true, "AppDirtyExit"));
    EXPECT_TRUE(defaults.synchronize());
  }
  UserDefaults reader(file.string());
  EXPECT_EQ(reader.damageReport(), std::nullopt);
  EXPECT_EQ(reader.string("bad"), "bad \xEF\xBF\xBD");
  EXPECT_EQ(reader.object("AppDirtyExit"), DefaultsValue(true));
}

TEST_F(UserDefaultsFile, DeeplyNestedFileIsDamageNotACrash)
{
  // 30,000 levels of arrays: 60 KB that a recursive reader cannot survive.
  const int levels = 30000;
  writeFile("{\"keep\": 1, \"deep\": " + std::string(levels, '[') + std::string(levels, ']') + "}");
  UserDefaults defaults(file.string());
  ASSERT_TRUE(defaults.damageReport());
  EXPECT_NE(defaults.damageReport()->find("\"deep\""), std::string::npos) << *defaults.damageReport();
  EXPECT_EQ(defaults.integer("keep"), 1);
  EXPECT_EQ(defaults.object("deep"), std::nullopt);
  EXPECT_EQ(backups().size(), 1u);
  EXPECT_EQ(UserDefaults(file.string()).damageReport(), std::nullopt);
}

TEST_F(UserDefaultsFile, TwoStoresOnOneFileKeepEachOthersKeys)
{
  {
    UserDefaults setup(file.string());
    setup.set(1, "shared");
    setup.set(1, "removedByA");
  }
  UserDefaults a(file.string());
  UserDefaults b(file.string());
  a.set("a", "fromA");
  a.removeObject("removedByA");
  b.set("b", "fromB");
  b.set(2, "shared");
  EXPECT_TRUE(b.synchronize());

  UserDefaults reader(file.string());
  EXPECT_EQ(reader.string("fromA"), "a");
  EXPECT_EQ(reader.string("fromB"), "b");
  EXPECT_EQ(reader.integer("shared"), 2);
  EXPECT_EQ(reader.object("removedByA"), std::nullopt) << "b's write brings back no key a removed";
  // Each store sees what the other wrote once it writes itself.
  EXPECT_EQ(b.string("fromA"), "a");
  EXPECT_EQ(b.object("removedByA"), std::nullopt);
}

TEST_F(UserDefaultsFile, TwoProcessesWritingAtOnceLoseNoKey)
{
  constexpr int keys = 150;
  UserDefaults(file.string()).set(0, "start");
  int ready[2];
  ASSERT_EQ(::pipe(ready), 0);
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  const std::string who = child == 0 ? "child" : "parent";
  {
    UserDefaults defaults(file.string());
    // Both start writing together: the child says when it is ready.
    char go = 0;
    if (child == 0) {
      if (::write(ready[1], &go, 1) != 1)
        std::_Exit(2);
    } else if (::read(ready[0], &go, 1) != 1) {
      FAIL() << "the child did not start";
    }
    for (int i = 0; i < keys; ++i)
      defaults.set(i, who + std::to_string(i));
    if (child == 0)
      std::_Exit(defaults.synchronize() ? 0 : 1);
  }
  ::close(ready[0]);
  ::close(ready[1]);
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  UserDefaults reader(file.string());
  int lost = 0;
  for (int i = 0; i < keys; ++i) {
    lost += reader.integer("child" + std::to_string(i)) != i;
    lost += reader.integer("parent" + std::to_string(i)) != i;
  }
  EXPECT_EQ(lost, 0);
}

TEST_F(UserDefaultsFile, EveryValueSurvivesARoundTripThroughTheFile)
{
  const DefaultsValue::Dictionary nested{{"$data", "text, not bytes"}, {"list", DefaultsValue::Array{1, "a"}}};
  const DefaultsValue::Dictionary values{
      {"AppDirtyExit", true},
      {"count", std::int64_t{-42}},
      {"big", std::numeric_limits<std::int64_t>::max()},
      {"ratio", 2.0},
      {"infinite", std::numeric_limits<double>::infinity()},
      {"text", "héllo \"quoted\""},
      {"bytes", Bytes{0, 255, 10}},
      {"emptyBytes", Bytes{}},
      {"LibraryToolbarSearch", DefaultsValue::Array{"one", "two"}},
      {"nested", nested},
  };
  {
    UserDefaults writer(file.string());
    for (const auto& [key, value] : values)
      writer.set(value, key);
    writer.set("gone", "removed");
    writer.removeObject("removed");
  }
  UserDefaults reader(file.string());
  EXPECT_EQ(reader.damageReport(), std::nullopt);
  for (const auto& [key, value] : values)
    EXPECT_EQ(reader.object(key), value) << key;
  EXPECT_EQ(reader.object("removed"), std::nullopt);
  EXPECT_TRUE(reader.synchronize());
}

TEST_F(UserDefaultsFile, RegisteredDefaultsStayOutOfTheFile)
{
  {
    UserDefaults writer(file.string());
    writer.registerDefaults({{"registered", 1}});
    writer.set(2, "own");
  }
  UserDefaults reader(file.string());
  EXPECT_EQ(reader.object("registered"), std::nullopt);
  EXPECT_EQ(reader.integer("own"), 2);
}

TEST_F(UserDefaultsFile, DamagedFileIsBackedUpAndReported)
{
  const std::string damaged = "{\"AppDirtyExit\": tr";
  writeFile(damaged);
  UserDefaults defaults(file.string());
  ASSERT_TRUE(defaults.damageReport());
  EXPECT_NE(defaults.damageReport()->find("damaged"), std::string::npos);
  EXPECT_EQ(defaults.object("AppDirtyExit"), std::nullopt);

  const auto kept = backups();
  ASSERT_EQ(kept.size(), 1u);
  std::ifstream in(kept.front());
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), damaged);

  defaults.set(true, "AppDirtyExit");
  EXPECT_EQ(UserDefaults(file.string()).object("AppDirtyExit"), DefaultsValue(true));
}

// A name for the copy that something already holds (a second instance that started in
// the same second, a link left there) is passed over: the copy takes the next free one,
// and saving goes on.
TEST_F(UserDefaultsFile, TheCopyOfADamagedFileTakesAFreeName)
{
  const std::string damaged = "{\"AppDirtyExit\": tr";
  writeFile(damaged);
  const auto stamp = [](std::time_t at) {
    std::tm utc{};
    gmtime_r(&at, &utc);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%dT%H%M%SZ", &utc);
    return std::string(text);
  };
  const auto now = std::time(nullptr);
  for (std::time_t at = now - 1; at <= now + 2; ++at)
    fs::create_symlink(directory / "gone", directory / ("defaults.json.damaged-" + stamp(at)));
  UserDefaults defaults(file.string());
  EXPECT_FALSE(defaults.isSavingOff()) << defaults.damageReport().value_or("");
  std::vector<fs::path> copies;
  for (const auto& backup : backups())
    if (!fs::is_symlink(backup))
      copies.push_back(backup);
  ASSERT_EQ(copies.size(), 1u);
  EXPECT_TRUE(copies.front().string().ends_with("-2")) << copies.front();
  std::ifstream in(copies.front());
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), damaged);
  EXPECT_EQ(modeOf(copies.front()), 0600);
  EXPECT_FALSE(fs::exists(directory / "gone")) << "no link is written through";
  defaults.set(true, "AppDirtyExit");
  EXPECT_EQ(UserDefaults(file.string()).object("AppDirtyExit"), DefaultsValue(true));
}

// A damaged file that cannot be copied aside is never written over: saving stays off.
TEST_F(UserDefaultsFile, ADamagedFileThatCannotBeCopiedTurnsSavingOff)
{
  // No copy can be named: the name with its suffix is longer than a file name may be.
  file = directory / (std::string(240, 'd') + ".json");
  writeFile("{\"AppDirtyExit\": tr");
  UserDefaults defaults(file.string());
  EXPECT_TRUE(defaults.isSavingOff());
  ASSERT_TRUE(defaults.damageReport());
  EXPECT_NE(defaults.damageReport()->find("could not be backed up"), std::string::npos);
  defaults.set(true, "AppDirtyExit");
  EXPECT_EQ(defaults.object("AppDirtyExit"), DefaultsValue(true)) << "kept for the session";
  std::ifstream in(file);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "{\"AppDirtyExit\": tr") << "left as it was";
  EXPECT_FALSE(UserDefaults((directory / "other.json").string()).isSavingOff());
}

TEST_F(UserDefaultsFile, UnreadableValuesAreReportedAndTheRestKept)
{
  writeFile(R"({"good": 1, "null": null, "badBytes": {"$data": "!!"}, "bad": {"$unknown": 1}})");
  UserDefaults defaults(file.string());
  ASSERT_TRUE(defaults.damageReport());
  for (const char* key : {"null", "badBytes", "bad"})
    EXPECT_NE(defaults.damageReport()->find(key), std::string::npos) << key;
  EXPECT_EQ(defaults.integer("good"), 1);
  EXPECT_EQ(backups().size(), 1u);
  EXPECT_EQ(UserDefaults(file.string()).damageReport(), std::nullopt);
}

TEST_F(UserDefaultsFile, WrongTopLevelIsDamage)
{
  writeFile("[1, 2]");
  UserDefaults defaults(file.string());
  EXPECT_TRUE(defaults.damageReport());
  EXPECT_EQ(backups().size(), 1u);
}

TEST_F(UserDefaultsFile, MissingFileIsAFreshStartNotDamage)
{
  UserDefaults defaults((directory / "sub" / "defaults.json").string());
  EXPECT_EQ(defaults.damageReport(), std::nullopt);
  defaults.set(1, "k");
  EXPECT_TRUE(fs::exists(directory / "sub" / "defaults.json"));
}

} // namespace
