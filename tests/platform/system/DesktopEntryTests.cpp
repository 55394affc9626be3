// The application's desktop entry: what the desktop learns of it. It must name the EPUB
// type and the URL schemes the application answers, so that a book or a link opened in
// another program reaches the application, and pass such links on as URLs.
#include "platform/foundation/Bundle.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

struct DesktopEntry {
  std::vector<std::string> groups;
  std::map<std::string, std::string> keys; // of the [Desktop Entry] group
  std::vector<std::string> problems;
};

// Groups, and the keys of the main group, of a desktop entry; lines the format does not
// allow (and keys given twice) are problems.
DesktopEntry read(const fs::path& file)
{
  DesktopEntry entry;
  std::ifstream in(file);
  if (!in)
    entry.problems.push_back("cannot be read");
  std::string line;
  while (std::getline(in, line)) {
    if (line.empty() || line.front() == '#')
      continue;
    if (line.front() == '[') {
      if (line.back() != ']')
        entry.problems.push_back("malformed group: " + line);
      entry.groups.push_back(line.substr(1, line.size() - 2));
      continue;
    }
    const auto equals = line.find('=');
    if (equals == std::string::npos || equals == 0 || entry.groups.empty()) {
      entry.problems.push_back("not a key: " + line);
      continue;
    }
    if (entry.groups.back() != "Desktop Entry")
      continue;
    const auto key = line.substr(0, equals);
    if (!entry.keys.emplace(key, line.substr(equals + 1)).second)
      entry.problems.push_back("given twice: " + key);
  }
  return entry;
}

// A ;-separated list, which must end in ';'.
std::vector<std::string> list(const std::string& value)
{
  std::vector<std::string> items;
  std::size_t start = 0;
  for (auto end = value.find(';'); end != std::string::npos; start = end + 1, end = value.find(';', start))
    items.push_back(value.substr(start, end - start));
  EXPECT_EQ(start, value.size()) << "the list must end in ';': " << value;
  return items;
}

std::vector<std::string> words(const std::string& value)
{
  std::vector<std::string> result;
  std::size_t start = 0;
  while ((start = value.find_first_not_of(' ', start)) != std::string::npos) {
    const auto end = std::min(value.find(' ', start), value.size());
    result.push_back(value.substr(start, end - start));
    start = end;
  }
  return result;
}

TEST(DesktopEntryTest, RegistersTheEpubTypeAndTheApplicationsUrlSchemes)
{
  const auto& bundle = Bundle::main();
  const fs::path file = fs::path(bundle.resourcePath()) / "desktop" / (bundle.bundleIdentifier() + ".desktop");
  const auto entry = read(file);
  EXPECT_TRUE(entry.problems.empty()) << file << ": " << (entry.problems.empty() ? "" : entry.problems.front());
  ASSERT_FALSE(entry.groups.empty());
  EXPECT_EQ(entry.groups.front(), "Desktop Entry");
  EXPECT_EQ(entry.keys.at("Type"), "Application");
  EXPECT_EQ(entry.keys.at("Name"), bundle.bundleName());
  EXPECT_EQ(entry.keys.at("Icon"), bundle.bundleIdentifier());

  const auto types = list(entry.keys.at("MimeType"));
  // The book links' scheme is one of the application's own.
  std::vector<std::string> wanted{"application/epub+zip"};
  const auto schemes = bundle.urlSchemes();
  ASSERT_NE(std::ranges::find(schemes, "zpx"), schemes.end());
  for (const auto& scheme : bundle.urlSchemes())
    wanted.push_back("x-scheme-handler/" + scheme);
  EXPECT_EQ(bundle.urlSchemes().front(), "lexishelf");
  for (const auto& type : wanted)
    EXPECT_NE(std::ranges::find(types, type), types.end()) << type;
  EXPECT_EQ(types.size(), wanted.size()) << entry.keys.at("MimeType");

  // Links arrive only through a URL field code; files then come as file: URLs or paths.
  const auto command = words(entry.keys.at("Exec"));
  ASSERT_FALSE(command.empty());
  EXPECT_EQ(command.front(), "lexishelf");
  std::vector<std::string> codes;
  for (const auto& word : command)
    if (word.size() == 2 && word[0] == '%')
      codes.push_back(word);
  EXPECT_EQ(codes, std::vector<std::string>{"%U"}) << entry.keys.at("Exec");
}

} // namespace
