// Hostile containers and package documents: each is refused with a reason, nothing
// outside the container is read, nothing is written to the library folder.
#include "platform/lexivane/base/LexivaneError.h"
#include "platform/lexivane/content/PackageReader.h"
#include "platform/lexivane/content/ZipContainer.h"
#include "platform/logging/LogCapture.h"

#include "LibraryFixture.h"

#include <cstring>

namespace {

// Rewrites the uncompressed size of `name` in its local header and its central
// directory entry, as a hostile file would.
std::string lieAboutSize(std::string bytes, const std::string& name, std::uint32_t size)
{
  const auto patch = [&](const char* signature, std::size_t sizeOffset, std::size_t nameOffset) {
    for (auto at = bytes.find(signature); at != std::string::npos; at = bytes.find(signature, at + 4))
      if (bytes.compare(at + nameOffset, name.size(), name) == 0)
        std::memcpy(bytes.data() + at + sizeOffset, &size, 4);
  };
  patch("PK\x03\x04", 22, 30);
  patch("PK\x01\x02", 24, 46);
  return bytes;
}

struct Hostile {
  const char* name;
  std::function<std::string(const std::filesystem::path& folder)> write; // the file's bytes
  const char* reason;
  const char* shortReason; // as an import summary names it
};

std::string zipBytes(const std::filesystem::path& folder, const std::vector<ZipEntry>& entries)
{
  writeZip(folder / "scratch.zip", entries);
  return readFile(folder / "scratch.zip");
}

std::vector<ZipEntry> withEntry(ZipEntry extra)
{
  auto entries = TestEpub{}.entries();
  entries.push_back(std::move(extra));
  return entries;
}

const std::vector<Hostile>& hostileBooks()
{
  static const std::vector<Hostile> books = {
      {"parent-segment", [](const std::filesystem::path& f) { return zipBytes(f, withEntry({"OEBPS/../../escape.xhtml", "x"})); },
       "leaves the container", "an entry outside the book"},
      {"absolute-name", [](const std::filesystem::path& f) { return zipBytes(f, withEntry({"/etc/cron.d/job", "x"})); },
       "absolute name", "an entry outside the book"},
      {"backslash", [](const std::filesystem::path& f) { return zipBytes(f, withEntry({"OEBPS\\..\\escape.xhtml", "x"})); },
       "backslash", "an entry outside the book"},
      {"symbolic-link", [](const std::filesystem::path& f) { return zipBytes(f, withEntry({"OEBPS/link", "/etc/passwd", true})); },
       "symbolic link", "an entry outside the book"},
      {"too-many-entries",
       [](const std::filesystem::path& f) {
         auto entries = TestEpub{}.entries();
         for (int i = 0; i < 20'001; ++i)
           entries.push_back({"OEBPS/e/" + std::to_string(i), ""});
         return zipBytes(f, entries);
       },
       "more than 20000 entries", "too many entries"},
      {"inflates-past-its-header",
       [](const std::filesystem::path& f) {
         auto entries = TestEpub{}.entries();
         for (auto& entry : entries)
           if (entry.name == "OEBPS/text/ch1.xhtml")
             entry.content += std::string((64 << 20) + 4096, ' ');
         return lieAboutSize(zipBytes(f, entries), "OEBPS/text/ch1.xhtml", 2000);
       },
       "inflates past 64 MiB", "entry too large"},
      {"truncated",
       [](const std::filesystem::path& f) {
         const auto whole = zipBytes(f, TestEpub{}.entries());
         return whole.substr(0, whole.size() / 2);
       },
       "not a readable ZIP container", "not a ZIP"},
      {"external-entity",
       [](const std::filesystem::path& f) {
         auto entries = TestEpub{}.entries();
         for (auto& entry : entries)
           if (entry.name == "OEBPS/content.opf") {
             entry.content.insert(entry.content.find("<package"),
                                  R"(<!DOCTYPE package [<!ENTITY secret SYSTEM "file:///etc/passwd">]>)");
             entry.content.replace(entry.content.find("A Book of Tides"), 15, "&secret;");
           }
         return zipBytes(f, entries);
       },
       "declares entities", "entities declared"},
      {"no-container",
       [](const std::filesystem::path& f) {
         auto entries = TestEpub{}.entries();
         std::erase_if(entries, [](const ZipEntry& e) { return e.name == "META-INF/container.xml"; });
         return zipBytes(f, entries);
       },
       "no META-INF/container.xml", "no container"},
      {"empty-spine",
       [](const std::filesystem::path& f) {
         auto entries = TestEpub{}.entries();
         for (auto& entry : entries)
           if (entry.name == "OEBPS/content.opf")
             entry.content.replace(entry.content.find("<itemref"), entry.content.find("</spine>") - entry.content.find("<itemref"),
                                   R"(<itemref idref="missing"/>)");
         return zipBytes(f, entries);
       },
       "spine names no document", "spine names no document"},
      {"control-character-in-title",
       [](const std::filesystem::path& f) {
         auto entries = TestEpub{}.entries();
         for (auto& entry : entries)
           if (entry.name == "OEBPS/content.opf")
             entry.content.replace(entry.content.find("A Book of Tides"), 15, "A Book\x01of Tides");
         return zipBytes(f, entries);
       },
       "holds characters a document may not hold", "bad characters in the title"},
      {"broken-before-the-spine",
       [](const std::filesystem::path& f) {
         auto entries = TestEpub{}.entries();
         for (auto& entry : entries)
           if (entry.name == "OEBPS/content.opf")
             entry.content.replace(entry.content.find("<manifest"), 9, "<manifest <");
         return zipBytes(f, entries);
       },
       "is not well-formed", "damaged package document"},
  };
  return books;
}

TEST(HostileBooks, EachIsRefusedWithItsReason)
{
  TemporaryDirectory folder("hostile");
  for (const auto& hostile : hostileBooks()) {
    SCOPED_TRACE(hostile.name);
    const auto file = folder.path() / (std::string(hostile.name) + ".epub");
    std::ofstream(file, std::ios::binary) << hostile.write(folder.path());
    try {
      PackageReader::read(file.string());
      ADD_FAILURE() << "read";
    } catch (const ZipContainer::Damaged& damaged) {
      EXPECT_NE(std::string(damaged.what()).find(hostile.reason), std::string::npos) << damaged.what();
      EXPECT_EQ(damaged.reason(), hostile.shortReason);
      EXPECT_EQ(std::string(damaged.what()).find("root:"), std::string::npos) << "nothing outside was read";
    }
  }
  try {
    PackageReader::read((folder.path() / "missing.epub").string());
    ADD_FAILURE() << "read a missing file";
  } catch (const ZipContainer::Damaged& damaged) {
    EXPECT_NE(std::string(damaged.what()).find("not a readable ZIP container"), std::string::npos);
  }
}

// A title whose bytes are not UTF-8 is no reason to refuse a book: it reads with
// replacement characters, and the rest of the package with it.
TEST(HostileBooks, ATitleThatIsNotUTF8ReadsWithReplacementCharacters)
{
  TemporaryDirectory folder("not-utf8");
  auto entries = TestEpub{}.entries();
  for (auto& entry : entries)
    if (entry.name == "OEBPS/content.opf")
      entry.content.replace(entry.content.find("A Book of Tides"), 15, "A Book \xC3(of\xFF Tides");
  writeZip(folder.path() / "book.epub", entries);
  const auto package = PackageReader::read((folder.path() / "book.epub").string());
  EXPECT_EQ(package.title, "A Book \xEF\xBF\xBD(of\xEF\xBF\xBD Tides");
  EXPECT_FALSE(package.spine.empty());
}

TEST(HostileBooks, TheContainerLimitCountsEachEntryOnceHoweverOftenItIsRead)
{
  TemporaryDirectory folder("inflation");
  const auto file = folder.path() / "book.zip";
  // Nine entries of one blank page each, written from one buffer: 576 MiB inflated.
  const std::string blank(ZipContainer::maxEntrySize, ' ');
  const int count = int(ZipContainer::maxTotalSize / blank.size()) + 1;
  {
    int code = 0;
    zip_t* archive = zip_open(file.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &code);
    ASSERT_TRUE(archive);
    for (int i = 0; i < count; ++i)
      zip_file_add(archive, ("blank" + std::to_string(i)).c_str(), zip_source_buffer(archive, blank.data(), blank.size(), 0),
                   0);
    ASSERT_EQ(zip_close(archive), 0);
  }
  ZipContainer container(file.string());
  // A long reading session: one entry read again and again, past the limit in total.
  for (int i = 0; i < count; ++i)
    ASSERT_EQ(container.read("blank0").size(), blank.size()) << "read " << i + 1 << " times";
  // Different entries still add up.
  try {
    for (int i = 1; i < count; ++i)
      container.read("blank" + std::to_string(i));
    ADD_FAILURE() << "every entry read";
  } catch (const ZipContainer::Damaged& damaged) {
    EXPECT_NE(std::string(damaged.what()).find("inflates past 512 MiB"), std::string::npos) << damaged.what();
  }
}

TEST(HostileBooks, ReferencesResolveInsideTheContainerOnly)
{
  struct Case {
    const char* base;
    const char* href;
    std::optional<std::string> resolved;
  };
  const Case cases[] = {
      {"OEBPS/content.opf", "text/ch1.xhtml#p1", "OEBPS/text/ch1.xhtml"},
      {"OEBPS/text/ch1.xhtml", "../images/a%20b.png", "OEBPS/images/a b.png"},
      {"OEBPS/text/ch1.xhtml", "./c.xhtml", "OEBPS/text/c.xhtml"},
      {"OEBPS/text/ch1.xhtml", "/OEBPS/x.css", "OEBPS/x.css"},
      {"OEBPS/content.opf", "../../etc/passwd", std::nullopt},
      {"OEBPS/content.opf", "%2E%2E/%2E%2E/etc/passwd", std::nullopt},
      {"OEBPS/content.opf", "file:///etc/passwd", std::nullopt},
      {"OEBPS/content.opf", "https://example.org/x.png", std::nullopt},
      {"OEBPS/content.opf", "//example.org/x.png", std::nullopt},
      {"OEBPS/content.opf", "a\\b.png", std::nullopt},
      {"OEBPS/content.opf", "#only-a-fragment", std::nullopt},
      {"OEBPS/content.opf", "bad%zzescape", std::nullopt},
  };
  for (const auto& c : cases)
    EXPECT_EQ(PackageReader::resolve(c.base, c.href), c.resolved) << c.href;
}

TEST_F(LibraryTest, HostileSideLoadedFilesAreLeftOutWithTheirReason)
{
  for (const auto& hostile : hostileBooks()) {
    if (std::string(hostile.name) == "too-many-entries" || std::string(hostile.name) == "inflates-past-its-header")
      continue; // the largest ones are covered by the reader's own test
    std::ofstream(sideLoaded() / (std::string(hostile.name) + ".epub"), std::ios::binary)
        << hostile.write(fixture.root());
  }
  LogCapture capture;
  library.scanForSideLoadedBooks();
  signInAndRefresh();
  EXPECT_TRUE(ids(books(nullptr, JQLibraryFilterEnum::sideLoaded)).empty());
  std::size_t refused = 0;
  for (const auto& line : capture.lines())
    refused += line.level == "error" && line.message.find("is not a readable book") != std::string::npos;
  EXPECT_EQ(refused, hostileBooks().size() - 2);
  for (const auto& hostile : hostileBooks()) {
    if (std::string(hostile.name) != "too-many-entries" && std::string(hostile.name) != "inflates-past-its-header") {
      EXPECT_EQ(library.sideLoadedRefusal(std::string(hostile.name) + ".epub"), hostile.shortReason) << hostile.name;
    }
  }
  EXPECT_TRUE(std::filesystem::is_empty(libraryFolder()));
}

// An account book whose package is hostile stays in the library, described by the
// service, and its content gives a clear error.
TEST_F(LibraryTest, AHostileAccountBookGivesAClearErrorWhenOpened)
{
  setBookFile("978-1", hostileBooks()[0].write(fixture.root()));
  openSession();
  LogCapture capture;
  signInAndRefresh();
  const auto book = bookNamed("978-1");
  ASSERT_TRUE(book);
  EXPECT_FALSE(book->isValid());
  EXPECT_EQ(book->title(), "");
  awaitTask(book->download(nullptr));
  EXPECT_TRUE(book->isDownloaded());
  try {
    awaitTask(book->getImage("OEBPS/images/figure.png"));
    ADD_FAILURE() << "read";
  } catch (const LexivaneError& error) {
    EXPECT_EQ(error.domain(), JQTaskErrorDomainEnum::content);
    EXPECT_EQ(error.code(), 422);
  }
  bool logged = false;
  for (const auto& line : capture.lines())
    logged = logged || line.message.find("leaves the container") != std::string::npos;
  EXPECT_TRUE(logged);
}

} // namespace
