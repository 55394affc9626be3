// Side-loaded files after their copy into the folder, against the demo service's
// library: what stays, what is deleted, the single book that opens and the summary.
#include "core/mac/coordinators/Library/LibraryCoordinator.h"
#include "core/mac/ui/UIKitScenes.h"
#include "core/shared/dependencies/LibraryServiceDependency/LibraryServiceClientInterface.h"
#include "core/shared/viewmodels/BookViewModel.h"
#include "core/shared/viewmodels/library_v2/LibraryViewModel_V2.h"
#include "core/shared/viewmodels/DemoLibrary.h"
#include "core/mac/ui/buttons/BasicButton.h"
#include "core/mac/ui/dialogs/AskQuestionViewController.h"
#include "core/mac/ui/dialogs/QuestionSheetTestSupport.h"
#include "core/mac/ui/text/BasicTextField.h"
#include "platform/dependencies/DependencyScope.h"
#include "platform/appkit/views/NSPasteboard.h"
#include "platform/appkit/views/NSWindow.h"
#include "platform/appkit/views/make.h"
#include "platform/reactive/Observable.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

const fs::path samples = LEXISHELF_RESOURCES_DIR "/demo-service/sideload-samples";

DependencyValues liveLibraryService()
{
  auto values = DependencyValues::current();
  values.set(DependencyKey<LibraryServiceClient>::liveValue());
  return values;
}

std::shared_ptr<Book> bookFor(const std::string& fileName)
{
  return DependencyKey<LibraryServiceClient>::liveValue().getBook(fileName);
}

// The summary sheet as shown: its texts and buttons.
struct Summary {
  std::vector<std::string> texts, buttons;
  bool shows(const std::string& text) const { return std::find(texts.begin(), texts.end(), text) != texts.end(); }
};

class SideLoading : public testing::Test {
protected:
  SideLoading()
  {
    registerUIKitScenes();
    window->makeKeyAndOrderFront(std::any());
    library = std::make_shared<LibraryCoordinator>(nullptr, nullptr, nullptr, "", false, "", folder().string(), false,
                                                   false, "lexishelf", "", false, false, "ocean");
    library->libraryViewModel = libraryViewModel;
    NSPasteboard::general()->clearContents();
  }

  fs::path folder() const { return demo.sideLoadedFolder(); }
  // A copy in the folder, as the window manager makes it, and the library's scan.
  void copyIn(const fs::path& file, const std::string& name)
  {
    fs::copy_file(file, folder() / name, fs::copy_options::overwrite_existing);
    demo.library.scanForSideLoadedBooks();
    VirtualScheduler::current().runUntilIdle();
  }
  void writeIn(const std::string& name, const std::string& content)
  {
    std::ofstream(folder() / name) << content;
    demo.library.scanForSideLoadedBooks();
    VirtualScheduler::current().runUntilIdle();
  }
  std::set<std::string> inFolder() const
  {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder()))
      names.insert(entry.path().filename().string());
    return names;
  }
  // Runs the import; the summary sheet, when one is expected, is read and answered with
  // the button of that title.
  std::vector<Summary> import(const std::vector<std::string>& newFiles,
                              const std::optional<std::string>& answer = std::string("OK"))
  {
    std::vector<Summary> summaries;
    if (answer)
      inspectThen(
          [&summaries](NSWindow& window) {
            const auto sheet = sheetController<AskQuestionViewController>(window);
            summaries.push_back({{sheet->headerLabel()->stringValue(), sheet->questionLabel()->stringValue()},
                                 {sheet->okButton()->title(), sheet->cancelButton()->title()}});
          },
          [title = *answer](NSWindow& window) {
            const auto sheet = sheetController<AskQuestionViewController>(window);
            clickButton(*(sheet->okButton()->title() == title ? sheet->okButton() : sheet->cancelButton()));
          });
    library->postSideLoading(newFiles, true);
    // An answer's click lands a double-click interval after its release.
    VirtualScheduler::current().advance(answer ? 1.5 : 0.1);
    return summaries;
  }

  DemoLibrary demo{LEXISHELF_RESOURCES_DIR "/demo-service"};
  DependencyScope services{liveLibraryService()};
  std::shared_ptr<LibraryViewModel_V2> libraryViewModel = std::make_shared<LibraryViewModel_V2>(Observable<bool>::just(false), Observable<std::shared_ptr<JQLink>>());
  std::shared_ptr<NSWindow> window = make<NSWindow>(NSRect{0, 0, 800, 600});
  std::shared_ptr<LibraryCoordinator> library;
};

