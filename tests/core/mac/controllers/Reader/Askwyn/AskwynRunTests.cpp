// The study questions in runs of the whole application, on the demo service and the
// virtual clock, as a reader meets them: a book with a complete practice set in its
// first chapter and an incomplete knowledge check in its second, opened by an account
// that may use them; the margin, help card and popover once per book, the nudge for
// the set in view, the question panel and its page's messages, the preferences pane,
// and the toast of a book whose publisher turned the questions off.
#include "AskwynRun.h"

#include "core/mac/controllers/Reader/Book/SplitviewViewController.h"

#include <cmath>

using namespace askwyn_run;

TEST(AskwynRun, ABookWithSetsShowsTheButtonHelpCardAndPopoverOncePerBookAndOneWithoutShowsNothing)
{
  Questions app;
  app.open();
  EXPECT_FALSE(app.panels->hasAskwyn.value()) << "the manifest is still on its way";
  app.untilManifest();
  ASSERT_TRUE(app.askwyn());
  ASSERT_TRUE(app.askwyn()->hasAskwyn.value()) << "the manifest came with two sets";
  EXPECT_EQ(app.askwyn()->enrichmentCollection()->count(), 2);
  const auto button = app.coordinator->askwynButton.lock();
  ASSERT_TRUE(button);
  EXPECT_FALSE(button->isHidden());
  const auto help = std::dynamic_pointer_cast<AskwynGutterCardViewController>(app.margin()->cardVC());
  ASSERT_TRUE(help) << "the help card is in the margin";
  EXPECT_EQ(help->headerTextField()->stringValue(), "POWER FEATURE");
  advance(0.8);
  EXPECT_FALSE(Questions::shown(app.askwyn()->askwynAAPopoverVC()->currentPopup())) << "the popover waits a second";
  advance(0.3);
  EXPECT_TRUE(Questions::shown(app.askwyn()->askwynAAPopoverVC()->currentPopup()));
  EXPECT_TRUE(BookState(questionsBook).getBool(AskwynCoordinator::hasSeenAAPopoverKey, false));

  // The margin's icons follow the page: the practice set's chapter shows its button.
  app.goTo(practiceAt);
  advance(0.5);
  EXPECT_NE(app.margin()->buttonMap().find({app.token("set-1").id, GutterViewController::PoiType::askwyn}),
            app.margin()->buttonMap().end());

  // The help card's close button marks it seen for this book.
  help->closeButton()->takeAction();
  advance(0.5);
  EXPECT_FALSE(app.margin()->cardVC());
  EXPECT_TRUE(BookState(questionsBook).getBool(AskwynCoordinator::hasSeenGutterCardKey, false));

  // Opened again: the button and icons, but neither the card nor the popover.
  app.close();
  app.open();
  app.untilManifest();
  advance(1.5);
  ASSERT_TRUE(app.askwyn()->hasAskwyn.value());
  EXPECT_FALSE(app.margin()->cardVC());
  EXPECT_FALSE(Questions::shown(app.askwyn()->askwynAAPopoverVC()->currentPopup()));

  // A book the service has no sets for: no button, card, popover or toast.
  app.open(otherBook);
  app.untilManifest();
  advance(1.5);
  EXPECT_FALSE(app.askwyn()->hasAskwyn.value());
  EXPECT_FALSE(app.askwyn()->disabledByPublisher.value());
  EXPECT_TRUE(app.coordinator->askwynButton.lock()->isHidden());
  EXPECT_FALSE(app.margin()->cardVC());
  EXPECT_FALSE(app.askwyn()->askwynUnavilableToastVC()->currentPopup());
  app.goTo(checkAt);
  advance(3.0);
  EXPECT_FALSE(app.nudgeShown());
}

