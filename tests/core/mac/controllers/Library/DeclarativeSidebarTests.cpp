// The declarative library sidebar: its tabs and buttons, the list's least heights and
// flexible space, the selected, hovered and focused looks, and the keys.
#include "core/mac/controllers/Home Redesign/Home/HomeSections.h"

#include "core/mac/controllers/Library/SidebarEntryView.h"
#include "core/mac/controllers/Library/SidebarView.h"
#include "core/mac/ui/PaletteColors.h"
#include "core/mac/ui/scroll/BasicScrollView.h"
#include "core/mac/ui/views/BasicView.h"
#include "platform/appkit/app/NSHostingController.h"
#include "platform/appkit/app/PlainButton.h"
#include "platform/appkit/controls/NSClipView.h"
#include "platform/appkit/controls/NSTextField.h"
#include "platform/appkit/graphics/NSColor.h"
#include "platform/appkit/graphics/NSPlatformSettings.h"
#include "platform/appkit/testing/TestEvents.h"

#include <gtest/gtest.h>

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
