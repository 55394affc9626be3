#pragma once

// A run of the whole application on a demo service that serves study questions: the
// account may use them, its first book has a complete practice set in its first chapter
// and an incomplete knowledge check in its second, and its second book has what the run
// asks for. For the runs, keyboard walks and screen programs of the study questions.
#include "WindowAndTabManager/AccountBook.h"
#include "WindowAndTabManager/OpenReader.h"

#include "core/mac/controllers/Reader/Askwyn/AskwynAAPopoverViewController.h"
#include "core/mac/controllers/Reader/Askwyn/AskwynGutterCardViewController.h"
#include "core/mac/controllers/Reader/Askwyn/AskwynGutterItemViewController.h"
#include "core/mac/controllers/Reader/Askwyn/AskwynNotAvailablePreferencesViewController.h"
#include "core/mac/controllers/Reader/Askwyn/AskwynNudgeViewController.h"
#include "core/mac/controllers/Reader/Askwyn/AskwynPanelViewController.h"
#include "core/mac/controllers/Reader/Askwyn/AskwynPreferencesViewController.h"
#include "core/mac/controllers/Reader/Askwyn/AskwynTooltipViewController.h"
#include "core/mac/controllers/Reader/Askwyn/AskwynUnavilableToastViewController.h"
#include "core/mac/controllers/Reader/Book/BookViewController.h"
#include "core/mac/controllers/Reader/Book/TabbedViewController.h"
#include "core/mac/controllers/Reader/Book/TrailingPanelType.h"
#include "core/mac/controllers/Reader/Margin/GutterViewController.h"
#include "core/mac/controllers/Reader/Flashcards/WorkbookFlashcardsViewController.h"
#include "core/shared/viewmodels/ReaderPreferencesTab.h"
#include "core/mac/coordinators/Reader/AskwynCoordinator.h"
#include "core/mac/coordinators/Reader/BookPanelsCoordinator.h"
#include "core/mac/coordinators/Reader/FlashcardPanelCoordinator.h"
#include "core/mac/coordinators/Reader/PreferencesCoordinator.h"
#include "core/mac/coordinators/Reader/WorkbookCoordinator.h"
#include "core/mac/ui/NSColorFromHex.h"
#include "core/mac/ui/boxes/BasicBox.h"
#include "core/mac/ui/buttons/BasicButton.h"
#include "core/mac/ui/buttons/TintedImageButton.h"
#include "core/mac/ui/popups/Popovers.h"
#include "core/mac/ui/popups/PopupWindows.h"
#include "core/mac/ui/text/BasicTextField.h"
#include "core/mac/ui/views/BasicView.h"
#include "core/mac/util/BookState.h"
#include "core/shared/viewmodels/AskwynViewModel.h"
#include "core/shared/viewmodels/BookViewModel.h"
#include "platform/appkit/graphics/NSColor.h"
#include "platform/appkit/testing/AnnouncementLog.h"
#include "platform/appkit/testing/ModalScripts.h"
#include "platform/appkit/testing/TestEvents.h"
#include "platform/appkit/views/NSEvent.h"
#include "platform/appkit/views/NSPopover.h"
#include "platform/appkit/views/NSWindow.h"
#include "platform/appkit/views/NSWindowController.h"
#include "platform/foundation/TestURLOpener.h"
#include "platform/lexivane/base/JQBookLocation.h"
#include "platform/lexivane/remote/NetworkMonitor.h"
#include "platform/lexivane/study/JQAskwynEnrichmentCollection.h"
#include "platform/lexivane/viewer/ViewerBookViewController.h"
#include "platform/lexivane/viewer/testing/ViewerTestHooks.h"
#include "platform/webkit/FakeWebBackend.h"
#include "platform/webkit/WKWebView.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace askwyn_run {

inline void advance(double seconds) { ApplicationRun::advance(seconds); }

inline constexpr const char* questionsBook = "978-1";
inline constexpr const char* otherBook = "978-2";
inline const std::string practiceAt = "epubcfi(/6/8[ch01]!/4:0)";
inline const std::string checkAt = "epubcfi(/6/10[ch02]!/4:0)";

// The demo service of the run: the account may use study questions, its first book has
// the two sets, and the second has what `second` gives (none when null).
inline void serveQuestions(DemoServiceFixture& demo, const nlohmann::json& second)
{
  auto& service = demo.service;
  service["service"]["askwyn"] = {{"enabledBrands", nlohmann::json::array({0})}};
  service["books"][0]["askwyn"] = {
      {"version", "1"},
      {"createdAt", "2023-09-01T08:00:00Z"},
      {"sets", nlohmann::json::array({{{"id", "set-1"},
                                        {"type", "assessments"},
                                        {"subType", "formative"},
                                        {"contentsCount", 3},
                                        {"location", practiceAt}},
                                       {{"id", "set-2"},
                                        {"type", "assessments"},
                                        {"subType", "summative"},
                                        {"contentsCount", 4},
                                        {"location", checkAt}}})}};
  if (!second.is_null())
    service["books"][1]["askwyn"] = second;
  service["accounts"][0]["askwynEnabled"] = true;
  service["accounts"][0]["askwynStates"] = {{questionsBook, {{"set-1", 1}, {"set-2", 0}}}};
  std::filesystem::create_directories(demo.demoDirectory() / "askwyn" / questionsBook);
  demo.writeDemoFile(std::string("askwyn/") + questionsBook + "/set-1.html", "<p>practice</p>");
  demo.writeDemoFile(std::string("askwyn/") + questionsBook + "/set-2.html", "<p>check</p>");
  demo.writeDemoFile("askwyn/progress.html", "<p>progress</p>");
  demo.writeService();
}

