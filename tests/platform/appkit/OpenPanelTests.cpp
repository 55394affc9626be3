#include "platform/appkit/app/NSOpenPanel.h"
#include "platform/appkit/app/detail/OpenDialog.h"
#include "platform/appkit/testing/ModalScripts.h"
#include "platform/appkit/testing/OpenPanelScripts.h"
#include "platform/appkit/views/make.h"
#include "platform/foundation/FatalError.h"
#include "platform/foundation/MainScheduler.h"
#include "support/TemporaryDirectory.h"

#include <QAbstractProxyModel>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QWidget>
#include <QWindow>

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

// Enables books by their extension, whatever its case, as the window manager does.
class EpubDelegate : public NSOpenSavePanelDelegate {
public:
  bool panel(NSOpenPanel&, const URL& url) override
  {
    asked.push_back(url.lastPathComponent());
    std::string extension = url.pathExtension();
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return char(std::tolower(c)); });
    return extension == "epub";
  }
  std::vector<std::string> asked;
};

URL file(const std::string& path) { return URL::fileURL(path, false); }
URL folder(const std::string& path) { return URL::fileURL(path, true); }

std::vector<std::string> names(const std::vector<URL>& urls)
{
  std::vector<std::string> result;
  for (const auto& url : urls)
    result.push_back(url.lastPathComponent());
  return result;
}

} // namespace

TEST(OpenPanel, BegunItAnswersLaterWithWhatTheDelegateEnables)
{
  auto delegate = std::make_shared<EpubDelegate>();
  auto panel = make<NSOpenPanel>();
  panel->setAllowsMultipleSelection(true);
  panel->setCanChooseDirectories(false);
  panel->setCanChooseFiles(true);
  panel->setDelegate(delegate);
  OpenPanelScripts::choose({file("/books/Book.EPUB"), file("/books/book.pdf"), folder("/books/More"),
                            file("/books/other.epub")});

  std::vector<NSModalResponse> responses;
  std::vector<std::string> chosen;
  std::weak_ptr<NSOpenPanel> weak = panel;
  panel->begin([&](NSModalResponse response) {
    responses.push_back(response);
    if (auto answered = weak.lock())
      chosen = names(answered->urls());
  });
  panel.reset();
  EXPECT_TRUE(responses.empty()) << "begin returns at once";
  ASSERT_FALSE(weak.expired()) << "a begun panel keeps itself";
  VirtualScheduler::current().runUntilIdle();
  EXPECT_EQ(responses, (std::vector<NSModalResponse>{NSModalResponseOK}));
  EXPECT_EQ(chosen, (std::vector<std::string>{"Book.EPUB", "other.epub"}));
  EXPECT_TRUE(weak.expired()) << "let go once it has answered";

  ASSERT_EQ(OpenPanelScripts::records().size(), 1u);
  const auto& record = OpenPanelScripts::records().front();
  EXPECT_TRUE(record.allowsMultipleSelection);
  EXPECT_FALSE(record.canChooseDirectories);
  EXPECT_TRUE(record.canChooseFiles);
  EXPECT_TRUE(record.hasDelegate);
  EXPECT_FALSE(record.modal);
  // Folders are not asked about when they cannot be chosen.
  EXPECT_EQ(delegate->asked, (std::vector<std::string>{"Book.EPUB", "book.pdf", "other.epub"}));
}

