// The add, edit and remove popups, the manage rows and the swatch drawing.
#include "core/mac/controllers/Reader/AddHighlighterViewController.h"
#include "core/mac/controllers/Reader/HighlighterSwatch.h"
#include "core/mac/controllers/Reader/ManageHighlighterItemViewController.h"
#include "core/mac/controllers/Reader/ManageHighlightersViewController.h"
#include "core/mac/controllers/Reader/ReaderScenes.h"
#include "core/mac/controllers/Reader/RemoveHighlighterViewController.h"
#include "core/mac/coordinators/Reader/HighlightersCoordinator.h"
#include "core/mac/ui/UIKitScenes.h"
#include "core/mac/ui/buttons/BasicButton.h"
#include "core/mac/ui/buttons/ButtonWithImageSpace.h"
#include "core/mac/ui/buttons/CheckmarkButton.h"
#include "core/mac/ui/images/BasicImageView.h"
#include "core/mac/ui/text/BasicTextField.h"
#include "core/shared/dependencies/StorageEntityDependency/AnonymousUserStorageEntityClient.h"
#include "core/shared/dependencies/UserServiceClient.h"
#include "core/shared/viewmodels/HighlighterListViewModel.h"
#include "platform/appkit/controls/NSTextField.h"
#include "platform/appkit/graphics/NSColor.h"
#include "platform/appkit/graphics/NSImage.h"
#include "platform/appkit/views/NSStackView.h"
#include "platform/dependencies/WithDependencies.h"
#include "platform/foundation/MainScheduler.h"
#include "platform/lexivane/books/JQHighlighter.h"
#include "platform/reactive/CurrentValueSubject.h"
#include "support/RecordingAnalyticsLogger.h"
#include "platform/appkit/testing/AnnouncementLog.h"
#include "platform/appkit/views/NSWindow.h"
#include "platform/appkit/views/make.h"
#include "core/mac/ui/ImagePixels.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

class FakeHighlighter : public JQHighlighter {
public:
  FakeHighlighter(std::string guid, std::string label, int color, bool shared = false)
      : JQHighlighter({.guid = std::move(guid), .label = std::move(label), .color = JQHighlighterColorEnum{color},
                       .shared = shared},
                      {})
  {
  }
  void setColor(JQHighlighterColorEnum color) override { calls.push_back("color " + std::to_string(int(color))); }
  void setLabel(const std::string& label) override { calls.push_back("label " + label); }
  void setShared(bool shared) override { calls.push_back(shared ? "shared" : "private"); }
  void deleteHighlighter() override { calls.push_back("delete"); }
  std::vector<std::string> calls;
};

std::shared_ptr<FakeHighlighter> fake(std::string guid, std::string label, int color, bool shared = false)
{
  return std::make_shared<FakeHighlighter>(std::move(guid), std::move(label), color, shared);
}

struct Popups {
  Popups()
  {
    registerUIKitScenes();
    registerReaderScenes();
    coordinator = withDependencies(
        [&](DependencyValues& values) {
          UserServiceClient service;
          service.createHighlighter = [this](const std::string& name, JQHighlighterColorEnum color, bool shared) {
            created.push_back(name + " " + std::to_string(int(color)) + (shared ? " shared" : " private"));
          };
          service.observeHighlighters = [this] { return delivered.eraseToAnyPublisher(); };
          setUserService(values, service);
          setAnonymousUserStore(values, DependencyKey<AnonymousUserStorageEntityClient>::inMemoryValue());
        },
        [this] {
          list = HighlighterListViewModel::make();
          return std::make_shared<HighlightersCoordinator>(nullptr, nullptr, list, "978-1");
        });
  }
  std::shared_ptr<AddHighlighterViewController> add() { return coordinator->addHighlighterViewController(); }

  CurrentValueSubject<HighlighterList> delivered{HighlighterList{}};
  std::vector<std::string> created;
  std::shared_ptr<HighlighterListViewModel> list;
  std::shared_ptr<HighlightersCoordinator> coordinator;
};

