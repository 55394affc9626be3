#pragma once

// A reader of a demo book with its workbook's flashcards tab at hand, for runs of the
// whole application over the demo service.
#include "WorkbookFixture.h"

#include "core/mac/controllers/Reader/ReaderScenes.h"
#include "core/mac/ui/UIKitScenes.h"
#include "core/shared/dependencies/mocks/MockBook.h"
#include "platform/appkit/views/make.h"
#include "platform/lexivane/books/JQBookMetadata.h"

#include "core/mac/controllers/Reader/Book/PanelViewController2.h"
#include "core/mac/controllers/Reader/Flashcards/FlashcardCardItemCellView.h"
#include "core/mac/controllers/Reader/Flashcards/FlashcardCardsViewController.h"
#include "core/mac/controllers/Reader/Flashcards/FlashcardDeckItemCellView.h"
#include "core/mac/controllers/Reader/Flashcards/FlashcardDecksViewController.h"
#include "core/mac/controllers/Reader/Flashcards/FlashcardsNullViewController.h"
#include "core/mac/controllers/Reader/Flashcards/WorkbookFlashcardsViewController.h"
#include "core/mac/coordinators/Reader/FlashcardPanelCoordinator.h"
#include "core/mac/coordinators/Reader/FlashcardsCoordinator.h"
#include "core/mac/ui/buttons/TintedImageButton.h"
#include "core/mac/ui/controllers/SingleStringViewController.h"
#include "core/mac/ui/progress/ProgressIndicatorViewController.h"
#include "core/mac/ui/text/BasicTextField.h"
#include "core/mac/ui/text/TextFieldWithPlaceholder.h"
#include "core/shared/viewmodels/FlashcardCardViewModel.h"
#include "core/shared/viewmodels/FlashcardDeckViewModel.h"
#include "core/shared/viewmodels/PendingFlashcardData.h"
#include "core/shared/dependencies/UserServiceClient.h"
#include "platform/lexivane/study/Flashcards.h"
#include "platform/appkit/controls/NSButton.h"
#include "platform/appkit/controls/NSTextField.h"
#include "platform/appkit/views/NSEvent.h"
#include "platform/appkit/testing/TestEvents.h"
#include "platform/appkit/graphics/NSPlatformSettings.h"
#include "platform/lexivane/demo/DemoService.h"



inline constexpr const char* demoBook = "978-1";

// The account's deck "Tides" of two cards for the book, made through the service.
inline void seedDeck(const std::string& book)
{
  spawn(
      [](std::shared_ptr<Flashcards> service, std::string id) -> Task<> {
        const auto deck = co_await service->addDeck("Tides", id);
        co_await service->addCard(deck.uuid, {0, "Neap tide"}, {0, "A small range"});
        co_await service->addCard(deck.uuid, {0, "Spring tide"}, {0, "A large range"});
      },
      userService(DependencyValues::current()).flashcards(), book);
  ApplicationRun::advance(3.0);
}

// An open reader of a book of the account; the demo book has a deck of two cards.
struct FlashcardsReader : SignedIn {
  // `seed` makes the account's flashcards of another book before it opens.
  explicit FlashcardsReader(const std::string& id = demoBook, const std::function<void()>& seed = {},
                            const std::string& epub = "9780000000019")
  {
    ModalScripts::setFailureReporter([](const std::string& message) { ADD_FAILURE() << message; });
    if (id == demoBook)
      seedDeck(id);
    if (seed)
      seed();
    library::open(accountBook(id, epub));
    ApplicationRun::advance(0);
    coordinator = library::reader(id)->readerCoordinator;
    panels = coordinator->bookPanelsCoordinator;
    panel = panels->flashcardPanelCoordinator;
  }
  // The workbook opened on its flashcards tab, the list delivered.
  void openTab()
  {
    panels->showFlashcardsInWorkbook();
    ApplicationRun::advance(1.0);
  }
  WorkbookFlashcardsViewController& tab() const { return *panel->workbookFlashcardsVC(); }
  FlashcardDecksViewController& decks() const { return *panel->flashcardDecksViewController(); }
  FlashcardCardsViewController& cards() const { return *panel->flashcardCardsViewController(); }
  std::shared_ptr<FlashcardDeckItemCellView> row(long index) const
  {
    return std::dynamic_pointer_cast<FlashcardDeckItemCellView>(decks().table()->view(0, index, true));
  }
  std::vector<std::string> titles() const
  {
    std::vector<std::string> list;
    for (const auto& deck : panel->decks())
      list.push_back(deck->deck.title);
    return list;
  }
  std::shared_ptr<NSWindow> window() const { return coordinator->lexivaneBookVC.lock()->view()->window(); }
  // Types a name into the row's field and presses Return in it.
  void typeName(FlashcardDeckItemCellView& row, const std::string& name) const
  {
    const auto field = row.deckNameTextField();
    window()->makeFirstResponder(field);
    field->setStringValue(name);
    field->textChanged().send();
    TestEvents::pressKey(*window(), NSKeyCode::returnKey);
  }
  static std::vector<std::string> events(const std::string& prefix)
  {
    std::vector<std::string> lines;
    for (const auto& event : RecordingAnalyticsSDK::shared().events()) {
      if (event.name.rfind(prefix, 0) != 0)
        continue;
      std::string line = event.name;
      for (const auto& [key, value] : event.parameters)
        std::visit([&](const auto& each) { line += ' ' + key + '=' + (std::ostringstream() << each).str(); }, value);
      lines.push_back(line);
    }
    return lines;
  }

  std::shared_ptr<ReaderCoordinator> coordinator;
  std::shared_ptr<BookPanelsCoordinator> panels;
  std::shared_ptr<FlashcardPanelCoordinator> panel;
};

// The flashcards tab of a side-loaded book, made alone in a window; the test clients
// report any use of the user service, so none may reach the flashcards service.
struct SideLoadedTab {
  SideLoadedTab()
  {
    registerUIKitScenes();
    registerReaderScenes();
    JQBookMetadata::Fields fields;
    fields.bookIdentifier = "978-9";
    fields.title = "Side-loaded";
    auto book = std::make_shared<MockBook>(true, std::make_shared<JQBookMetadata>(fields));
    book->_isSideLoaded = true;
    bookViewModel = std::make_shared<BookViewModel>(book);
    panel = FlashcardPanelCoordinator::make({{}, bookViewModel, {}, {}, {}, {}});
    window = make<NSWindow>(NSRect{0, 0, 340, 560});
    const auto& tab = panel->workbookFlashcardsVC();
    tab->view()->setFrame({0, 0, 340, 560});
    window->contentView()->addSubview(tab->view());
    window->layoutIfNeeded();
  }

  std::shared_ptr<BookViewModel> bookViewModel;
  std::shared_ptr<FlashcardPanelCoordinator> panel;
  std::shared_ptr<NSWindow> window;
};

inline bool contains(const std::vector<std::string>& lines, const std::string& line)
{
  return std::find(lines.begin(), lines.end(), line) != lines.end();
}

