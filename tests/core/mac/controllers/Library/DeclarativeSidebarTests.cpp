// The declarative library sidebar: its tabs and buttons, the list's least heights and
// flexible space, the selected, hovered and focused looks, and the keys.
#include "core/mac/controllers/Home Redesign/Home/HomeSections.h"

#include "core/mac/ColorTestSupport.h"
#include "core/mac/controllers/Library/SidebarEntryView.h"
#include "core/mac/controllers/Library/SidebarView.h"
#include "core/mac/ui/PaletteColors.h"
#include "core/mac/ui/scroll/BasicScrollView.h"
#include "core/mac/ui/views/BasicView.h"
#include "platform/appkit/app/NSApplication.h"
#include "platform/appkit/app/NSHostingController.h"
#include "platform/appkit/app/PlainButton.h"
#include "platform/appkit/controls/NSClipView.h"
#include "platform/appkit/controls/NSImageView.h"
#include "platform/appkit/controls/NSTextField.h"
#include "platform/appkit/graphics/NSAppearance.h"
#include "platform/appkit/graphics/NSColor.h"
#include "platform/appkit/graphics/NSPlatformSettings.h"
#include "platform/appkit/testing/FrameCapture.h"
#include "platform/appkit/testing/TestEvents.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using namespace HomeSections;

LocationsClient pages()
{
  LocationsClient client = helpPages();
  client.getSupportUrl = answering("https://help.example.org/");
  client.getStoreToolbarUrl = answering("https://store.example.org/toolbar");
  return client;
}

struct Declarative {
  explicit Declarative(CGFloat height = 800) : host(pages())
  {
    NSPlatformSettings::shared().setFullKeyboardAccessEnabled(true);
    host.kit.window->setFrame({{100, 100}, {220, height}}, false);
    hosting = make<NSHostingController>(
        std::make_shared<SidebarView>(host.model, "Libris", "", ScaledMetric(22.0), host.library, 470.0, 420.0));
    hosting->view()->setFrame(host.kit.content->bounds());
    host.kit.add(hosting->view());
    settle();
  }
  ~Declarative() { NSPlatformSettings::shared().setFullKeyboardAccessEnabled(true); }

  std::vector<std::shared_ptr<SidebarEntryView>> entries() const { return viewsOf<SidebarEntryView>(hosting->view()); }
  std::vector<std::string> titles() const
  {
    std::vector<std::string> found;
    for (const auto& entry : entries())
      found.push_back(entry->title());
    return found;
  }
  std::shared_ptr<SidebarEntryView> entry(const std::string& title) const
  {
    for (const auto& entry : entries())
      if (entry->title() == title)
        return entry;
    return nullptr;
  }
  void click(const std::string& title)
  {
    const auto button = entry(title)->button();
    TestEvents::resetClickCounter();
    TestEvents::click(*button, {button->bounds().midX(), button->bounds().midY()});
    settle(0.5);
  }

  Host host;
  std::shared_ptr<NSHostingController> hosting;
};

bool lit(const std::shared_ptr<SidebarEntryView>& entry)
{
  return entry->body()->backgroundColor() == paletteBrandSecondary();
}

const std::vector<std::string> buttons{"Store", "My Account", "Help", "Feedback", "Sign Out"};

TEST(SidebarView, TheTabsFollowTheAccountsExploreAndEveryButtonShows)
{
  Declarative d;
  auto expected = std::vector<std::string>{"Home", "Search", "My Library", "Favorites"};
  expected.insert(expected.end(), buttons.begin(), buttons.end());
  EXPECT_EQ(d.titles(), expected);
  const auto texts = viewsOf<NSTextField>(d.hosting->view());
  EXPECT_TRUE(std::any_of(texts.begin(), texts.end(), [](const auto& t) { return t->stringValue() == "My Shelves"; }));
  EXPECT_TRUE(std::any_of(texts.begin(), texts.end(), [](const auto& t) { return t->stringValue() == "Libris"; }));

  d.host.model->hasExplore = true;
  settle();
  expected.insert(expected.begin() + 1, "Explore");
  EXPECT_EQ(d.titles(), expected) << "Explore between Home and Search";
}