TEST(AddHighlighterPopup, CreateModeChoosesTheFirstFreeColourWithItsDefaultNameAndStartsPrivate)
{
  Popups popups;
  const auto add = popups.add();
  struct Case {
    std::vector<std::shared_ptr<JQHighlighter>> existing;
    int selected;
    std::string name;
  };
  const std::vector<Case> cases = {
      {{}, 0, "Rad Red"},
      {{fake("1", "Rad Red", 9), fake("2", "Mine", 3)}, 2, "Groovy Green"},
      {{fake("1", "rad red", 9)}, 0, "Rad Red"},
  };
  for (const auto& c : cases) {
    add->configure(nullptr, c.existing);
    EXPECT_EQ(add->selectedButton(), std::optional<int>(c.selected)) << c.name;
    EXPECT_EQ(add->highlightNameTextField()->stringValue(), c.name);
    EXPECT_TRUE(add->saveButton()->isEnabled());
    EXPECT_EQ(add->saveButton()->attributedTitle().string(), "Add");
    int on = 0;
    for (const auto& button : add->colorButtons())
      on += button->state() == NSControlStateValue::on;
    EXPECT_EQ(on, 1) << "exactly one colour is on";
  }
  EXPECT_EQ(add->colorButtons()[1]->toolTip(), "Blue  Highlighter Baby Blue");
  EXPECT_EQ(add->colorButtons()[1]->accessibilityLabel(), "Baby Blue");

  // All ten colours used: the first, and no name, so Add waits for one.
  std::vector<std::shared_ptr<JQHighlighter>> full;
  for (int value = 0; value < 10; ++value)
    full.push_back(fake(std::to_string(value), "n" + std::to_string(value), value));
  add->configure(nullptr, full);
  EXPECT_EQ(add->selectedButton(), std::optional<int>(0));
  EXPECT_EQ(add->highlightNameTextField()->stringValue(), "");
  EXPECT_FALSE(add->saveButton()->isEnabled());

  // After editing a shared highlighter, a new one still starts private.
  add->configure(fake("s", "Shared one", 4, true), {});
  EXPECT_EQ(add->publicCheckBox()->state(), NSControlStateValue::on);
  add->configure(nullptr, {});
  EXPECT_EQ(add->publicCheckBox()->state(), NSControlStateValue::off);
  add->saveButton()->firePressed();
  EXPECT_EQ(popups.created, std::vector<std::string>{"Rad Red 5 private"});
}

TEST(AddHighlighterPopup, EditModeSelectsTheHighlightersColourOrNoneAndSavesOnlyWhatChanged)
{
  Popups popups;
  const auto add = popups.add();
  const auto edited = fake("e", "Chapter words", 7);
  add->configure(edited, {edited});
  EXPECT_EQ(add->selectedButton(), std::optional<int>(7)) << "Teal is the eighth button";
  EXPECT_EQ(add->highlightNameTextField()->stringValue(), "Chapter words");
  EXPECT_EQ(add->saveButton()->attributedTitle().string(), "Save");
  add->selectColor(2);
  EXPECT_EQ(add->highlightNameTextField()->stringValue(), "Chapter words") << "an edit keeps its name";
  add->saveButton()->firePressed();
  EXPECT_EQ(edited->calls, std::vector<std::string>{"color 2"});

  // A colour that matches none of the ten: nothing is selected, so Save waits.
  class Odd : public FakeHighlighter {
  public:
    using FakeHighlighter::FakeHighlighter;
    std::string getHexColor() const override { return "#123456"; }
  };
  const auto odd = std::make_shared<Odd>("o", "Odd", 3);
  add->configure(odd, {odd});
  EXPECT_EQ(add->selectedButton(), std::nullopt);
  EXPECT_FALSE(add->saveButton()->isEnabled());
  add->saveButton()->firePressed();
  EXPECT_TRUE(odd->calls.empty()) << "a rename never recolours";
}

