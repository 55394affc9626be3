#include "KitTestSupport.h"

#include "platform/appkit/testing/MenuScripts.h"
#include "platform/appkit/testing/TestEvents.h"
#include "platform/appkit/views/NSMenu.h"
#include "platform/appkit/views/NSViewController.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

// A responder that answers some actions and validates them as told.
class Answerer : public FocusView {
public:
  Answerer(std::string name, std::vector<std::string> actions) : FocusView(NSRect{0, 0, 20, 20}), name(std::move(name))
  {
    for (const auto& action : actions)
      addAction(action, [this, action](const std::any&) { performed.push_back(this->name + " " + action); });
  }
  std::optional<bool> validateMenuItem(NSMenuItem& item) override
  {
    validated.push_back(name + " " + item.action());
    if (onValidate)
      onValidate(item);
    return answer;
  }
  std::string name;
  std::optional<bool> answer;
  std::function<void(NSMenuItem&)> onValidate;
  std::vector<std::string> validated;
  std::vector<std::string> performed;
};

// An object that answers an action but is no responder, so it cannot validate.
class PlainTarget : public NSObject {
public:
  PlainTarget()
  {
    addAction("refresh:", [this](const std::any&) { ++refreshed; });
  }
  int refreshed = 0;
};

struct MenuFixture : ::testing::Test {
  void SetUp() override
  {
    window = makeTestWindow();
    window->makeKeyAndOrderFront({});
    reader = make<Answerer>("reader", std::vector<std::string>{"copy:", "zoomIn:"});
    window->contentView()->addSubview(reader);
    window->makeFirstResponder(reader);
  }

  std::shared_ptr<NSWindow> window;
  std::shared_ptr<Answerer> reader;
};

TEST_F(MenuFixture, ItemsAreValidatedByTheirTargetOrTheFirstAnswererOfTheChain)
{
  auto plain = make<PlainTarget>();
  auto own = make<Answerer>("own", std::vector<std::string>{"copy:"});
  auto menu = make<NSMenu>("Edit");
  struct Case {
    std::shared_ptr<NSMenuItem> item;
    bool enabled;
  };
  auto item = [&](const std::string& title, const std::string& action, std::shared_ptr<NSObject> target = nullptr) {
    auto made = menu->addItem(title, action, "");
    made->setTarget(target);
    return made;
  };
  auto withSubmenu = item("Go To", "");
  withSubmenu->setSubmenu(make<NSMenu>("Go To"));
  auto separator = NSMenuItem::separator();
  menu->addItem(separator);
  const std::vector<Case> cases = {
      {item("Copy", "copy:"), true},                 // the reader answers; validates none: enabled
      {item("Paste", "paste:"), false},              // nobody answers: disabled
      {item("Refresh", "refresh:", plain), true},    // a target that cannot validate: enabled
      {item("Copy Own", "copy:", own), false},       // its own target refuses (below)
      {item("Nothing", ""), false},                  // no action, no submenu
      {withSubmenu, true},                           // no action but a submenu
      {separator, false},
  };
  own->answer = false;
  menu->update();
  for (const auto& c : cases)
    EXPECT_EQ(c.item->isEnabled(), c.enabled) << c.item->title();
  EXPECT_EQ(reader->validated, (std::vector<std::string>{"reader copy:"}));
  EXPECT_EQ(own->validated, (std::vector<std::string>{"own copy:"}));

  // A menu that does not auto-enable leaves every item as set.
  menu->setAutoenablesItems(false);
  menu->item(std::string("Paste"))->setEnabled(true);
  menu->update();
  EXPECT_TRUE(menu->item(std::string("Paste"))->isEnabled());
}