TEST_F(SideLoading, OneRecognisedFileOpensASecondLaterWithoutASummary)
{
  copyIn(samples / "Garden-Notes.epub", "Garden-Notes.epub");
  writeIn("old-broken.EPUB", "not a book");
  writeIn("notes.txt", "kept");
  const auto book = bookFor("Garden-Notes.epub");
  ASSERT_TRUE(book);
  const auto model = std::make_shared<BookViewModel>(book);
  std::vector<std::string> opened;
  model->onOpenBookRequest = [&](const auto& m) { opened.push_back(m->bookid()); };
  library->unfilteredBooklist.onNext(LibraryCoordinator::BookList{model});

  EXPECT_TRUE(import({"Garden-Notes.epub"}, std::nullopt).empty());
  EXPECT_EQ(inFolder(), (std::set<std::string>{"Garden-Notes.epub", "notes.txt"}))
      << "an unrecognised older epub file goes; other files stay";
  EXPECT_TRUE(opened.empty());
  VirtualScheduler::current().advance(1.0);
  EXPECT_EQ(opened, (std::vector<std::string>{book->id()}));
}

// A batch whose only file could not be copied leaves nothing to sum up: no empty summary
// follows the failure already told.
TEST_F(SideLoading, NothingCopiedAndNothingInTheFolderShowsNoSummary)
{
  writeIn("notes.txt", "kept");
  const auto asked = ModalScripts::records().size();
  EXPECT_TRUE(import({}, std::nullopt).empty());
  EXPECT_EQ(ModalScripts::records().size(), asked) << "no sheet shown";
  EXPECT_EQ(inFolder(), (std::set<std::string>{"notes.txt"}));
}

TEST_F(SideLoading, ADamagedFileIsDeletedAndReportedWithACopyButton)
{
  copyIn(samples / "Damaged-Book.epub", "Damaged-Book.epub");
  const auto summaries = import({"Damaged-Book.epub"}, "Copy");
  const std::string text = "Failed importing 1:\n'Damaged-Book.epub' - not a ZIP\n\n";
  ASSERT_EQ(summaries.size(), 1u);
  EXPECT_TRUE(summaries[0].shows("Import Book"));
  EXPECT_TRUE(summaries[0].shows(text));
  EXPECT_EQ(summaries[0].buttons, (std::vector<std::string>{"OK", "Copy"})) << "the sheet shows everything";
  EXPECT_TRUE(inFolder().empty()) << "the damaged copy is deleted";
  EXPECT_EQ(NSPasteboard::general()->string(NSPasteboardType::string), text);
}

TEST_F(SideLoading, ManyFilesShowTheirCountsAndOnlyTheCopyHoldsTheList)
{
  for (const char* name : {"a.epub", "b.epub", "c.epub"})
    copyIn(samples / "Garden-Notes.epub", name);
  copyIn(samples / "Garden-Notes.epub", "older.epub");
  const auto summaries = import({"a.epub", "b.epub", "c.epub"}, "Copy details to clipboard");
  ASSERT_EQ(summaries.size(), 1u);
  EXPECT_TRUE(summaries[0].shows("Successfully imported 3:\nPrevious successful imports 1:\n"));
  EXPECT_EQ(summaries[0].buttons, (std::vector<std::string>{"OK", "Copy details to clipboard"}));
  const auto copied = NSPasteboard::general()->string(NSPasteboardType::string);
  ASSERT_TRUE(copied);
  for (const char* name : {"a.epub", "b.epub", "c.epub", "older.epub"})
    EXPECT_NE(copied->find(std::string("' - '") + name + "'"), std::string::npos) << name;
}

TEST_F(SideLoading, EscapeOnTheSummaryCopiesNothing)
{
  copyIn(samples / "Damaged-Book.epub", "x.epub");
  inspectThen([](NSWindow&) {}, [](NSWindow& window) { pressKey(window, 53); });
  library->postSideLoading({"x.epub"}, true);
  VirtualScheduler::current().advance(1.5);
  EXPECT_FALSE(NSPasteboard::general()->string(NSPasteboardType::string));
}

TEST_F(SideLoading, ANameThatIsAPathNeverDeletesOutsideTheFolder)
{
  const fs::path outside = folder().parent_path() / "keep.epub";
  std::ofstream(outside) << "precious";
  import({"../keep.epub"});
  EXPECT_TRUE(fs::exists(outside));
}

} // namespace