TEST(RemoveHighlighterPopup, AsksWithTheNameAndDeletesOnce)
{
  Popups popups;
  auto& analytics = RecordingAnalyticsLogger::installed();
  const auto remove = popups.coordinator->removeHighlighterViewController();
  const auto highlighter = fake("r", "Review", 3);
  remove->configure(highlighter);
  EXPECT_EQ(remove->confirmationText()->stringValue(),
            "Are you sure you want to delete \"Review\" and all of its highlights and notes?");
  EXPECT_EQ(remove->highlighterTitle()->stringValue(), "Review");
  EXPECT_EQ(remove->imageView()->toolTip(), "Blue  Highlighter Review");
  remove->cancelButton()->firePressed();
  EXPECT_TRUE(highlighter->calls.empty());
  remove->deleteButton()->firePressed();
  remove->deleteButton()->firePressed();
  EXPECT_EQ(highlighter->calls, std::vector<std::string>{"delete"});
  EXPECT_EQ(analytics.events, std::vector<std::string>{"highlighter_manage_delete"});
  remove->configure(fake("p", "Team", 1, true));
  EXPECT_EQ(remove->imageView()->toolTip(), "Yellow Public Highlighter Team");
}

TEST(ManageHighlightersTab, OneRowPerOwnNamedHighlighterTheLastCannotBeDeletedAndTheFirstTakesTheFocus)
{
  Popups popups;
  auto shared = std::make_shared<JQHighlighter>(
      JQHighlighter::Fields{.guid = "s", .label = "Theirs", .subscribed = true}, std::weak_ptr<HighlighterStore>());
  auto unnamed = fake("u", "", 2);
  auto mine = std::make_shared<JQHighlighter>(
      JQHighlighter::Fields{.guid = "m", .label = "Mine", .color = JQHighlighterColorEnum{1}, .active = true},
      std::weak_ptr<HighlighterStore>());
  popups.delivered.send({shared, unnamed, mine});
  const auto tab = popups.coordinator->prepareManageHighlightersVC();
  ASSERT_NE(tab, nullptr);
  tab->bindHighlighters();
  ASSERT_EQ(tab->children().size(), 1u);
  const auto row = std::dynamic_pointer_cast<ManageHighlighterItemViewController>(tab->children().front());
  EXPECT_EQ(row->titleButton()->title(), "Mine");
  EXPECT_FALSE(row->deleteButton()->isEnabled()) << "the last one stays";
  EXPECT_FALSE(row->deleteButton()->isHidden());
  EXPECT_EQ(row->deleteButton()->toolTip(), "Delete Yellow  Highlighter Mine");

  popups.delivered.send({mine, fake("two", "Second", 4)});
  ASSERT_EQ(tab->children().size(), 2u);
  EXPECT_EQ(tab->itemsStackView()->views().size(), 2u);
  auto window = make<NSWindow>(NSRect{0, 0, 500, 400});
  window->setContentView(tab->view());
  window->layoutIfNeeded();
  for (const auto& each : tab->children()) {
    const auto view = each->view();
    const NSRect inTab = view->convertTo(view->bounds(), tab->view().get());
    EXPECT_EQ(inTab.minX(), 26) << "rows stand in line with the heading";
    EXPECT_EQ(inTab.maxX(), tab->view()->bounds().width() - 26);
  }
  const auto second = std::dynamic_pointer_cast<ManageHighlighterItemViewController>(tab->children()[1]);
  EXPECT_TRUE(second->deleteButton()->isEnabled());
  std::vector<int> focused;
  Cancellables seen;
  second->focusMe().sink([&](int row) { focused.push_back(row); }).store(seen);
  second->deleteButton()->focusChange().send(true);
  second->deleteButton()->focusChange().send(false);
  EXPECT_EQ(focused, std::vector<int>{1});
}

