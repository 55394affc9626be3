#include "platform/appkit/views/NSPasteboard.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

// This file's own names, apart from those of the sources a unity build merges with it.
namespace ns_pasteboard_tests {

namespace {

namespace fs = std::filesystem;

const fs::path fixtures = fs::path(LEXISHELF_TEST_SOURCE_DIR) / "fixtures" / "pasteboard";
const std::string epub = "org.idpf.epub-container";

std::string fileURL(const fs::path& path) { return "file://" + path.string(); }

// A folder of dropped files: real books, look-alikes and others.
class DroppedFiles : public ::testing::Test {
public:
  void SetUp() override
  {
    fs::create_directories(dir);
    fs::copy_file(fixtures / "minimal.epub", dir / "book.epub");
    fs::copy_file(fixtures / "minimal.epub", dir / "book.zip");
    fs::copy_file(fixtures / "plain.zip", dir / "zipped.epub");
    std::ofstream(dir / "notes.txt") << "plain words";
    std::ofstream(dir / "fake.epub") << "plain words, not a zip";
    std::ofstream(dir / "empty.epub");
  }
  void TearDown() override { fs::remove_all(dir); }

  const fs::path dir = fs::temp_directory_path() / ("pasteboard-" + std::to_string(::getpid()));
};

struct ConformCase {
  const char* name;
  const char* file;
  bool conforms;
};

class EpubConformance : public DroppedFiles, public ::testing::WithParamInterface<ConformCase> {};

// The name must say the type and the content must not say otherwise.
TEST_P(EpubConformance, NameAndContentDecide)
{
  EXPECT_EQ(NSPasteboard::fileConforms((dir / GetParam().file).string(), epub), GetParam().conforms);
}

INSTANTIATE_TEST_SUITE_P(Files, EpubConformance,
                         ::testing::Values(ConformCase{"Book", "book.epub", true},
                                           ConformCase{"ZipNamedAsABook", "zipped.epub", true},
                                           ConformCase{"TextNamedAsABook", "fake.epub", false},
                                           ConformCase{"EmptyFileNamedAsABook", "empty.epub", false},
                                           ConformCase{"MissingFile", "missing.epub", false},
                                           ConformCase{"BookUnderAnotherName", "book.zip", false},
                                           ConformCase{"Text", "notes.txt", false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(DroppedFiles, UnknownContentTypesNeverConform)
{
  EXPECT_FALSE(NSPasteboard::fileConforms((dir / "book.epub").string(), "com.example.unknown"));
}

struct ReadCase {
  const char* name;
  bool fileURLsOnly;
  std::vector<std::string> conformingTo;
  std::vector<std::string> expected; // file names, or whole URLs for remote ones
};

class ReadingURLs : public DroppedFiles, public ::testing::WithParamInterface<ReadCase> {};

TEST_P(ReadingURLs, FiltersByFileAndContentType)
{
  const ReadCase& c = GetParam();
  NSPasteboard pasteboard;
  pasteboard.writeURLs({(dir / "book.epub").string(), "https://example.org/remote.epub"});
  pasteboard.writeStrings({"not a URL"});
  pasteboard.writeURLs({fileURL(dir / "fake.epub"), (dir / "notes.txt").string()});
  std::vector<std::string> expected;
  for (const auto& entry : c.expected)
    expected.push_back(entry.starts_with("https:") ? entry : fileURL(dir / entry));
  EXPECT_EQ(pasteboard.readURLs(c.fileURLsOnly, c.conformingTo), expected);
  EXPECT_EQ(pasteboard.canReadURLs(c.fileURLsOnly, c.conformingTo), !expected.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Options, ReadingURLs,
    ::testing::Values(
        ReadCase{"Any", false, {}, {"book.epub", "https://example.org/remote.epub", "fake.epub", "notes.txt"}},
        ReadCase{"FilesOnly", true, {}, {"book.epub", "fake.epub", "notes.txt"}},
        ReadCase{"Books", true, {epub}, {"book.epub"}},
        ReadCase{"BooksWithoutFilesOnlyStillNeedsFiles", false, {epub}, {"book.epub"}},
        ReadCase{"BooksOrText", true, {epub, "public.plain-text"}, {"book.epub", "notes.txt"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(DroppedFiles, NoBookMeansNothingToRead)
{
  NSPasteboard pasteboard;
  EXPECT_FALSE(pasteboard.canReadURLs(true, {epub}));
  pasteboard.writeURLs({(dir / "fake.epub").string(), (dir / "notes.txt").string()});
  EXPECT_FALSE(pasteboard.canReadURLs(true, {epub}));
  EXPECT_TRUE(pasteboard.readURLs(true, {epub}).empty());
}

TEST(NSPasteboard, WrittenURLsBecomeOneItemEach)
{
  NSPasteboard pasteboard;
  pasteboard.writeURLs({"/tmp/a book.epub", "https://example.org/b?c=d e", "file:///tmp/c.epub"});
  using Reps = std::vector<std::pair<std::string, std::string>>;
  ASSERT_EQ(pasteboard.items().size(), 3u);
  EXPECT_EQ(pasteboard.items()[0].representations,
            (Reps{{NSPasteboardType::fileURL, "file:///tmp/a%20book.epub"},
                  {NSPasteboardType::URL, "file:///tmp/a%20book.epub"}}));
  EXPECT_EQ(pasteboard.items()[1].representations, (Reps{{NSPasteboardType::URL, "https://example.org/b?c=d%20e"}}));
  EXPECT_EQ(pasteboard.items()[2].data(NSPasteboardType::fileURL), "file:///tmp/c.epub");
  EXPECT_EQ(pasteboard.types(), (std::vector<std::string>{NSPasteboardType::fileURL, NSPasteboardType::URL}));
}

TEST(NSPasteboard, EveryChangeCountsAndClearingEmpties)
{
  auto pasteboard = NSPasteboard::general();
  const long start = pasteboard->changeCount();
  const long cleared = pasteboard->clearContents();
  EXPECT_EQ(cleared, start + 1);
  EXPECT_EQ(pasteboard->changeCount(), cleared);
  pasteboard->setString("first", NSPasteboardType::string);
  pasteboard->setString("second", NSPasteboardType::string);
  pasteboard->setData("\x89PNG", NSPasteboardType::png);
  EXPECT_EQ(pasteboard->changeCount(), cleared + 3);
  // Strings and data written one after another share the first item.
  EXPECT_EQ(pasteboard->items().size(), 1u);
  EXPECT_EQ(pasteboard->string(NSPasteboardType::string), "second");
  EXPECT_EQ(pasteboard->types(), (std::vector<std::string>{NSPasteboardType::string, NSPasteboardType::png}));

  EXPECT_EQ(pasteboard->clearContents(), cleared + 4);
  EXPECT_TRUE(pasteboard->types().empty());
  EXPECT_EQ(pasteboard->string(NSPasteboardType::string), std::nullopt);
}

TEST(NSPasteboard, TheGeneralPasteboardStartsEmptyInEachTest)
{
  auto pasteboard = NSPasteboard::general();
  EXPECT_TRUE(pasteboard->items().empty());
  EXPECT_EQ(pasteboard->changeCount(), 0);
  pasteboard->setString("left behind", NSPasteboardType::string); // the next run of this test must not see it
}

} // namespace

}  // namespace ns_pasteboard_tests