TEST(AskwynRun, TheSetInViewIsNudgedAfterTwoSecondsWithItsTooltipOnceAndAClosedSetNeverAgain)
{
  Questions app;
  app.open();
  app.untilManifest();
  ASSERT_TRUE(app.askwyn()->hasAskwyn.value());
  const auto check = app.token("set-2");

  // The book opens on the practice set's chapter: that set waits for its nudge. Another
  // set in view within the 2.0 s starts the wait again, for that set.
  advance(0.5);
  ASSERT_TRUE(app.askwyn()->pendingPOIToShow());
  EXPECT_EQ(app.askwyn()->pendingPOIToShow()->enrichment().id, app.token("set-1").id);
  advance(1.0);
  EXPECT_FALSE(app.nudgeShown());
  AnnouncementLog::clear();
  app.goTo(checkAt);
  advance(1.5);
  EXPECT_FALSE(app.nudgeShown()) << "3.0 s after the first set came into view, 1.6 s after the second";
  advance(0.5);
  ASSERT_TRUE(app.nudgeShown());
  EXPECT_EQ(app.askwyn()->currentlyShownNudge(), std::optional(check.id));
  EXPECT_EQ(app.nudge().titleTextField()->stringValue(), "Knowledge Check");
  EXPECT_EQ(app.nudge().statusTextField()->stringValue(), "Incomplete");
  const auto status = app.nudge().statusTextField()->textColor()->cgColor();
  EXPECT_TRUE(status.red == status.green && status.green == status.blue) << "the status in grey";
  const auto spoken = AnnouncementLog::announcements();
  EXPECT_NE(std::find(spoken.begin(), spoken.end(), "Libravo Askwyn Knowledge Check available (Incomplete)"),
            spoken.end());

  // The tooltip a second after the first nudge on this device, never again.
  const auto& tooltip = app.askwyn()->askwynTooltipVC();
  advance(0.5);
  EXPECT_FALSE(Questions::shown(tooltip->currentPopup()));
  advance(1.0);
  EXPECT_TRUE(Questions::shown(tooltip->currentPopup()));
  tooltip->hide();

  // Close: the set is never nudged again in this window.
  Questions::click(*app.nudge().closeButton());
  EXPECT_FALSE(app.nudgeShown());
  app.goTo(practiceAt);
  app.goTo(checkAt);
  advance(3.0);
  EXPECT_NE(app.askwyn()->currentlyShownNudge(), std::optional(check.id));

  // The practice set is nudged; this time without a tooltip.
  app.goTo(practiceAt);
  advance(2.5);
  ASSERT_TRUE(app.nudgeShown());
  EXPECT_EQ(app.nudge().titleTextField()->stringValue(), "Practice Questions");
  advance(2.0);
  EXPECT_FALSE(Questions::shown(tooltip->currentPopup()));
}

// The study questions' two popovers have their controllers as content, and each
// controller keeps its presenter: a closed reader still lets go of both.
TEST(AskwynRun, AClosedReaderLetsGoOfThePopoversItShowed)
{
  Questions app;
  app.open();
  app.untilManifest();
  ASSERT_TRUE(app.askwyn()->hasAskwyn.value());
  advance(1.1);
  ASSERT_TRUE(Questions::shown(app.askwyn()->askwynAAPopoverVC()->currentPopup())) << "the button's popover";
  // The tooltip comes a second after the first nudge, two seconds after a set comes into view.
  app.goTo(checkAt);
  for (int step = 0; step < 60 && !Questions::shown(app.askwyn()->askwynTooltipVC()->currentPopup()); ++step)
    advance(0.1);
  ASSERT_TRUE(app.nudgeShown());
  ASSERT_TRUE(Questions::shown(app.askwyn()->askwynTooltipVC()->currentPopup())) << "the nudge's tooltip";
  const std::weak_ptr<AskwynCoordinator> coordinator = app.askwyn();
  const std::weak_ptr<AskwynAAPopoverViewController> popover = app.askwyn()->askwynAAPopoverVC();
  const std::weak_ptr<AskwynTooltipViewController> tooltip = app.askwyn()->askwynTooltipVC();
  const std::weak_ptr<NSView> anchor = app.askwyn()->askwynNudgeVC()->tooltipAnchorView();

  app.close();
  EXPECT_TRUE(coordinator.expired());
  EXPECT_TRUE(popover.expired()) << "the button's popover";
  EXPECT_TRUE(tooltip.expired()) << "the tooltip";
  EXPECT_TRUE(anchor.expired()) << "the nudge's view the tooltip pointed at";
}

