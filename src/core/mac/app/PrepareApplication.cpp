#include "core/mac/app/PrepareApplication.h"

#include "core/mac/app/AppDelegate.h"
#include "core/mac/controllers/About/AboutScenes.h"
#include "core/mac/controllers/Auth/AuthScenes.h"
#include "core/mac/controllers/WindowAndTabManager/WindowController.h"
#include "core/mac/controllers/Home Redesign/Search/LibrarySearchScenes.h"
#include "core/mac/controllers/Library/LibraryPageScenes.h"
#include "core/mac/controllers/Reader/Book/ReaderPanelScenes.h"
#include "core/mac/controllers/Reader/ReaderScenes.h"
#include "core/mac/controllers/Reader/Book/TOCScenes.h"
#include "core/mac/controllers/WindowAndTabManager/WindowManagerScenes.h"
#include "core/mac/ui/UIKitScenes.h"
#include "core/mac/ui/images/ImageViewHiddenRule.h"
#include "core/mac/ui/text/TextFieldHiddenRule.h"
#include "platform/appkit/app/NSStoryboard.h"
#include "platform/appkit/views/NSMenu.h"
#include "platform/appkit/views/NSMenuItem.h"
#include "platform/appkit/views/make.h"
#include "platform/foundation/Bundle.h"

namespace {

struct MenuBuilder {
  std::shared_ptr<NSMenu> menu;

