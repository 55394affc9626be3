// The selection menu over a selection in a demo book and over the highlight a swatch
// made of it, the add-highlighter popup and the citation popup, light and dark, on the display the program is given. Writes
// "highlighter-<what>-<look>.png" into the captures folder, and "highlighter-places.txt"
// with the places the picture test checks (top-left origin, "name x y width height"),
// in each window's own picture. Run by the picture test under a virtual display.
#include "AccountBook.h"
#include "OpenReader.h"

#include "core/mac/controllers/Reader/AddHighlighterViewController.h"
#include "core/mac/controllers/Reader/Book/CitationViewController.h"
#include "core/mac/controllers/Reader/ContextMenuViewController.h"
#include "core/mac/controllers/Reader/ManageHighlightersViewController.h"
#include "platform/lexivane/accounts/LexivaneUserService.h"
#include "platform/lexivane/books/JQHighlighter.h"
#include "core/mac/coordinators/Reader/ContextMenuCoordinator.h"
#include "core/mac/coordinators/Reader/HighlightersCoordinator.h"
#include "core/mac/coordinators/Reader/LexivaneCoordinator.h"
#include "core/mac/coordinators/Reader/TOCCoordinator.h"
#include "core/mac/ui/buttons/BasicButton.h"
#include "core/mac/ui/popups/PopupWindows.h"
#include "core/mac/ui/views/BasicView.h"
#include "platform/appkit/graphics/NSPlatformSettings.h"
#include "platform/appkit/testing/FrameCapture.h"
#include "platform/appkit/testing/ModalScripts.h"
#include "platform/appkit/testing/TestEvents.h"
#include "core/mac/coordinators/Reader/BookPanelsCoordinator.h"
#include "platform/appkit/controls/NSTextField.h"
#include "platform/appkit/views/NSEvent.h"
#include "platform/appkit/views/NSView.h"
#include "platform/appkit/views/NSWindow.h"
#include "platform/appkit/views/NSWindowController.h"
#include "platform/appkit/views/make.h"
#include "platform/lexivane/viewer/testing/ViewerTestHooks.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace {

const std::filesystem::path folder = LEXISHELF_TEST_OUTPUT_DIR;

void capture(NSWindow& window, const std::string& name)
{
  ASSERT_TRUE(FrameCapture::onScreen(window).savePNG((folder / ("highlighter-" + name + ".png")).c_str())) << name;
}

// A view's place in its window's picture.
std::string place(const std::string& name, const NSView& view)
{
  const NSRect inWindow = view.convertTo(view.bounds(), nullptr);
  const CGFloat height = view.window()->contentView()->bounds().height();
  return name + ' ' + std::to_string(int(inWindow.minX())) + ' ' + std::to_string(int(height - inWindow.maxY())) +
         ' ' + std::to_string(int(inWindow.width())) + ' ' + std::to_string(int(inWindow.height())) + '\n';
}

// A reader of a demo book installed for the signed-in account, whose store keeps the
// highlights made in it.
struct AccountReader : SignedIn {
  AccountReader()
  {
    library::open(std::make_shared<BookViewModel>(library::accountBook("978-1", "Tides")));
    ApplicationRun::advance(0);
    coordinator = library::reader("978-1")->readerCoordinator;
    viewer = coordinator->lexivaneBookVC.lock();
  }
  std::shared_ptr<ReaderCoordinator> coordinator;
  std::shared_ptr<ViewerBookViewController> viewer;
};

std::shared_ptr<NSWindow> menuWindowOf(const ContextMenuViewController& menu)
{
  const auto popup = menu.highlightPopup();
  const auto controller = popup ? popup->windowController() : nullptr;
  return controller ? controller->window() : nullptr;
}

} // namespace