// A window's content controller answers its menu while no view holds the keyboard: a
// window just made key, a tab just selected, a panel gone with the view that held it.
TEST(MenuOfAWindowWithoutAFocusedView, TheContentControllerAnswersAndValidates)
{
  class Content : public NSViewController {
  public:
    Content()
    {
      addAction("gotoPage:", [this](const std::any&) { ++performed; });
    }
    std::optional<bool> validateMenuItem(NSMenuItem&) override { return true; }
    int performed = 0;
  };
  struct Case {
    const char* name;
    bool viaPanel; // the keyboard was in a panel that has left the window
  };
  for (const Case c : {Case{"just made key", false}, Case{"its panel closed", true}}) {
    SCOPED_TRACE(c.name);
    auto content = make<Content>();
    auto window = makeTestWindow();
    window->setContentViewController(content);
    window->makeKeyAndOrderFront({});
    if (c.viaPanel) {
      auto panel = make<Answerer>("panel", std::vector<std::string>{});
      window->contentView()->addSubview(panel);
      ASSERT_TRUE(window->makeFirstResponder(panel));
      panel->removeFromSuperview();
    }
    ASSERT_EQ(window->firstResponder(), window);
    auto menu = make<NSMenu>("Book");
    auto item = menu->addItem("Go to Page...", "gotoPage:", "j");
    menu->update();
    EXPECT_TRUE(item->isEnabled());
    EXPECT_TRUE(menu->performAction(item));
    EXPECT_EQ(content->performed, 1);
  }
}

TEST_F(MenuFixture, TheValidatorMayRetitleHideOrCheckAnItem)
{
  reader->onValidate = [](NSMenuItem& item) {
    item.setTitle("Zoom In (150%)");
    item.setState(NSControlStateValue::on);
  };
  auto menu = make<NSMenu>("View");
  auto zoom = menu->addItem("Zoom In", "zoomIn:", "+");
  auto hidden = menu->addItem("Copy", "copy:", "c");
  MenuScripts::dismiss();
  reader->answer = true;
  NSMenu::popUpContextMenu(menu, NSEvent::mouseEvent(NSEventType::rightMouseDown, {5, 5}, {}, 0, window, 1), reader);
  const auto& record = MenuScripts::records().back();
  EXPECT_EQ(record.items[0].title, "Zoom In (150%)");
  EXPECT_EQ(record.items[0].state, NSControlStateValue::on);

  reader->onValidate = [](NSMenuItem& item) { item.setHidden(item.action() == "copy:"); };
  menu->update();
  EXPECT_TRUE(hidden->isHidden());
  EXPECT_FALSE(zoom->isHidden());
}

TEST_F(MenuFixture, AChosenItemIsPerformedByTheSameTargetThatValidatedIt)
{
  // The reader and, beyond it, a window controller answer "zoomIn:": the first in the
  // chain validates and performs.
  auto outer = make<Answerer>("outer", std::vector<std::string>{"zoomIn:"});
  window->contentView()->addSubview(outer);
  auto inner = make<Answerer>("inner", std::vector<std::string>{"zoomIn:"});
  outer->addSubview(inner);
  window->makeFirstResponder(inner);
  auto menu = make<NSMenu>();
  menu->addItem("Zoom In", "zoomIn:", "");
  MenuScripts::choose("Zoom In");
  NSMenu::popUpContextMenu(menu, NSEvent::mouseEvent(NSEventType::rightMouseDown, {5, 5}, {}, 0, window, 1), inner);
  EXPECT_EQ(inner->validated, (std::vector<std::string>{"inner zoomIn:"}));
  EXPECT_EQ(inner->performed, (std::vector<std::string>{"inner zoomIn:"}));
  EXPECT_TRUE(outer->validated.empty());
  EXPECT_TRUE(outer->performed.empty());

  // A disabled or separator item is never performed.
  inner->answer = false;
  menu->update();
  EXPECT_FALSE(NSMenu::performAction(menu->item(0)));
  EXPECT_FALSE(NSMenu::performAction(NSMenuItem::separator()));
  EXPECT_EQ(inner->performed.size(), 1u);
}