TEST(SidebarView, TheListKeepsItsLeastHeightAndATallerAreaPutsTheButtonsAtItsFoot)
{
  struct Case {
    bool explore;
    CGFloat window;
    bool scrolls;
  };
  // The header takes 58 points: 420 + 58 = 478 and 470 + 58 = 528 fit exactly.
  const Case cases[] = {{false, 478, false}, {false, 479, false}, {false, 400, true}, {true, 528, false},
                        {true, 500, true}};
  for (const auto& k : cases) {
    Declarative d(k.window);
    d.host.model->hasExplore = k.explore;
    settle();
    const auto scroll = viewsOf<BasicScrollView>(d.hosting->view()).front();
    const CGFloat least = k.explore ? 470 : 420;
    const auto document = scroll->documentView();
    EXPECT_DOUBLE_EQ(document->frame().height(), std::max(least, scroll->frame().height())) << k.window;
    EXPECT_EQ(document->frame().height() > scroll->contentView()->bounds().height() + 0.5, k.scrolls) << k.window;
    const auto signOut = d.entry("Sign Out");
    const auto favorites = d.entry("Favorites");
    const CGFloat lastBottom = signOut->frame().maxY();
    if (scroll->frame().height() > least)
      EXPECT_NEAR(lastBottom, document->frame().height() - 20 - 10, 0.5) << "at the foot, " << k.window;
    else
      EXPECT_NEAR(d.entry("Store")->frame().minY(), favorites->frame().maxY() + 10, 0.5)
          << "right after Favorites, " << k.window;
  }
}

TEST(SidebarView, TheSelectedTabIsLitATabWritesItsPageAndHoverLightsAnEntry)
{
  Declarative d;
  EXPECT_TRUE(lit(d.entry("Home")));
  EXPECT_FALSE(lit(d.entry("Favorites")));
  std::vector<Tab> written;
  const auto watch = d.host.model->selectedTab.publisher().sink([&](Tab tab) { written.push_back(tab); });
  written.clear();
  d.click("Favorites");
  EXPECT_EQ(written, std::vector<Tab>{Tab::favorites});
  settle();
  EXPECT_TRUE(lit(d.entry("Favorites"))) << "drawn again with the new page";
  EXPECT_FALSE(lit(d.entry("Home")));
  d.click("Favorites");
  EXPECT_EQ(written.size(), 2u) << "the selected tab writes again";

  const auto help = d.entry("Help");
  EXPECT_FALSE(lit(help));
  help->onHover(true);
  EXPECT_TRUE(lit(help));
  EXPECT_EQ(help->titleLabel()->textColor(), paletteAllOnes());
  help->onHover(false);
  EXPECT_FALSE(lit(help)) << "a button has no selected look";
  const auto selected = d.entry("Favorites");
  selected->onHover(true);
  selected->onHover(false);
  EXPECT_TRUE(lit(selected)) << "a selected tab keeps its look when the pointer leaves";
  EXPECT_EQ(selected->titleLabel()->textColor(), paletteBrighterText());
}

// The farthest a pixel in the box stands from the ground, as a contrast ratio.
double inkContrast(const FrameCapture& picture, NSRect box, const CGColor& ground)
{
  double farthest = 1;
  for (int y = int(box.minY()); y < int(box.maxY()); ++y)
    for (int x = int(box.minX()); x < int(box.maxX()); ++x)
      farthest = std::max(farthest, contrast(picture.pixel(x, y), ground));
  return farthest;
}