TEST(AskwynRun, TheNudgeAndTheMarginOpenThePanelWhosePageClosesRefreshesOpensFlashcardsAndMovesTheBook)
{
  Questions app;
  app.open();
  app.untilManifest();
  advance(1.5);
  app.goTo(checkAt);
  advance(2.5);
  ASSERT_TRUE(app.nudgeShown());

  // Open: the panel on the knowledge check, the indicator gone 1.5 s after the load.
  Questions::click(*app.nudge().openButton());
  EXPECT_EQ(app.panels->trailingPanelType(), TrailingPanelType::askwyn);
  EXPECT_FALSE(app.nudgeShown());
  advance(1.0);
  EXPECT_TRUE(app.lastLoad().ends_with("/askwyn/978-1/set-2.html")) << app.lastLoad();
  EXPECT_TRUE(app.progressShown());
  app.web().simulateFinish();
  advance(1.4);
  EXPECT_TRUE(app.progressShown());
  advance(0.2);
  EXPECT_FALSE(app.progressShown());

  // "done" closes the panel; the margin's card of the opened set is now complete.
  app.pageSays("done");
  EXPECT_EQ(app.panels->trailingPanelType(), TrailingPanelType::none);
  advance(1.0);
  const auto checkCard = app.card("set-2");
  ASSERT_TRUE(checkCard);
  EXPECT_EQ(checkCard->statusLabel()->stringValue(), "Complete");
  EXPECT_TRUE(sameColor(checkCard->colorLine()->backgroundColor(), fromHex("007FAD")));

  // The practice set's card offers a review and opens the panel on that set.
  app.goTo(practiceAt);
  advance(0.5);
  const auto practiceCard = app.card("set-1");
  ASSERT_TRUE(practiceCard);
  EXPECT_EQ(practiceCard->viewInPanelButton()->title(), "Review Practice Questions");
  const auto loads = app.web().loads().size();
  practiceCard->viewInPanelButton()->takeAction();
  advance(1.0);
  EXPECT_EQ(app.panels->trailingPanelType(), TrailingPanelType::askwyn);
  EXPECT_EQ(app.web().loads().size(), loads + 1);
  EXPECT_TRUE(app.lastLoad().ends_with("/askwyn/978-1/set-1.html")) << app.lastLoad();
  app.web().simulateFinish();
  advance(2.0);

  // "goToCFI" moves the book to a place the page names.
  app.goTo(checkAt);
  app.pageSays("goToCFI", practiceAt);
  advance(0.5);
  EXPECT_TRUE(ViewerTestHooks::shows(*app.viewer, *JQBookLocation::fromCFI(questionsBook, practiceAt)));

  // "showFlashcards" opens the workbook on its flashcards.
  app.pageSays("showFlashcards");
  advance(1.0);
  EXPECT_EQ(app.panels->trailingPanelType(), TrailingPanelType::workbook);
  const auto tabs = app.panels->workbookCoordinator->tabbedViewController();
  EXPECT_EQ(tabs->currentPresentedViewController(),
            std::static_pointer_cast<NSViewController>(app.panels->flashcardPanelCoordinator->workbookFlashcardsVC()));

  // The toolbar's button: the progress list, with each set's state.
  Questions::click(*app.coordinator->askwynButton.lock());
  advance(1.0);
  EXPECT_EQ(app.panels->trailingPanelType(), TrailingPanelType::askwyn);
  EXPECT_NE(app.lastLoad().find("progress.html?book=978-1&states=set-1:1,set-2:1"), std::string::npos)
      << app.lastLoad();
}

TEST(AskwynRun, OfflineThePanelShowsTheNoticeAndAsksOnceOnlineAgain)
{
  Questions app;
  app.open();
  app.untilManifest();
  advance(1.5);
  NetworkMonitor::shared().setSimulatedOffline(true);
  Questions::click(*app.coordinator->askwynButton.lock());
  advance(2.0);
  EXPECT_EQ(app.panels->trailingPanelType(), TrailingPanelType::askwyn);
  EXPECT_TRUE(app.noticeShown());
  EXPECT_FALSE(app.panel().unavailableDescriptionTextField()->isHidden()) << "the offline sentence";
  EXPECT_TRUE(app.web().loads().empty());

  NetworkMonitor::shared().setSimulatedOffline(false);
  advance(1.0);
  EXPECT_FALSE(app.noticeShown());
  advance(1.0);
  ASSERT_EQ(app.web().loads().size(), 1u);
  EXPECT_NE(app.lastLoad().find("progress.html"), std::string::npos);
  app.web().simulateFinish();
  advance(2.0);

  // A dropped network: the notice, then the page again, not reloaded.
  NetworkMonitor::shared().setSimulatedOffline(true);
  advance(1.0);
  EXPECT_TRUE(app.noticeShown());
  NetworkMonitor::shared().setSimulatedOffline(false);
  advance(1.0);
  EXPECT_FALSE(app.noticeShown());
  EXPECT_EQ(app.web().loads().size(), 1u);
}

