// The study questions of a demo book's reader window on the display the program is
// given, light and then dark: the help card and the feature popover of a first opening,
// the nudge and its tooltip, the practice set's margin card in each progress state, the
// panel's notice offline, the preference pane, and the toast and not-available pane of
// a book whose publisher turned the questions off. Writes "askwyn-screen-<what>-<look>.png"
// into the captures folder, and "askwyn-screen-places.txt" with where the nudge's face,
// the card's progress line and the help card's description lie in their own pictures
// (top-left origin, "name x y width height"). Run by the picture test under a virtual
// display.
#include "../AskwynRun.h"

#include "core/mac/util/UserState.h"
#include "platform/appkit/app/NSApplication.h"
#include "platform/appkit/graphics/NSAppearance.h"
#include "platform/appkit/graphics/NSPlatformSettings.h"
#include "platform/appkit/testing/FrameCapture.h"
#include "platform/lexivane/study/JQAskwynEnrichmentStatusCollection.h"

#include <fstream>
#include <map>

using namespace askwyn_run;

namespace {

const std::filesystem::path folder = LEXISHELF_TEST_OUTPUT_DIR;

void save(const FrameCapture& picture, const std::string& name)
{
  EXPECT_TRUE(picture.savePNG((folder / ("askwyn-screen-" + name + ".png")).c_str())) << name;
}

// A view's picture, taken twice: the layers take their colours for the look as they draw.
FrameCapture pictureOf(NSView& view)
{
  FrameCapture::of(view);
  return FrameCapture::of(view);
}

FrameCapture pictureOf(NSPopover& popover)
{
  FrameCapture::of(popover);
  return FrameCapture::of(popover);
}

FrameCapture pictureOf(NSWindow& window)
{
  window.layoutIfNeeded();
  FrameCapture::onScreen(window);
  return FrameCapture::onScreen(window);
}

// The look, once the application runs (its start sets the system's).
void applyLook(bool dark)
{
  NSPlatformSettings::shared().setSystemAppearanceIsDark(dark);
  NSApp->setAppearance(NSAppearance::named(dark ? NSAppearance::Name::darkAqua : NSAppearance::Name::aqua));
  advance(0.5);
}

// A rectangle of `part` in the picture of `whole`, top-left origin.
std::string place(const std::string& name, NSView& part, NSView& whole)
{
  const NSRect in = part.convertTo(part.bounds(), &whole);
  const CGFloat height = whole.bounds().height();
  const CGFloat top = whole.isFlipped() ? in.minY() : height - in.maxY();
  return name + ' ' + std::to_string(int(in.minX())) + ' ' + std::to_string(int(top)) + ' ' +
         std::to_string(int(in.width())) + ' ' + std::to_string(int(in.height())) + '\n';
}

// The once-only surfaces shown again, as for a first opening.
void forgetSeen()
{
  for (const char* id : {questionsBook, otherBook})
    for (const char* key : {AskwynCoordinator::hasSeenGutterCardKey, AskwynCoordinator::hasSeenAAPopoverKey,
                            AskwynCoordinator::hasSeenDisabledByPubKey})
      BookState(id).setBool(false, key);
  UserState().setFlag(false, UserState::hasSeenAskwynTooltipKey);
}

} // namespace