class SwitchRecorder : public HighlightersCoordinator {
public:
  using HighlightersCoordinator::HighlightersCoordinator;
  void setFastHighlighting(bool on) override { settings.push_back(on); }
  std::vector<bool> settings;
};

TEST(ManageHighlightersTab, TheSwitchIsAnnouncedAndStoredAndTheFirstRowTakesTheFocusHalfASecondAfterARebuild)
{
  Popups popups;
  auto window = make<NSWindow>(NSRect{0, 0, 500, 400});
  window->makeKeyAndOrderFront(std::any());
  const auto recorder = std::make_shared<SwitchRecorder>(nullptr, nullptr, popups.list, "978-1");
  popups.delivered.send({fake("a", "Alpha", 1), fake("b", "Beta", 2)});
  const auto tab = recorder->prepareManageHighlightersVC();
  window->setContentView(tab->view());
  EXPECT_EQ(tab->fastHighlightingButton()->state(), NSControlStateValue::off) << "nothing stored";
  const auto fast = tab->fastHighlightingButton();
  const NSRect title = fast->buttonCell()->titleRect(fast->bounds());
  EXPECT_EQ(fast->title(), "Fast Highlight");
  EXPECT_GE(title.width(), fast->attributedTitle().size().width) << "the switch shows its name";
  EXPECT_FALSE(title.intersects(fast->buttonCell()->imageRect(fast->bounds()))) << "beside the switch";
  AnnouncementLog::clear();
  tab->fastHighlightingButton()->firePressed();
  tab->fastHighlightingButton()->firePressed();
  EXPECT_EQ(recorder->settings, (std::vector<bool>{true, false}));
  EXPECT_EQ(AnnouncementLog::announcements(), (std::vector<std::string>{"on", "off"}));

  tab->bindHighlighters();
  ASSERT_EQ(tab->children().size(), 2u);
  const auto first = std::dynamic_pointer_cast<ManageHighlighterItemViewController>(tab->children().front());
  VirtualScheduler::current().advance(0.4);
  EXPECT_NE(window->firstResponder(), first->titleButton());
  VirtualScheduler::current().advance(0.2);
  EXPECT_EQ(window->firstResponder(), first->titleButton()) << "the first row's title, 0.5 s after the rebuild";
}

TEST(HighlighterSwatch, RingFillsAndCrossAreDrawnInOrderAndNothingElse)
{
  const auto red = NSColor::colorWithSRGBRed(1, 0, 0, 1);
  const auto blue = NSColor::colorWithSRGBRed(0, 0, 1, 1);
  const auto green = NSColor::colorWithSRGBRed(0, 1, 0, 1);
  const auto pixels = pixelsOf(*makeHighlighterSwatchImage(red, blue, green, false, false, nullptr, 40, 40));
  ASSERT_EQ(pixels.width(), 40);
  const auto top = [&](int row) { return pixels.pixel(20, row); };
  EXPECT_GT(top(1).red, 0.3) << "the ring";
  EXPECT_LT(top(1).blue, 0.1);
  EXPECT_GT(top(3).blue, 0.8) << "a 1-point band of the outer fill";
  EXPECT_GT(top(20).green, 0.9) << "the inner fill";
  EXPECT_LT(pixels.pixel(0, 0).alpha, 0.1) << "transparent outside the circle";
  const auto empty = pixelsOf(*makeHighlighterSwatchImage(nullptr, nullptr, nullptr, false, false, nullptr, 40, 40));
  EXPECT_LT(empty.pixel(20, 20).alpha, 0.1);
  const auto crossed = pixelsOf(*makeHighlighterSwatchImage(nullptr, nullptr, green, true, false, nullptr, 40, 40));
  EXPECT_GT(crossed.pixel(20, 20).alpha, 0.9);
  EXPECT_LT(crossed.pixel(20, 20).green, 0.9) << "the cross lies over the fill";
}

} // namespace
