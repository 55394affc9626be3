#include "platform/foundation/FileManager.h"
#include "platform/foundation/NSError.h"
#include "platform/foundation/URL.h"

#include "support/TemporaryDirectory.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include <sys/stat.h>

namespace fs = std::filesystem;

namespace {

FileManager& files() { return FileManager::default_(); }

void writeText(const fs::path& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

std::string readText(const fs::path& path)
{
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

URL fileURL(const fs::path& path) { return URL::fileURL(path.string()); }

// Runs the operation, which must fail, and answers its error.
template <class Operation>
NSError failureOf(Operation operation)
{
  try {
    operation();
  } catch (const NSError& error) {
    return error;
  }
  ADD_FAILURE() << "no error";
  return NSError("none", 0, "none");
}

class FileManagerTest : public testing::Test {
protected:
  TemporaryDirectory temporary;
  fs::path dir() const { return temporary.path(); }
};

TEST_F(FileManagerTest, FileExistsFollowsLinksAndTellsFolders)
{
  writeText(dir() / "book.epub", "x");
  fs::create_directory(dir() / "folder");
  fs::create_symlink(dir() / "book.epub", dir() / "link-to-file");
  fs::create_symlink(dir() / "folder", dir() / "link-to-folder");
  fs::create_symlink(dir() / "gone", dir() / "dangling");

  struct Case {
    const char* name;
    bool exists;
    bool isDirectory;
  };
  const Case cases[] = {
      {"book.epub", true, false},     {"folder", true, true},   {"link-to-file", true, false},
      {"link-to-folder", true, true}, {"dangling", false, false}, {"missing", false, false},
  };
  for (const auto& c : cases) {
    bool isDirectory = !c.isDirectory;
    EXPECT_EQ(files().fileExists((dir() / c.name).string(), &isDirectory), c.exists) << c.name;
    EXPECT_EQ(isDirectory, c.isDirectory) << c.name;
    EXPECT_EQ(files().fileExists((dir() / c.name).string()), c.exists) << c.name;
  }
  EXPECT_FALSE(files().fileExists(""));
}

TEST_F(FileManagerTest, CreateDirectoryWithAndWithoutIntermediates)
{
  const fs::path deep = dir() / "a" / "b" / "c";
  files().createDirectory(URL::fileURL(deep.string(), true), true);
  EXPECT_TRUE(fs::is_directory(deep));
  files().createDirectory(URL::fileURL(deep.string(), true), true); // existing: no error

  const auto exists = failureOf([&] { files().createDirectory(URL::fileURL(deep.string(), true), false); });
  EXPECT_EQ(exists.code(), NSFileWriteFileExistsError);

  const auto noParent =
      failureOf([&] { files().createDirectory(URL::fileURL((dir() / "x" / "y").string(), true), false); });
  EXPECT_EQ(noParent.code(), NSFileNoSuchFileError);
  EXPECT_FALSE(fs::exists(dir() / "x"));

  writeText(dir() / "file", "x");
  for (bool intermediates : {true, false}) {
    const auto blocked = failureOf([&] { files().createDirectory(URL::fileURL((dir() / "file").string(), true), intermediates); });
    EXPECT_EQ(blocked.code(), NSFileWriteFileExistsError) << intermediates;
  }
  const auto underFile = failureOf([&] { files().createDirectory(URL::fileURL((dir() / "file" / "sub").string(), true), true); });
  EXPECT_EQ(underFile.domain(), NSCocoaErrorDomain);
  EXPECT_TRUE(fs::is_regular_file(dir() / "file"));
}

TEST_F(FileManagerTest, ErrorsCarryTheirPathAndSystemErrorForTheLog)
{
  const fs::path missing = dir() / "missing";
  const auto error = failureOf([&] { files().contentsOfDirectory(missing.string()); });
  EXPECT_EQ(error.domain(), NSCocoaErrorDomain);
  EXPECT_EQ(error.code(), NSFileReadNoSuchFileError);
  EXPECT_EQ(error.localizedDescription(), "The file \u201Cmissing\u201D couldn\u2019t be opened because there is no such file.");
  EXPECT_EQ(error.userInfo().at(NSFilePathErrorKey), DefaultsValue(missing.string()));
  EXPECT_EQ(error.debugDescription(),
            "Error Domain=NSCocoaErrorDomain Code=260 \"" + error.localizedDescription() +
                "\" UserInfo={NSFilePath=" + missing.string() +
                ", NSUnderlyingError=Error Domain=NSPOSIXErrorDomain Code=2 \"No such file or directory\"}");
}

TEST_F(FileManagerTest, ContentsOfDirectoryListsNamesInByteOrder)
{
  for (const char* name : {"b.epub", "A.EPUB", ".hidden", "a.epub"})
    writeText(dir() / name, "x");
  fs::create_directory(dir() / "sub");
  fs::create_symlink(dir() / "gone", dir() / "dangling");
  EXPECT_EQ(files().contentsOfDirectory(dir().string()),
            (std::vector<std::string>{".hidden", "A.EPUB", "a.epub", "b.epub", "dangling", "sub"}));
  EXPECT_TRUE(files().contentsOfDirectory((dir() / "sub").string()).empty());

  const auto notFolder = failureOf([&] { files().contentsOfDirectory((dir() / "a.epub").string()); });
  EXPECT_EQ(notFolder.code(), NSFileReadUnknownError);
}

TEST_F(FileManagerTest, CopyItemCopiesFilesAndFoldersWithLinksAsLinks)
{
  writeText(dir() / "book.epub", "contents");
  ::chmod((dir() / "book.epub").c_str(), 0640);
  files().copyItem(fileURL(dir() / "book.epub"), fileURL(dir() / "copy.epub"));
  EXPECT_EQ(readText(dir() / "copy.epub"), "contents");
  EXPECT_EQ(fs::status(dir() / "copy.epub").permissions(), fs::status(dir() / "book.epub").permissions());

  fs::create_directories(dir() / "tree" / "inner");
  writeText(dir() / "tree" / "inner" / "a.txt", "a");
  fs::create_symlink("inner/a.txt", dir() / "tree" / "relative-link");
  files().copyItem(fileURL(dir() / "tree"), fileURL(dir() / "tree-copy"));
  EXPECT_EQ(readText(dir() / "tree-copy" / "inner" / "a.txt"), "a");
  ASSERT_TRUE(fs::is_symlink(dir() / "tree-copy" / "relative-link"));
  EXPECT_EQ(fs::read_symlink(dir() / "tree-copy" / "relative-link"), "inner/a.txt");

  fs::create_symlink(dir() / "book.epub", dir() / "link.epub");
  files().copyItem(fileURL(dir() / "link.epub"), fileURL(dir() / "link-copy.epub"));
  ASSERT_TRUE(fs::is_symlink(dir() / "link-copy.epub"));
  EXPECT_EQ(fs::read_symlink(dir() / "link-copy.epub"), dir() / "book.epub");

  // Nothing but the copies was left behind.
  EXPECT_EQ(files().contentsOfDirectory(dir().string()),
            (std::vector<std::string>{"book.epub", "copy.epub", "link-copy.epub", "link.epub", "tree", "tree-copy"}));
}

TEST_F(FileManagerTest, CopyItemNeverReplacesAndLeavesNothingOnFailure)
{
  writeText(dir() / "book.epub", "new");
  writeText(dir() / "existing.epub", "old");
  fs::create_symlink(dir() / "gone", dir() / "dangling.epub");

  const auto exists = failureOf([&] { files().copyItem(fileURL(dir() / "book.epub"), fileURL(dir() / "existing.epub")); });
  EXPECT_EQ(exists.code(), NSFileWriteFileExistsError);
  EXPECT_EQ(readText(dir() / "existing.epub"), "old");
  EXPECT_EQ(exists.userInfo().at("NSDestinationFilePath"), DefaultsValue((dir() / "existing.epub").string()));

  const auto ontoLink = failureOf([&] { files().copyItem(fileURL(dir() / "book.epub"), fileURL(dir() / "dangling.epub")); });
  EXPECT_EQ(ontoLink.code(), NSFileWriteFileExistsError);
  EXPECT_FALSE(fs::exists(dir() / "gone")) << "the copy must not go through the link";

  const auto onto_itself = failureOf([&] { files().copyItem(fileURL(dir() / "book.epub"), fileURL(dir() / "book.epub")); });
  EXPECT_EQ(onto_itself.code(), NSFileWriteFileExistsError);
  EXPECT_EQ(readText(dir() / "book.epub"), "new");

  const auto noSource = failureOf([&] { files().copyItem(fileURL(dir() / "none.epub"), fileURL(dir() / "x.epub")); });
  EXPECT_EQ(noSource.code(), NSFileReadNoSuchFileError);

  const auto noFolder =
      failureOf([&] { files().copyItem(fileURL(dir() / "book.epub"), fileURL(dir() / "nowhere" / "x.epub")); });
  EXPECT_EQ(noFolder.code(), NSFileNoSuchFileError);

  fs::create_directory(dir() / "tree");
  const auto intoItself =
      failureOf([&] { files().copyItem(fileURL(dir() / "tree"), fileURL(dir() / "tree" / "copy")); });
  EXPECT_EQ(intoItself.domain(), NSCocoaErrorDomain);
  EXPECT_TRUE(fs::is_empty(dir() / "tree"));

  fs::create_directory(dir() / "locked");
  fs::permissions(dir() / "locked", fs::perms::owner_read | fs::perms::owner_exec);
  if (::access((dir() / "locked").c_str(), W_OK) != 0) { // root can write anyway
    const auto denied =
        failureOf([&] { files().copyItem(fileURL(dir() / "book.epub"), fileURL(dir() / "locked" / "x.epub")); });
    EXPECT_EQ(denied.code(), NSFileWriteNoPermissionError);
  }
  fs::permissions(dir() / "locked", fs::perms::owner_all);
  EXPECT_TRUE(fs::is_empty(dir() / "locked"));
  EXPECT_EQ(files().contentsOfDirectory(dir().string()),
            (std::vector<std::string>{"book.epub", "dangling.epub", "existing.epub", "locked", "tree"}));
}

TEST_F(FileManagerTest, RemoveItemRemovesLinksNeverTheirTargets)
{
  writeText(dir() / "target.epub", "keep");
  fs::create_directory(dir() / "target-folder");
  writeText(dir() / "target-folder" / "inside.txt", "keep");
  fs::create_symlink(dir() / "target.epub", dir() / "link.epub");
  fs::create_symlink(dir() / "target-folder", dir() / "folder-link");
  fs::create_directories(dir() / "tree" / "sub");
  writeText(dir() / "tree" / "sub" / "f.txt", "x");
  fs::create_symlink(dir() / "target-folder", dir() / "tree" / "sub" / "inner-link");
  fs::create_symlink(dir() / "target.epub", dir() / "tree" / "file-link");

  files().removeItem(fileURL(dir() / "link.epub"));
  files().removeItem(URL::fileURL((dir() / "folder-link").string(), false));
  files().removeItem(fileURL(dir() / "tree"));

  EXPECT_FALSE(fs::exists(fs::symlink_status(dir() / "link.epub")));
  EXPECT_FALSE(fs::exists(fs::symlink_status(dir() / "folder-link")));
  EXPECT_FALSE(fs::exists(dir() / "tree"));
  EXPECT_EQ(readText(dir() / "target.epub"), "keep");
  EXPECT_EQ(readText(dir() / "target-folder" / "inside.txt"), "keep");

  // A link to a folder named with a trailing slash is still the link.
  fs::create_symlink(dir() / "target-folder", dir() / "slash-link");
  files().removeItem(URL::fileURL((dir() / "slash-link").string(), true));
  EXPECT_FALSE(fs::exists(fs::symlink_status(dir() / "slash-link")));
  EXPECT_EQ(readText(dir() / "target-folder" / "inside.txt"), "keep");

  fs::create_symlink(dir() / "gone", dir() / "dangling");
  files().removeItem(fileURL(dir() / "dangling"));
  EXPECT_FALSE(fs::exists(fs::symlink_status(dir() / "dangling")));

  const auto missing = failureOf([&] { files().removeItem(fileURL(dir() / "missing.epub")); });
  EXPECT_EQ(missing.code(), NSFileNoSuchFileError);
  EXPECT_EQ(missing.localizedDescription(), "\u201Cmissing.epub\u201D couldn\u2019t be removed because it doesn\u2019t exist.");
}

TEST_F(FileManagerTest, SameFileResolvesLinks)
{
  writeText(dir() / "book.epub", "x");
  writeText(dir() / "other.epub", "x");
  fs::create_directory(dir() / "folder");
  fs::create_symlink(dir() / "book.epub", dir() / "link.epub");
  fs::create_symlink("link.epub", dir() / "link-to-link.epub");
  fs::create_symlink(dir(), dir() / "folder" / "up");
  fs::create_hard_link(dir() / "book.epub", dir() / "hard.epub");
  const std::string book = (dir() / "book.epub").string();

  const std::pair<fs::path, bool> cases[] = {
      {dir() / "book.epub", true},
      {dir() / "link.epub", true},
      {dir() / "link-to-link.epub", true},
      {dir() / "folder" / ".." / "book.epub", true},
      {dir() / "folder" / "up" / "book.epub", true},
      {dir() / "hard.epub", true},
      {dir() / "other.epub", false},
      {dir() / "missing.epub", false},
  };
  for (const auto& [path, same] : cases) {
    EXPECT_EQ(files().isSameFile(book, path.string()), same) << path;
    EXPECT_EQ(files().isSameFile(path.string(), book), same) << path;
  }
  EXPECT_FALSE(files().isSameFile((dir() / "missing.epub").string(), (dir() / "missing.epub").string()));
}

TEST_F(FileManagerTest, TemporaryDirectoryFollowsTMPDIR)
{
  const char* saved = std::getenv("TMPDIR");
  setenv("TMPDIR", dir().c_str(), 1);
  const URL url = files().temporaryDirectory();
  EXPECT_TRUE(url.isFileURL());
  EXPECT_TRUE(url.hasDirectoryPath());
  EXPECT_EQ(url.path(), dir().string());
  setenv("TMPDIR", (dir() / "missing").c_str(), 1);
  EXPECT_EQ(files().temporaryDirectory().path(), "/tmp");
  if (saved)
    setenv("TMPDIR", saved, 1);
  else
    unsetenv("TMPDIR");
}

TEST_F(FileManagerTest, WriteReplacesAtomicallyAndLeavesNoPartialFile)
{
  const fs::path target = dir() / "image.png";
  const Data bytes{0x89, 'P', 'N', 'G', 0, 1, 2};
  files().write(bytes, fileURL(target));
  EXPECT_EQ(readText(target), std::string(bytes.begin(), bytes.end()));

  const mode_t mask = ::umask(0022);
  ::umask(mask);
  EXPECT_EQ(static_cast<mode_t>(fs::status(target).permissions()), 0666 & ~mask);

  struct stat before;
  ::stat(target.c_str(), &before);
  files().write(Data{'n', 'e', 'w'}, fileURL(target));
  EXPECT_EQ(readText(target), "new");
  struct stat after;
  ::stat(target.c_str(), &after);
  EXPECT_NE(before.st_ino, after.st_ino) << "the old file is replaced, not rewritten in place";

  files().write(Data{}, fileURL(dir() / "empty"));
  EXPECT_EQ(fs::file_size(dir() / "empty"), 0u);

  // A link at the target is replaced, its target left alone.
  writeText(dir() / "elsewhere", "keep");
  fs::create_symlink(dir() / "elsewhere", dir() / "link");
  files().write(Data{'x'}, fileURL(dir() / "link"));
  EXPECT_FALSE(fs::is_symlink(dir() / "link"));
  EXPECT_EQ(readText(dir() / "link"), "x");
  EXPECT_EQ(readText(dir() / "elsewhere"), "keep");

  const auto noFolder = failureOf([&] { files().write(bytes, fileURL(dir() / "nowhere" / "x.png")); });
  EXPECT_EQ(noFolder.code(), NSFileNoSuchFileError);
  fs::create_directory(dir() / "folder");
  const auto ontoFolder = failureOf([&] { files().write(bytes, URL::fileURL((dir() / "folder").string(), false)); });
  EXPECT_EQ(ontoFolder.domain(), NSCocoaErrorDomain);
  EXPECT_TRUE(fs::is_empty(dir() / "folder"));

  const auto web = failureOf([&] { files().write(bytes, *URL::parse("https://example.com/x.png")); });
  EXPECT_EQ(web.code(), NSFileWriteUnsupportedSchemeError);

  EXPECT_EQ(files().contentsOfDirectory(dir().string()),
            (std::vector<std::string>{"elsewhere", "empty", "folder", "image.png", "link"}));
}

TEST_F(FileManagerTest, OperationsRefuseURLsThatAreNotFiles)
{
  const URL web = *URL::parse("https://example.com/a");
  EXPECT_EQ(failureOf([&] { files().createDirectory(web, true); }).code(), NSFileWriteUnsupportedSchemeError);
  EXPECT_EQ(failureOf([&] { files().copyItem(web, fileURL(dir() / "a")); }).code(), NSFileWriteUnsupportedSchemeError);
  EXPECT_EQ(failureOf([&] { files().removeItem(web); }).code(), NSFileWriteUnsupportedSchemeError);
}

} // namespace