  std::shared_ptr<NSMenuItem> item(std::string title, std::string action, std::string key = {})
  {
    return menu->addItem(std::move(title), std::move(action), std::move(key));
  }
  std::shared_ptr<NSMenuItem> tagged(std::string title, std::string action, long tag, std::string key = {})
  {
    auto made = item(std::move(title), std::move(action), std::move(key));
    made->setTag(tag);
    return made;
  }
  void separator() { menu->addItem(NSMenuItem::separator()); }
};

MenuBuilder submenu(NSMenu& bar, const std::string& title, std::string action = {})
{
  auto holder = bar.addItem(title, std::move(action), "");
  auto menu = std::make_shared<NSMenu>(title);
  holder->setSubmenu(menu);
  return {menu};
}

// The application menu and the commands of the window manager, the library and the
// windows. Titles are localisation keys; the application coordinator localises them
// and gives the brand's items their titles.
std::shared_ptr<NSMenu> makeMainMenu()
{
  auto bar = std::make_shared<NSMenu>("Main Menu");
  auto delegate = AppDelegate::shared();

  auto app = submenu(*bar, Bundle::main().bundleName());
  auto about = app.item("About", "showAbout:");
  auto version = app.item("Version", "");
  auto lexivane = app.item("Lexivane Version", "");
  app.separator();
  app.item("Check for Updates...", "checkForSoftwareUpdateWithSender:");
  app.item("Automatically Check for Updates", "toggleCheckForUpdates:");
  app.item("Automatically Download Updates", "toggleAutomaticallyDownloadUpdates:");
  app.separator();
  app.item("Confirm on Quit", "toggleConfirmOnQuit:");
  app.item("Developer Options...", "showDeveloperOptions:");
  app.separator();
  auto hide = app.item("Hide", "hide:", "h");
  app.separator();
  auto signOut = app.item("Sign Out", "signOutWithSender:");
  auto quit = app.item("Quit", "quitApplication:", "q");

  auto file = submenu(*bar, "File");
  file.item("Open...", "open:", "o");
  auto recentHolder = file.menu->addItem("Open Recent", "openRecentSubmenu:", "");
  auto recent = std::make_shared<NSMenu>("Open Recent");
  recent->addItem(NSMenuItem::separator());
  auto openAll = recent->addItem("Open All", "openAll:", "");
  recent->addItem("Clear Menu", "clearRecent:", "");
  recentHolder->setSubmenu(recent);
  file.item("Close", "close:", "w");
  file.item("Close All", "closeAll:");
  file.separator();
  file.item("Update Book List", "updateBookListWithSender:", "r");
  file.separator();
  file.item("Print...", "printBookWithSender:", "p");

  auto edit = submenu(*bar, "Edit");
  edit.item("Copy", "copy:", "c");
  edit.separator();
  edit.item("Find...", "find:", "f");
  edit.item("Find Next", "findNext:", "g");

  auto book = submenu(*bar, "Book");
  book.item("Download Book", "downloadOrOpenBookWithSender:");
  book.item("Book Details", "bookDetailsWithSender:");
  book.item("Accessibility Claims", "bookAccessibilityClaimsWithSender:");
  book.item("Add to Favorites", "toggleFavoritesWithSender:");
  book.item("Check for Book Update", "checkForBookUpdateWithSender:");
  book.item("Remove Download", "removeDownloadWithSender:");
  book.separator();
  // Filled with the reader window's entries each time it is validated.
  auto contents = book.menu->addItem("Table of Contents", "handleTOCTopLevel:", "");
  contents->setSubmenu(std::make_shared<NSMenu>("Table of Contents"));
  book.item("Citation", "showCitations:");
  book.item("Copy Link", "showCopyURL:");
  book.item("Add Bookmark", "createBookmark:", "b");
  book.separator();
  book.item("Previous Page", "previousPageWithSender:", "[");
  book.item("Next Page", "nextPageWithSender:", "]");
  book.item("Back to Previous Page", "backToPreviousPageWithSender:", "B");
  book.item("Go to Page...", "gotoPageWithSender:", "j");
  book.item("Go to Book Start", "bookHomeWithSender:", "H");
  book.separator();
  // The read-aloud commands, told apart by their tags.
  auto readAloudHolder = book.menu->addItem("Read Aloud", "", "");
  MenuBuilder readAloud{std::make_shared<NSMenu>("Read Aloud")};
  readAloud.tagged("Show Read Aloud", "handleReadAloudMenu:", 0, "R");
  readAloud.tagged("Play", "handleReadAloudMenu:", 1, "P");
  readAloud.tagged("Turn Off Read Aloud", "handleReadAloudMenu:", 2);
  readAloud.tagged("Skip Forward", "handleReadAloudMenu:", 3);
  readAloud.tagged("Skip Back", "handleReadAloudMenu:", 4);
  readAloud.tagged("Recenter", "handleReadAloudMenu:", 5);
  readAloud.tagged("Faster", "handleReadAloudMenu:", 6);
  readAloud.tagged("Slower", "handleReadAloudMenu:", 7);
  readAloud.tagged("Read Aloud Settings...", "handleReadAloudMenu:", 8);
  readAloudHolder->setSubmenu(readAloud.menu);

  auto view = submenu(*bar, "View");
  auto appearanceHolder = view.menu->addItem("Appearance", "appearanceSupported:", "");
  auto appearance = std::make_shared<NSMenu>("Appearance");
  appearance->addItem("Light", "selectLightAppearance:", "");
  appearance->addItem("Dark", "selectDarkAppearance:", "");
  appearance->addItem("Automatic", "selectAutoAppearance:", "");
  appearanceHolder->setSubmenu(appearance);
  view.separator();
  view.item("Show table of contents panel", "showTOC:", "t");
  view.item("Show search panel", "showSearchPanel:", "F");
  view.item("Show workbook panel", "showWorkbookPanel:", "W");
  view.item("Show Askwyn panel", "showAskwynPanel:", "A");
  view.item("Show margin notes", "showMarginNotes:", "m");
  view.item("Close Panels", "closePanels:", "0");
  view.separator();
  view.item("Increase text size", "increaseTextSizeOrZoom:", "=");
  view.item("Decrease text size", "decreaseTextSizeOrZoom:", "-");
  view.item("Fit to Width", "toggleFitWidth:", "1");
  view.item("Fit to Height", "toggleFitHeight:", "2");
  view.item("Double Page", "toggleDoublePage:", "d");
  view.item("Continuous Scrolling", "toggleContinuousScrolling:", "L");
  view.item("Fast Highlighting", "toggleFastHighlights:", "y");
  view.item("Reader Preferences...", "showReaderPreferences:", ",");
  view.separator();
  view.item("Open Books in New Window", "toggleOpenBooksInNewWindow:");
  view.item("Open Figure Viewers in New Window", "toggleOpenFigureViewersInNewWindow:");
  view.separator();
  view.item("Library Pages", "showAppKitLibrary:");
  view.item("Declarative Library Pages", "showDeclarativeLibrary:");
  view.separator();
  view.item("Enter Full Screen", "toggleFullScreen:");

  auto window = submenu(*bar, "Window");
  window.item("Merge All Windows", "mergeAllWindows:");
  window.item("Move Tab to New Window", "moveTabToNewWindow:");

  auto help = submenu(*bar, "Help");
  help.item("Reader Help", "showHelp:", "?");
  help.separator();
  help.item("Support Articles", "supportArticlesWithSender:");
  help.item("E-mail Support", "emailSupportWithSender:");
  help.item("Accessibility Commitment", "accessibilityCommitmentWithSender:");
  help.separator();
  help.item("My Account", "myAccountWithSender:");
  help.item("Shop", "shopWithSender:");
  help.item("Send Feedback", "sendFeedback:");

  if (delegate) {
    delegate->aboutProduct = about;
    delegate->mainVersion = version;
    delegate->lexivaneVersion = lexivane;
    delegate->hideProduct = hide;
    delegate->quitProduct = quit;
    delegate->signOutUser = signOut;
    delegate->openRecent = recentHolder;
    delegate->openAll = openAll;
  }
  return bar;
}

} // namespace

void prepareApplication()
{
  NSStoryboard::registerScene("Main", "Application", [] { return make<AppDelegate>(); });
  NSStoryboard::registerScene("Main", "MainMenu", [] { return makeMainMenu(); });
  NSStoryboard::registerScene("Main", "Main Window Controller", [] { return make<WindowController>(NSCoder{}); });
  NSStoryboard::setInitialScene("Main", "Main Window Controller");
  registerAuthScenes();
  registerAboutScenes();
  registerUIKitScenes();
  registerWindowManagerScenes();
  registerLibraryPageScenes();
  registerLibrarySearchScenes();
  registerReaderPanelScenes();
  registerReaderScenes();
  registerTOCScenes();
  installTextFieldHiddenRule();
  installImageViewHiddenRule();
}
