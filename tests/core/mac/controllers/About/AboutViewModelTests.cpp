// The About window's items and the page a pressed row chooses; the version text; the
// bundled acknowledgements page.
#include "core/mac/controllers/About/AboutViewModel.h"
#include "core/mac/controllers/About/ApplicationVersionText.h"
#include "platform/foundation/Bundle.h"
#include "support/TemporaryDirectory.h"

#include <gtest/gtest.h>

#include <fstream>
#include <optional>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace {

std::string readFile(const std::string& path)
{
  std::ifstream file(path);
  std::stringstream text;
  text << file.rdbuf();
  return text.str();
}

} // namespace

TEST(AboutViewModel, FourItemsInTheirOrder)
{
  AboutViewModel model;
  EXPECT_EQ(model.aboutItems, (std::vector<AboutItem>{{"Terms of Use", "Everything you need to know"},
                                                      {"Privacy Policy", "Important for both of us"},
                                                      {"Cookie Policy", "Important for both of us"},
                                                      {"Acknowledgements", "Software that helped us!"}}));
  EXPECT_FALSE(model.aboutItemSelected.value());
  EXPECT_FALSE(model.tableItemSelected.value());
}

TEST(AboutViewModel, ARowChoosesThePageAtItsPlaceAndAnythingElseIsIgnored)
{
  AboutViewModel model;
  std::vector<std::optional<AboutOptions>> published;
  int willChange = 0;
  auto watch = model.aboutItemSelected.publisher().sink(
      [&](const std::optional<AboutOptions>& option) { published.push_back(option); });
  auto changes = model.objectWillChange().sink([&] { ++willChange; });
  published.clear(); // the current value, delivered at once

  struct Case {
    const char* what;
    std::function<void()> act;
    std::optional<AboutOptions> chosen; // none: nothing published
  } cases[] = {
      {"item 0", [&] { model.selectItem(0); }, AboutOptions::termsOfUse},
      {"item 3", [&] { model.selectItem(3); }, AboutOptions::acknowledgements},
      {"item 4", [&] { model.selectItem(4); }, std::nullopt},
      {"item -1", [&] { model.selectItem(-1); }, std::nullopt},
      {"row: section 1, item 2", [&] { model.tableItemSelected = IndexPath(std::size_t(2), 1); },
       AboutOptions::cookiePolicy},
      {"row: section 0, item 1", [&] { model.tableItemSelected = IndexPath(std::size_t(1), 0); },
       AboutOptions::privacyPolicy},
      {"the same row again", [&] { model.tableItemSelected = IndexPath(std::size_t(1), 0); },
       AboutOptions::privacyPolicy},
      {"row: item 9", [&] { model.tableItemSelected = IndexPath(std::size_t(9), 1); }, std::nullopt},
  };
  auto last = model.aboutItemSelected.value();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    published.clear();
    c.act();
    if (c.chosen) {
      EXPECT_EQ(published, std::vector<std::optional<AboutOptions>>{c.chosen});
      last = c.chosen;
    } else {
      EXPECT_TRUE(published.empty());
    }
    EXPECT_EQ(model.aboutItemSelected.value(), last);
  }
  EXPECT_GT(willChange, 0) << "changes are announced on the model";
}

TEST(ApplicationVersionText, ShortVersionAndBuildWithTheirStandIns)
{
  struct Case {
    const char* what;
    std::optional<std::string> info; // none: no Info.json at all
    std::string text;
  } cases[] = {
      {"both", R"({"CFBundleShortVersionString": "2.1", "CFBundleVersion": "77"})", "Version 2.1.77"},
      {"neither", "{}", "Version 8.2.0.0"},
      {"no build", R"({"CFBundleShortVersionString": "2.1"})", "Version 2.1.0"},
      {"no short version", R"({"CFBundleVersion": "77"})", "Version 8.2.0.77"},
      {"short version a number", R"({"CFBundleShortVersionString": 2.1, "CFBundleVersion": "77"})",
       "Version 8.2.0.77"},
      {"build a list", R"({"CFBundleShortVersionString": "2.1", "CFBundleVersion": ["77"]})", "Version 2.1.0"},
      {"no information file", std::nullopt, "Version 8.2.0.0"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TemporaryDirectory folder;
    if (c.info) {
      // The identifier and the name every readable information file has.
      auto info = *c.info;
      info.insert(1, R"("CFBundleIdentifier": "org.example.app", "CFBundleName": "Example")" +
                         std::string(info == "{}" ? "" : ", "));
      std::ofstream(folder.path() / "Info.json") << info;
    }
    EXPECT_EQ(applicationVersionText(Bundle(folder.path().string())), c.text);
  }
  EXPECT_EQ(applicationVersionText(), "Version 1.0.1");
}

// A library that joins the README's table must be acknowledged too.
TEST(Acknowledgements, TheBundledPageNamesEveryLibraryOfTheReadme)
{
  const auto page = Bundle::main().path("Acknowledgements", "html");
  ASSERT_TRUE(page);
  const std::string html = readFile(*page);
  const std::string readme = readFile(std::string(LEXISHELF_SOURCE_DIR) + "/README.md");
  const auto table = readme.find("## Libraries");
  ASSERT_NE(table, std::string::npos);
  const std::string section = readme.substr(table, readme.find("\n## ", table + 1) - table);
  // "| need | library |": the library column, split at commas, without notes in brackets.
  const std::regex row(R"(\n\|[^|\n]*\|\s*([^|\n]+?)\s*\|)");
  int names = 0;
  for (std::sregex_iterator it(section.begin(), section.end(), row), end; it != end; ++it) {
    std::string cell = std::regex_replace((*it)[1].str(), std::regex(R"(\s*\([^)]*\))"), "");
    if (cell == "library" || cell.find("---") != std::string::npos)
      continue;
    std::stringstream parts(cell);
    for (std::string name; std::getline(parts, name, ',');) {
      name = std::regex_replace(name, std::regex(R"(^\s+|\s+$)"), "");
      ++names;
      EXPECT_NE(html.find(name), std::string::npos) << name << " is not acknowledged";
    }
  }
  EXPECT_GT(names, 10);
  EXPECT_NE(html.find("Licence"), std::string::npos);
}