// The signed-in application over that service, and the reader of one of its books.
struct Questions {
  explicit Questions(const nlohmann::json& second = nullptr)
  {
    ModalScripts::setFailureReporter([](const std::string& message) { ADD_FAILURE() << message; });
    serveQuestions(run.harness.framework(), second);
    run.launch();
    library::start(run);
  }
  ~Questions()
  {
    NetworkMonitor::shared().setSimulatedOffline(false);
    run.harness.quit();
  }

  void open(const std::string& id = questionsBook)
  {
    bookId = id;
    library::open(std::make_shared<BookViewModel>(library::accountBook(id, "The Book of Tides")));
    advance(0);
    const auto reader = library::reader(id);
    coordinator = reader->readerCoordinator;
    panels = coordinator->bookPanelsCoordinator;
    viewer = coordinator->lexivaneBookVC.lock();
  }
  void close()
  {
    ApplicationRun::manager()->close(library::reader(bookId)->bookViewModel);
    coordinator.reset();
    panels.reset();
    viewer.reset();
    advance(1.0);
  }
  std::shared_ptr<NSWindow> window() const { return viewer->view()->window(); }
  // Made once the reader has its service addresses.
  const std::shared_ptr<AskwynCoordinator>& askwyn() const { return panels->askwynCoordinator; }
  const std::shared_ptr<GutterViewController>& margin() const { return panels->gutterViewController(); }
  // Steps the clock until the book's manifest has come, at most five seconds.
  void untilManifest() const
  {
    for (int step = 0; step < 50 && !(askwyn() && (askwyn()->hasAskwyn.value() || askwyn()->disabledByPublisher.value()));
         ++step)
      advance(0.1);
  }

  // The token of the set whose page is `id`.
  JQAskwynEnrichmentToken token(const std::string& id) const
  {
    const auto sets = askwyn()->enrichmentCollection();
    for (const auto& each : sets->tokens())
      if (sets->getId(each) == id)
        return each;
    ADD_FAILURE() << "no set " << id;
    return {};
  }
  void goTo(const std::string& cfi) const
  {
    viewer->navigate(*JQBookLocation::fromCFI(bookId, cfi));
    advance(0.1);
  }
  bool nudgeShown() const
  {
    const auto strip = coordinator->askwynNudgeView.lock();
    return strip && !strip->isHidden() && askwyn()->currentlyShownNudge();
  }
  AskwynNudgeViewController& nudge() const { return *askwyn()->askwynNudgeVC(); }
  AskwynPanelViewController& panel() const { return *askwyn()->askwynPanelVC(); }
  FakeWebBackend& web() const { return FakeWebBackend::of(*panel().webView()); }
  std::string lastLoad() const { return web().loads().empty() ? "" : web().loads().back().url.absoluteString(); }
  bool progressShown() const { return !panel().progressView()->isHidden(); }
  bool noticeShown() const { return !panel().unavailableTitleTextField()->isHidden(); }
  // The page's message, from the service's page in its main frame.
  void pageSays(const std::string& name, const ScriptValue& body = ScriptValue()) const
  {
    web().simulateScriptMessage(name, body, true, "file://");
    advance(0.1);
  }
  // The margin's card of a set, once the margin laid it out.
  std::shared_ptr<AskwynGutterItemViewController> card(const std::string& id) const
  {
    const auto found = margin()->buttonMap().find({token(id).id, GutterViewController::PoiType::askwyn});
    if (found == margin()->buttonMap().end())
      return nullptr;
    return std::dynamic_pointer_cast<AskwynGutterItemViewController>(found->second.cardVC);
  }
  static void click(NSView& view)
  {
    TestEvents::click(view, {view.bounds().midX(), view.bounds().midY()}, 1);
    advance(NSEvent::doubleClickInterval() + 0.1);
  }
  static bool shown(const std::shared_ptr<Popovers>& popup)
  {
    return popup && popup->popover() && popup->popover()->isShown();
  }

  library::Run run;
  std::string bookId;
  std::shared_ptr<ReaderCoordinator> coordinator;
  std::shared_ptr<BookPanelsCoordinator> panels;
  std::shared_ptr<ViewerBookViewController> viewer;
};

inline bool sameColor(const std::shared_ptr<NSColor>& a, const std::shared_ptr<NSColor>& b)
{
  return a && b && a->isEqual(*b);
}

} // namespace askwyn_run