TEST(AskwynScreen, TheFeaturesSurfacesLightAndDark)
{
  std::filesystem::create_directories(folder);
  Questions app({{"version", "1"}, {"disabledByPublisher", true}, {"sets", nlohmann::json::array()}});
  std::string places;
  for (const std::string look : {"light", "dark"}) {
    applyLook(look == "dark");
    forgetSeen();
    advance(1);
    app.open();
    app.untilManifest();
    advance(1.5);
    ASSERT_TRUE(app.askwyn()->hasAskwyn.value());
    const auto window = app.window();

    const auto help = std::dynamic_pointer_cast<AskwynGutterCardViewController>(app.margin()->cardVC());
    ASSERT_TRUE(help) << "the help card";
    save(pictureOf(*help->view()), "help-card-" + look);
    const auto& popover = app.askwyn()->askwynAAPopoverVC()->currentPopup();
    ASSERT_TRUE(Questions::shown(popover)) << "the popover";
    save(pictureOf(*popover->popover()), "popover-" + look);
    save(pictureOf(*window), "reader-" + look);
    app.askwyn()->askwynAAPopoverVC()->hide();
    help->closeButton()->takeAction();

    app.goTo(checkAt);
    advance(2.5);
    ASSERT_TRUE(app.nudgeShown()) << "the nudge";
    advance(1.5);
    save(pictureOf(*app.nudge().view()), "nudge-" + look);
    const auto& tooltip = app.askwyn()->askwynTooltipVC()->currentPopup();
    ASSERT_TRUE(Questions::shown(tooltip)) << "the tooltip";
    save(pictureOf(*tooltip->popover()), "tooltip-" + look);
    save(pictureOf(*window), "reader-nudge-" + look);
    app.askwyn()->askwynTooltipVC()->hide();
    app.askwyn()->closeNudge(app.token("set-2"));

    // The practice set's card in each state, the margin expanded.
    app.panels->toggleGutterExpanded();
    app.goTo(practiceAt);
    advance(1.0);
    const auto practice = app.token("set-1");
    const std::map<std::string, std::optional<std::int32_t>> states{
        {"0", 0}, {"1", 1}, {"2", 2}, {"3", 3}, {"unknown", std::nullopt}};
    for (const auto& [name, state] : states) {
      app.askwyn()->askwynViewModel()->askwynStatusCollection =
          state ? std::make_shared<JQAskwynEnrichmentStatusCollection>(
                      std::map<std::int32_t, std::int32_t>{{practice.id, *state}})
                : nullptr;
      advance(0.5);
      app.margin()->refreshAllButtons();
      advance(0.5);
      const auto card = app.card("set-1");
      ASSERT_TRUE(card) << "the practice set's card";
      save(pictureOf(*card->view()), "card-" + name + "-" + look);
      if (look == "light" && name == "3")
        places += place("line", *card->colorLine(), *card->view());
    }
    save(pictureOf(*window), "margin-" + look);
    app.panels->toggleGutterExpanded();
    advance(1.0);

    if (look == "light") {
      places += place("face", *app.nudge().innerView(), *app.nudge().view());
      places += place("description", *help->descriptionTextField(), *help->view());
    }

    // The panel offline.
    NetworkMonitor::shared().setSimulatedOffline(true);
    app.askwyn()->openPanel(std::nullopt);
    advance(1.5);
    save(pictureOf(*app.panel().view()), "notice-" + look);
    NetworkMonitor::shared().setSimulatedOffline(false);
    app.askwyn()->closePanel();
    advance(1.0);

    ModalScripts::push([&](NSWindow& popup) {
      advance(0.5);
      save(pictureOf(popup), "preferences-" + look);
      popup.performClose({});
    });
    app.coordinator->preferencesCoordinator->showReaderPreferences(ReaderPreferencesTab::askwyn);
    advance(0.5);
    app.close();

    // The publisher's book: its toast, and More Info's pane.
    app.open(otherBook);
    app.untilManifest();
    advance(1.5);
    const auto& toast = app.askwyn()->askwynUnavilableToastVC();
    ASSERT_TRUE(toast->currentPopup()) << "the toast";
    save(pictureOf(*toast->currentPopup()->windowController()->window()), "toast-" + look);
    ModalScripts::push([&](NSWindow& popup) {
      advance(0.5);
      save(pictureOf(popup), "not-available-" + look);
      popup.performClose({});
    });
    toast->moreInfoButton()->takeAction();
    advance(0.5);
    toast->closeButton()->takeAction();
    app.close();
  }
  applyLook(false);
  std::ofstream(folder / "askwyn-screen-places.txt") << places;
}