TEST(AskwynRun, TheAskwynPreferencesTabStoresBothSwitchesCrosswiseAndAnnouncesThem)
{
  Questions app;
  app.open();
  app.untilManifest();
  advance(1.5);
  const auto preferences = app.coordinator->preferencesCoordinator;
  std::vector<std::string> spoken;
  bool seen = false;
  ModalScripts::push([&](NSWindow&) {
    seen = true;
    const auto pane = std::dynamic_pointer_cast<AskwynPreferencesViewController>(preferences->askwynPreferencesVC());
    ASSERT_TRUE(pane);
    ASSERT_TRUE(pane->view()->window()) << "the pane is the popup's page";
    EXPECT_EQ(pane->showAskwynQuestionsButton()->state(), NSControlStateValue::on);
    EXPECT_EQ(pane->displayNudgeForEachButton()->state(), NSControlStateValue::on);

    AnnouncementLog::clear();
    Questions::click(*pane->displayNudgeForEachButton());
    EXPECT_FALSE(BookState(questionsBook).getBool(AskwynCoordinator::showInReaderKey, true))
        << "the nudge switch is stored under the in-reader key";
    EXPECT_TRUE(BookState(questionsBook).getBool(AskwynCoordinator::showNudgeForEachQuestionKey, true));
    Questions::click(*pane->showAskwynQuestionsButton());
    EXPECT_FALSE(BookState(questionsBook).getBool(AskwynCoordinator::showNudgeForEachQuestionKey, true))
        << "the show switch is stored under the nudge key";
    spoken = AnnouncementLog::announcements();
    EXPECT_EQ(pane->notificationsTitle()->alphaValue(), 0.5);
    EXPECT_FALSE(pane->displayNudgeForEachButton()->isEnabled());

    // Learn More opens the help article.
    TestURLOpener::shared().reset();
    Questions::click(*pane->learnMoreButton());
    EXPECT_EQ(TestURLOpener::shared().openedURLs().size(), 1u);
    pane->view()->window()->performClose({});
  });
  preferences->showReaderPreferences(ReaderPreferencesTab::askwyn);
  advance(0.5);
  ASSERT_TRUE(seen);
  EXPECT_EQ(std::count(spoken.begin(), spoken.end(), "off"), 2);
  EXPECT_TRUE(app.coordinator->askwynButton.lock()->isHidden() || !app.margin()->showAskwyn())
      << "the questions are off in this book";

  // Off, the set in view is never nudged.
  app.goTo(checkAt);
  advance(3.0);
  EXPECT_FALSE(app.nudgeShown());
}

TEST(AskwynRun, ABookItsPublisherClosedShowsTheToastOnceAndMoreInfoOpensTheNotAvailablePane)
{
  Questions app({{"version", "1"}, {"disabledByPublisher", true}, {"sets", nlohmann::json::array()}});
  app.open(otherBook);
  app.untilManifest();
  advance(1.5);
  ASSERT_TRUE(app.askwyn()->disabledByPublisher.value());
  const auto& toast = app.askwyn()->askwynUnavilableToastVC();
  ASSERT_TRUE(toast->currentPopup());
  const auto toastWindow = toast->currentPopup()->windowController()->window();
  const auto outer = app.window()->frame();
  EXPECT_EQ(toastWindow->frame().maxY(), outer.maxY() - 70);
  EXPECT_EQ(toastWindow->frame().maxX(), outer.maxX() - 22);
  EXPECT_TRUE(app.coordinator->askwynButton.lock()->isHidden());

  bool seen = false;
  ModalScripts::push([&](NSWindow& window) {
    seen = true;
    const auto pane = app.coordinator->preferencesCoordinator->askwynPreferencesVC();
    EXPECT_TRUE(std::dynamic_pointer_cast<AskwynNotAvailablePreferencesViewController>(pane));
    window.performClose({});
  });
  Questions::click(*toast->moreInfoButton());
  advance(0.5);
  EXPECT_TRUE(seen) << "More Info opens the preferences on the not-available pane";
  Questions::click(*toast->closeButton());
  EXPECT_FALSE(toast->currentPopup());

  app.close();
  app.open(otherBook);
  app.untilManifest();
  advance(1.5);
  ASSERT_TRUE(app.askwyn()->disabledByPublisher.value());
  EXPECT_FALSE(app.askwyn()->askwynUnavilableToastVC()->currentPopup()) << "once per book";
}