TEST(HighlighterMenuScreen, TheMenuTheAddPopupAndTheCitationLightAndDark)
{
  std::filesystem::create_directories(folder);
  auto& settings = NSPlatformSettings::shared();
  std::ofstream places(folder / "highlighter-places.txt");
  for (const bool dark : {false, true}) {
    const std::string look = dark ? "dark" : "light";
    settings.setSystemAppearanceIsDark(false);
    AccountReader app;
    settings.setSystemAppearanceIsDark(dark);
    ApplicationRun::advance(0.5);
    ViewerTestHooks::drag(*app.viewer, {120, 140}, {400, 160});
    ApplicationRun::advance(0);
    ApplicationRun::advance(NSEvent::doubleClickInterval() * 0.9);
    ApplicationRun::advance(NSEvent::doubleClickInterval() * 0.2);
    const auto menu = app.coordinator->lexivaneCoordinator->contextMenuCoordinator->contextMenuViewController();
    ASSERT_TRUE(menu);
    ASSERT_TRUE(menu->highlightPopup() && menu->highlightPopup()->windowController());
    const auto menuWindow = menu->highlightPopup()->windowController()->window();
    ASSERT_TRUE(menuWindow);
    ASSERT_FALSE(menu->highlightersView()->subviews().empty());
    capture(*menuWindow, "menu-" + look);
    if (!dark) {
      places << place("menu", *menu->view());
      places << place("swatch", *menu->highlightersView()->subviews().front());
      places << place("color-label", *menu->colorLabel());
    }

    // The second swatch highlights the selection; a click on the highlight brings its
    // menu, the highlight's own swatch first, crossed.
    const auto second = menu->highlightersView()->subviews().at(1);
    TestEvents::click(*second, {second->bounds().midX(), second->bounds().midY()});
    ApplicationRun::advance(0.5);
    ASSERT_FALSE(menuWindow->isVisible());
    ViewerTestHooks::click(*app.viewer, {200, 150});
    ApplicationRun::advance(NSEvent::doubleClickInterval() + 0.1);
    const auto overHighlight = menuWindowOf(*menu);
    ASSERT_TRUE(overHighlight && overHighlight->isVisible()) << "a highlight was made";
    capture(*overHighlight, "highlight-" + look);
    if (!dark) {
      places << place("crossed", *menu->highlightersView()->subviews().front());
      places << place("highlight-label", *menu->colorLabel());
    }
    menu->closeHighlightPopup();
    ApplicationRun::advance(0.2);

    // The add popup, in a window of its own.
    const auto highlighters = app.coordinator->highlightersCoordinator;
    ASSERT_TRUE(highlighters);
    const auto add = highlighters->addHighlighterViewController();
    add->configure(nullptr, {});
    auto addPopup = make<PopupWindows>(PopupWindowStyle::nonModal, add, std::string("Add"));
    addPopup->show();
    ApplicationRun::advance(0.5);
    ASSERT_TRUE(addPopup->windowController());
    capture(*addPopup->windowController()->window(), "add-" + look);
    if (!dark)
      places << place("add-button", *add->saveButton());
    addPopup->close();

    // The manage tab with the first own highlighter shared, in a window of its own.
    std::vector<std::shared_ptr<JQHighlighter>> list;
    LexivaneUserService().observeHighlighters().subscribe([&](const auto& value) { list = value; }).dispose();
    for (const auto& each : list)
      if (!each->isSubscribed() && !each->isShared()) {
        each->setShared(true);
        break;
      }
    ApplicationRun::advance(0.2);
    const auto tab = highlighters->prepareManageHighlightersVC();
    ASSERT_TRUE(tab);
    auto tabPopup = make<PopupWindows>(PopupWindowStyle::nonModal, tab, std::string("Highlighters"));
    tab->currentPopup = tabPopup;
    tab->bindHighlighters();
    tabPopup->show();
    ApplicationRun::advance(1);
    ASSERT_TRUE(tabPopup->windowController());
    capture(*tabPopup->windowController()->window(), "manage-" + look);
    tabPopup->close();

    // The citation popup, shown by the reader and closed by Escape.
    ModalScripts::push([&](NSWindow& window) {
      capture(window, "citation-" + look);
      if (!dark)
        places << place("citation-tabs", *app.coordinator->bookPanelsCoordinator->tocCoordinator->citationVC()->mlaButton());
      TestEvents::pressKey(window, NSKeyCode::escape);
    });
    app.coordinator->bookPanelsCoordinator->tocCoordinator->showCitations();
    ApplicationRun::advance(0.5);
  }
  settings.setSystemAppearanceIsDark(false);
}