TEST_F(MenuFixture, ARightClickShowsTheViewsMenuAtThePointerAndTellsTheView)
{
  class MenuView : public Answerer {
  public:
    using Answerer::Answerer;
    void willOpenMenu(NSMenu&, const NSEvent* event) override { log.push_back(event ? "will" : "will without event"); }
    void didCloseMenu(NSMenu&, const NSEvent*) override { log.push_back("did"); }
    std::vector<std::string> log;
  };
  auto view = make<MenuView>("view", std::vector<std::string>{"copy:"});
  view->setFrame({100, 100, 80, 40});
  window->contentView()->addSubview(view);
  window->makeFirstResponder(view);
  auto menu = make<NSMenu>("Context");
  menu->addItem("Copy", "copy:", "c");
  view->setMenu(menu);
  MenuScripts::choose("Copy");
  TestEvents::rightClick(*view, {10, 30});
  ASSERT_EQ(MenuScripts::records().size(), 1u);
  EXPECT_EQ(MenuScripts::records()[0].location, (NSPoint{10, 30}));
  EXPECT_EQ(MenuScripts::records()[0].view.lock(), view);
  EXPECT_EQ(view->log, (std::vector<std::string>{"will", "did"}));
  EXPECT_EQ(view->performed, (std::vector<std::string>{"view copy:"}));

  // Without a menu the click goes up the responder chain and nothing shows.
  view->setMenu(nullptr);
  TestEvents::rightClick(*view, {10, 30});
  EXPECT_EQ(MenuScripts::records().size(), 1u);
}

TEST_F(MenuFixture, ASubmenuFilledByTheValidatorCanBeChosenFrom)
{
  // 10.131 and 17.103 fill the table-of-contents submenu while validating its item.
  auto chapters = make<NSMenu>("Go To");
  reader->addAction("goTo:", [this](const std::any& sender) {
    auto item = std::static_pointer_cast<NSMenuItem>(std::any_cast<std::shared_ptr<NSObject>>(sender));
    reader->performed.push_back("go to " + std::any_cast<std::string>(item->representedObject()));
  });
  reader->onValidate = [&](NSMenuItem& item) {
    if (item.action() != "copy:")
      return;
    chapters->removeAllItems();
    for (const std::string chapter : {"Chapter 1", "Chapter 2"}) {
      auto entry = chapters->addItem(chapter, "goTo:", "");
      entry->setRepresentedObject(chapter);
    }
  };
  auto menu = make<NSMenu>("Book");
  auto copy = menu->addItem("Copy", "copy:", "");
  auto goTo = menu->addItem("Go To", "", "");
  goTo->setSubmenu(chapters);
  EXPECT_EQ(chapters->supermenu(), menu);
  MenuScripts::choose({"Go To", "Chapter 2"});
  NSMenu::popUpContextMenu(menu, NSEvent::mouseEvent(NSEventType::rightMouseDown, {5, 5}, {}, 0, window, 1), reader);
  EXPECT_EQ(reader->performed, (std::vector<std::string>{"go to Chapter 2"}));
}

TEST_F(MenuFixture, ItemsBelongToOneMenuAndLookupsOutOfRangeAnswerNone)
{
  auto first = make<NSMenu>("First");
  auto second = make<NSMenu>("Second");
  auto a = first->addItem("A", "copy:", "");
  auto b = first->addItem("B", "copy:", "");
  b->setTag(7);
  auto c = std::make_shared<NSMenuItem>("C", "copy:");
  first->insertItem(c, -3); // before the first
  EXPECT_EQ(first->index(c.get()), 0);
  second->insertItem(a, 99); // moves to the other menu
  EXPECT_EQ(first->numberOfItems(), 2);
  EXPECT_EQ(a->menu(), second);
  EXPECT_EQ(first->index(a.get()), -1);
  EXPECT_EQ(first->itemWithTag(7), b);
  EXPECT_EQ(first->itemWithTag(8), nullptr);
  EXPECT_EQ(first->item(2), nullptr);
  EXPECT_EQ(first->item(-1), nullptr);
  EXPECT_EQ(first->indexOfItem("B"), 1);
  first->removeItem(0);
  EXPECT_EQ(c->menu(), nullptr);
  first->removeItem(5); // nothing there
  first->removeAllItems();
  EXPECT_EQ(b->menu(), nullptr);
  EXPECT_EQ(first->numberOfItems(), 0);
  // A menu's items outlive it without a dangling owner.
  second.reset();
  EXPECT_EQ(a->menu(), nullptr);
}

} // namespace