// Each entry's title and icon, as drawn, stand out from the entry's own ground in each
// state: plain, selected, selected under the pointer, under the pointer; in the light
// and the dark look, and again in the light one, the same sidebar following each change.
TEST(SidebarView, TitlesAndIconsStayReadableOnTheirGroundInEveryStateAndLook)
{
  struct State {
    const char* what;
    const char* entry;
    bool hovered;
  };
  const State states[] = {{"plain", "Favorites", false},
                          {"plain with icon", "Search", false},
                          {"selected", "My Library", false},
                          {"selected under the pointer", "My Library", true},
                          {"selected icon", "Home", false},
                          {"selected icon under the pointer", "Home", true},
                          {"under the pointer", "Help", true}};
  Declarative d;
  for (const auto* look : {&NSAppearance::Name::aqua, &NSAppearance::Name::darkAqua, &NSAppearance::Name::aqua}) {
    NSApp->setAppearance(NSAppearance::named(*look));
    settle();
    for (const auto& state : states) {
      d.host.model->selectedTab = std::string(state.entry) == "Home" ? Tab::home : Tab::myLibrary;
      settle();
      const auto entry = d.entry(state.entry);
      ASSERT_TRUE(entry) << state.entry;
      entry->onHover(state.hovered);
      const auto picture = FrameCapture::of(*d.host.kit.window);
      entry->onHover(false);
      // A rectangle of a view in the window's picture, whose rows run top down.
      const CGFloat height = d.host.kit.window->contentView()->bounds().height();
      const auto box = [&](const NSView& view, NSRect rect) {
        const NSRect in = view.convertTo(rect, nullptr);
        return NSRect{in.minX(), height - in.maxY(), in.width(), in.height()};
      };
      // The ground: the body's inside, past the end of the title.
      const NSRect body = box(*entry->body(), entry->body()->bounds());
      const CGColor ground = picture.pixel(int(body.maxX()) - 6, int(body.midY()));
      const std::string where = std::string(state.what) + " " + state.entry + " in " + look->rawValue;
      const auto label = entry->titleLabel();
      EXPECT_GE(inkContrast(picture, box(*label, label->bounds()), ground), 4.5) << "the title, " << where;
      if (const auto icon = entry->iconView()) {
        EXPECT_GE(inkContrast(picture, box(*icon, icon->bounds()), ground), 3) << "the icon, " << where;
      }
    }
  }
  NSApp->setAppearance(nullptr);
}

TEST(SidebarView, ButtonsActThroughTheCoordinatorAndNotWithoutIt)
{
  Declarative d;
  d.click("Help");
  EXPECT_EQ(opened(), std::vector<std::string>{"https://help.example.org/"});
  d.click("Store");
  EXPECT_EQ(opened().back(), "https://store.example.org/toolbar");
  d.host.library.reset();
  d.click("Help");
  EXPECT_EQ(opened().size(), 2u) << "the coordinator has gone";
}

// Tab walks from entry to entry; their titles are not text to select on the way.
TEST(SidebarView, TabWalksTheEntriesNotTheirTitles)
{
  Declarative d;
  const auto& window = d.host.kit.window;
  ASSERT_TRUE(window->makeFirstResponder(d.entry("Home")->focusBridge()));
  std::vector<std::string> reached;
  for (int i = 0; i < 4; ++i) {
    window->selectNextKeyView({}); // what Tab does past the entry's own keys
    settle();
    std::string name = "something else";
    for (const auto& entry : d.entries())
      if (window->firstResponder() == entry->focusBridge())
        name = entry->title();
      else if (window->firstResponder() == entry->titleLabel())
        name = entry->title() + "'s title";
    reached.push_back(name);
  }
  EXPECT_EQ(reached, (std::vector<std::string>{"Search", "My Library", "Favorites", "Store"}));
}

TEST(SidebarView, TheRingShowsOnlyWithFullKeyboardAccessAndReturnAndSpaceAct)
{
  for (const bool fullKeyboardAccess : {true, false}) {
    Declarative d;
    NSPlatformSettings::shared().setFullKeyboardAccessEnabled(fullKeyboardAccess);
    const auto favorites = d.entry("Favorites");
    ASSERT_TRUE(d.host.kit.window->makeFirstResponder(favorites->focusBridge()));
    settle(0.6);
    EXPECT_DOUBLE_EQ(favorites->ringWidth(), fullKeyboardAccess ? 3 : 0) << fullKeyboardAccess;
    TestEvents::pressKey(*d.host.kit.window, 36);
    settle();
    EXPECT_EQ(d.host.model->selectedTab.value(), Tab::favorites) << "Return";
    d.host.model->selectedTab = Tab::home;
    settle();
    const auto search = d.entry("Search");
    ASSERT_TRUE(d.host.kit.window->makeFirstResponder(search->focusBridge()));
    TestEvents::pressKey(*d.host.kit.window, 49);
    settle();
    EXPECT_EQ(d.host.model->selectedTab.value(), Tab::search) << "Space";
    // The list was drawn again for the new page: the new Search entry takes the focus.
    ASSERT_TRUE(d.host.kit.window->makeFirstResponder(d.entry("Search")->focusBridge()));
    const auto passedBefore = d.host.kit.content->passed.size();
    TestEvents::pressKey(*d.host.kit.window, 0);
    EXPECT_EQ(d.host.model->selectedTab.value(), Tab::search);
    EXPECT_GT(d.host.kit.content->passed.size(), passedBefore) << "other keys pass on";
  }
}

} // namespace