TEST(OpenPanel, KeepsWhatMayBeChosenAndCancelsWhenNothingIs)
{
  auto delegate = std::make_shared<EpubDelegate>();
  struct Case {
    const char* name;
    bool multiple, files, directories, withDelegate;
    std::vector<URL> chosen;
    NSModalResponse response;
    std::vector<std::string> urls;
  };
  const Case cases[] = {
      {"one book", false, true, false, true, {file("/a/Book.EPUB")}, NSModalResponseOK, {"Book.EPUB"}},
      {"refused file", false, true, false, true, {file("/a/book.pdf")}, NSModalResponseCancel, {}},
      {"folder when files only", true, true, false, false, {folder("/a/b"), file("/a/c.txt")}, NSModalResponseOK,
       {"c.txt"}},
      {"folder when folders", false, false, true, false, {folder("/a/b")}, NSModalResponseOK, {"b"}},
      {"file when folders only", false, false, true, false, {file("/a/c.txt")}, NSModalResponseCancel, {}},
      {"web address", false, true, false, false, {*URL::parse("https://example.org/a.epub")}, NSModalResponseCancel,
       {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto panel = make<NSOpenPanel>();
    panel->setAllowsMultipleSelection(c.multiple);
    panel->setCanChooseFiles(c.files);
    panel->setCanChooseDirectories(c.directories);
    if (c.withDelegate)
      panel->setDelegate(delegate);
    OpenPanelScripts::choose(c.chosen);
    EXPECT_EQ(panel->runModal(), c.response);
    EXPECT_EQ(names(panel->urls()), c.urls);
    EXPECT_EQ(panel->url().has_value(), !c.urls.empty());
    EXPECT_TRUE(OpenPanelScripts::records().back().modal);
  }

  auto panel = make<NSOpenPanel>();
  OpenPanelScripts::choose({file("/a/b.epub")});
  EXPECT_EQ(panel->runModal(), NSModalResponseOK);
  OpenPanelScripts::cancel();
  EXPECT_EQ(panel->runModal(), NSModalResponseCancel);
  EXPECT_TRUE(panel->urls().empty()) << "a cancelled panel has chosen nothing";
}

TEST(OpenPanel, AllowedContentTypesLookAtTheFilesThemselves)
{
  const std::filesystem::path samples = std::filesystem::path(LEXISHELF_RESOURCES_DIR) / "demo-service";
  TemporaryDirectory temporary;
  const auto renamed = temporary.path() / "notes.epub";
  std::ofstream(renamed) << "plain text, not a book";

  auto panel = make<NSOpenPanel>();
  panel->setAllowsMultipleSelection(true);
  panel->setAllowedContentTypes({"org.idpf.epub-container"});
  OpenPanelScripts::choose({URL::fileURL((samples / "sideload-samples" / "Garden-Notes.epub").string()),
                            URL::fileURL((samples / "covers" / "9780000000026.png").string()),
                            URL::fileURL(renamed.string())});
  EXPECT_EQ(panel->runModal(), NSModalResponseOK);
  EXPECT_EQ(names(panel->urls()), (std::vector<std::string>{"Garden-Notes.epub"}));
}

TEST(OpenPanel, AScriptMustFitThePanel)
{
  auto panel = make<NSOpenPanel>();
  EXPECT_THROW(panel->runModal(), FatalErrorRaised) << "a panel nobody scripted";
  EXPECT_THROW(panel->begin({}), FatalErrorRaised);

  std::vector<std::string> failures;
  ModalScripts::setFailureReporter([&](const std::string& message) { failures.push_back(message); });
  OpenPanelScripts::choose({file("/a/1.epub"), file("/a/2.epub")});
  EXPECT_EQ(panel->runModal(), NSModalResponseOK);
  EXPECT_EQ(panel->urls().size(), 1u);
  ModalScripts::setFailureReporter([](const std::string& message) { ADD_FAILURE() << message; });
  ASSERT_EQ(failures.size(), 1u);
  EXPECT_NE(failures.front().find("choose one item"), std::string::npos);
}

TEST(OpenPanel, TheLiveDialogGreysOutWhatCannotBeChosen)
{
  TemporaryDirectory temporary;
  const auto root = temporary.path();
  std::filesystem::create_directories(root / "Shelf");
  std::ofstream(root / "Book.EPUB") << "x";
  std::ofstream(root / "notes.txt") << "x";

  auto delegate = std::make_shared<EpubDelegate>();
  auto panel = make<NSOpenPanel>();
  panel->setAllowsMultipleSelection(true);
  panel->setDelegate(delegate);
  detail::OpenDialog dialog(*panel);
  QFileDialog& files = dialog.fileDialog();
  EXPECT_EQ(files.fileMode(), QFileDialog::ExistingFiles);
  EXPECT_TRUE(files.testOption(QFileDialog::DontUseNativeDialog));
  auto* proxy = files.proxyModel();
  ASSERT_NE(proxy, nullptr);
  auto* model = qobject_cast<QFileSystemModel*>(proxy->sourceModel());
  ASSERT_NE(model, nullptr);
  auto flagsOf = [&](const std::filesystem::path& path) {
    return proxy->flags(proxy->mapFromSource(model->index(QString::fromStdString(path.string()))));
  };
  EXPECT_TRUE(flagsOf(root / "Book.EPUB").testFlag(Qt::ItemIsEnabled));
  EXPECT_FALSE(flagsOf(root / "notes.txt").testFlag(Qt::ItemIsEnabled));
  EXPECT_FALSE(flagsOf(root / "notes.txt").testFlag(Qt::ItemIsSelectable));
  EXPECT_TRUE(flagsOf(root / "Shelf").testFlag(Qt::ItemIsEnabled)) << "folders stay open to browse";
}

// Opened over a window, the dialog is that window's transient, which the window manager
// keeps above it: untied, the window raised over it and hid it.
TEST(OpenPanel, TheLiveDialogIsTiedToTheWindowItOpensOver)
{
  auto panel = make<NSOpenPanel>();
  QWidget owner;
  detail::OpenDialog over(*panel, &owner);
  ASSERT_NE(over.fileDialog().windowHandle(), nullptr);
  ASSERT_NE(owner.windowHandle(), nullptr);
  EXPECT_EQ(over.fileDialog().windowHandle()->transientParent(), owner.windowHandle());
  detail::OpenDialog alone(*panel);
  EXPECT_TRUE(alone.fileDialog().windowHandle() == nullptr || !alone.fileDialog().windowHandle()->transientParent());
}