// The bar lies over the page and the margin beside it. A side panel (the contents, a
// search) reaches the reader's foot beside the bar, which ends at the page's edge: the
// panel's last rows are not drawn under it and take the clicks. So while a panel slides
// open or shut, and after the window is resized.
TEST(AskwynRun, TheBarLiesOverThePageAndTheMarginAndEndsAtTheEdgeOfAPanelBesideThem)
{
  Questions app;
  app.open();
  app.untilManifest();
  ASSERT_TRUE(app.askwyn()->hasAskwyn.value());
  const auto split = app.panels->splitviewVC()->splitView();
  split->toggleIndexPanel(false, false);
  advance(1.5);
  app.goTo(checkAt);
  advance(2.5);
  ASSERT_TRUE(app.nudgeShown());
  const auto strip = app.coordinator->askwynNudgeView.lock();
  const auto reader = app.coordinator->bookViewController.lock()->theView();
  const auto window = app.window();
  const auto& panes = split->panes();
  const auto inWindow = [](const NSView& view) { return view.convertTo(view.bounds(), nullptr); };
  // What a click at the middle of the bar's height, in the middle of a pane, reaches.
  const auto clickable = [&](const BasicView& pane) {
    const NSRect bar = inWindow(*strip), box = inWindow(pane);
    const NSView* hit = window->contentView()->hitTest({box.midX(), bar.midY()});
    return hit && hit->isDescendant(&pane);
  };
  enum Edge { readers, pages };
  const auto check = [&](const std::string& step, Edge left, Edge right) {
    SCOPED_TRACE(step);
    window->layoutIfNeeded();
    const NSRect bar = inWindow(*strip), page = inWindow(*panes.centerPanel), whole = inWindow(*reader);
    ASSERT_EQ(bar.height(), 64) << "the bar shown";
    EXPECT_EQ(bar.minX(), left == pages ? page.minX() : whole.minX());
    EXPECT_EQ(bar.maxX(), right == pages ? page.maxX() : whole.maxX());
    for (const auto& [pane, edge] :
         {std::pair{panes.leftPanelOuterView, left}, std::pair{panes.rightPanelOuterView, right}})
      if (edge == pages) {
        EXPECT_FALSE(bar.intersects(inWindow(*pane))) << "the bar over the panel's foot";
        EXPECT_TRUE(clickable(*pane)) << "the panel's foot under the pointer";
      }
    const NSRect card = inWindow(*app.nudge().view());
    EXPECT_EQ(card.minX(), bar.minX());
    EXPECT_EQ(card.width(), bar.width()) << "the card as wide as its bar";
    // Where assistive technologies find the Show Askwyn control: in the bar, over the
    // icon and the open arrow, clear of the panels beside it.
    const auto& nudge = app.nudge();
    const NSRect control = nudge.openButton()->accessibilityFrame(), onScreen = window->convertToScreen(bar);
    EXPECT_EQ(control.intersection(onScreen), control) << "the Show Askwyn control within its bar";
    EXPECT_EQ(control, window->convertToScreen(inWindow(*nudge.openButton()).unionWith(inWindow(*nudge.imageView()))));
  };

  check("no panel: across the page and the margin", readers, readers);
  split->toggleIndexPanel(true, false);
  check("the contents open", pages, readers);
  app.panels->setTrailingVC(TrailingPanelType::search, false, false, false);
  check("a search beside the contents", pages, pages);
  app.panels->setTrailingVC(TrailingPanelType::none, false, false, false);
  check("the search closed: the margin again", pages, readers);
  split->toggleGutterExpanded(nullptr);
  advance(0.5);
  ASSERT_TRUE(split->gutterExpanded());
  check("the margin expanded", pages, readers);
  EXPECT_EQ(app.margin()->coveredBottom(), 64) << "the margin keeps its cards above the bar";
  split->toggleGutterExpanded(nullptr);
  advance(0.5);

  // Sliding, the bar keeps to the panel's edge at each step of the way.
  app.panels->setTrailingVC(TrailingPanelType::search, true, false, false);
  for (int step = 0; step < 4; ++step) {
    advance(0.1);
    window->layoutIfNeeded();
    const NSRect bar = inWindow(*strip), pane = inWindow(*panes.rightPanelOuterView);
    // Frames stand on whole points while a slide steps by fractions of one.
    EXPECT_LE(bar.maxX(), std::ceil(pane.minX())) << "step " << step << ": the bar over the opening search's foot";
  }
  check("the search slid open", pages, pages);
  split->toggleIndexPanel(false, true);
  for (int step = 0; step < 4; ++step) {
    advance(0.1);
    window->layoutIfNeeded();
    const NSRect bar = inWindow(*strip), pane = inWindow(*panes.leftPanelOuterView);
    if (pane.width() > 85) {
      EXPECT_GE(bar.minX(), std::floor(pane.maxX())) << "step " << step << ": the bar over the closing contents' foot";
    }
  }
  check("the contents slid shut", readers, pages);

  NSRect frame = window->frame();
  frame.size.width += 200;
  window->setFrame(frame, true);
  check("the window wider", readers, pages);
}
