#include "ui/KitWindow.h"

#include "core/mac/ui/accessibility/Rotor.h"
#include "core/mac/ui/boxes/BasicBox.h"
#include "core/mac/ui/buttons/BasicButton.h"
#include "core/mac/ui/images/BasicImageView.h"
#include "core/mac/ui/scroll/BasicScrollView.h"
#include "core/mac/ui/search/BasicSearchField.h"
#include "core/mac/ui/tables/BasicTableView.h"
#include "core/mac/ui/tables/JQCollectionView.h"
#include "core/mac/ui/text/HeaderTextField.h"
#include "core/mac/ui/views/BasicView.h"
#include "platform/appkit/controls/NSCell.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using Direction = NSAccessibilityCustomRotorSearchDirection;

std::shared_ptr<HeaderTextField> heading(const std::string& text, long level = 1)
{
  auto field = make<HeaderTextField>(NSRect{0, 0, 200, 20});
  field->setStringValue(text);
  field->setHeadingLevel(level);
  return field;
}

std::shared_ptr<BasicButton> button(const std::string& title)
{
  auto control = make<BasicButton>(NSRect{0, 0, 100, 30});
  control->setTitle(title);
  return control;
}

template <class View>
std::shared_ptr<View> labelled(const std::string& label)
{
  auto view = make<View>(NSRect{0, 0, 100, 100});
  view->setAccessibilityLabel(label);
  return view;
}

// The library window with its rotors: the headings, fields, buttons and landmarks of
// the shelf, on screen and filed into the root group.
struct LibraryWindow {
  LibraryWindow()
  {
    handler->installRotors(kit.window);
    CGFloat y = 0;
    for (const auto& view : std::vector<std::shared_ptr<NSView>>{
             myLibrary, recentlyRead, chapterThree, titleSearch, pageField, open, download, openInNewWindow, sidebar,
             shelf, books, downloads}) {
      view->setFrameOrigin({0, y += 20});
      kit.add(view);
      handler->addItem(view);
    }
  }

  // The rotor of the window at the index, in the installed order.
  NSAccessibilityCustomRotor& rotor(std::size_t index) { return *kit.window->accessibilityCustomRotors().at(index); }

  std::shared_ptr<NSObject> step(std::size_t rotorIndex, Direction direction, const std::string& filter = {},
                                 std::shared_ptr<NSObject> from = nullptr)
  {
    NSAccessibilityCustomRotorSearchParameters parameters;
    parameters.searchDirection = direction;
    parameters.filterString = filter;
    if (from)
      parameters.currentItem = std::make_shared<NSAccessibilityCustomRotorItemResult>(from);
    auto& searched = rotor(rotorIndex);
    auto delegate = searched.itemSearchDelegate();
    if (!delegate)
      return nullptr;
    auto result = delegate->rotor(searched, parameters);
    return result ? result->targetElement() : nullptr;
  }

  // Every item a rotor visits from none in one direction, as a screen-reader user
  // hears them: each step starts from the last result.
  std::vector<std::shared_ptr<NSObject>> walk(std::size_t rotorIndex, Direction direction,
                                              const std::string& filter = {})
  {
    std::vector<std::shared_ptr<NSObject>> visited;
    std::shared_ptr<NSObject> at;
    while (auto next = step(rotorIndex, direction, filter, at)) {
      visited.push_back(next);
      at = next;
      if (visited.size() > 20)
        break;
    }
    return visited;
  }

  KitWindow kit;
  std::shared_ptr<RotorHandler> handler = std::make_shared<RotorHandler>();
  std::shared_ptr<HeaderTextField> myLibrary = heading("My Library");
  std::shared_ptr<HeaderTextField> recentlyRead = heading("Recently read", 2);
  std::shared_ptr<HeaderTextField> chapterThree = heading("Chapter 3 review", 1);
  std::shared_ptr<BasicSearchField> titleSearch = make<BasicSearchField>(NSRect{0, 0, 200, 22});
  std::shared_ptr<BasicTextField> pageField = make<BasicTextField>(NSRect{0, 0, 60, 22});
  std::shared_ptr<BasicButton> open = button("Open");
  std::shared_ptr<BasicButton> download = button("Download");
  std::shared_ptr<BasicButton> openInNewWindow = button("Open in New Window");
  std::shared_ptr<BasicBox> sidebar = labelled<BasicBox>("Sidebar");
  std::shared_ptr<BasicScrollView> shelf = labelled<BasicScrollView>("Shelf");
  std::shared_ptr<JQCollectionView> books = labelled<JQCollectionView>("Books");
  std::shared_ptr<BasicTableView> downloads = labelled<BasicTableView>("Downloads");
};

constexpr std::size_t headings = 0, textFields = 1, links = 2, buttons = 3, landmarks = 4;
constexpr auto next = Direction::next;
constexpr auto previous = Direction::previous;

using Elements = std::vector<std::shared_ptr<NSObject>>;

TEST(RotorHandler, InstallsFiveRotorsOnTheWindowThatSearchThroughIt)
{
  LibraryWindow library;
  const auto& rotors = library.kit.window->accessibilityCustomRotors();
  ASSERT_EQ(rotors.size(), 5u);
  EXPECT_EQ(rotors, library.handler->accessibilityCustomRotors());
  const NSAccessibilityCustomRotorType types[] = {
      NSAccessibilityCustomRotorTypeHeading, NSAccessibilityCustomRotorTypeTextField, NSAccessibilityCustomRotorTypeLink,
      NSAccessibilityCustomRotorTypeCustom, NSAccessibilityCustomRotorTypeLandmark};
  for (std::size_t i = 0; i < 5; ++i) {
    EXPECT_EQ(rotors[i]->type(), types[i]) << i;
    EXPECT_EQ(rotors[i]->itemSearchDelegate(), library.handler) << i;
  }
  EXPECT_EQ(rotors[buttons]->label(), "Buttons");

  std::weak_ptr<RotorHandler> gone = library.handler;
  library.handler.reset();
  EXPECT_TRUE(gone.expired()) << "the rotors hold their delegate weakly";
  EXPECT_EQ(library.step(headings, next), nullptr);
}

TEST(RotorHandler, StepsThroughEachKindInFilingOrderWithoutWrapping)
{
  LibraryWindow library;
  EXPECT_EQ(library.walk(headings, next),
            (Elements{library.myLibrary->cell(), library.recentlyRead->cell(), library.chapterThree->cell()}));
  EXPECT_EQ(library.walk(headings, previous),
            (Elements{library.chapterThree->cell(), library.recentlyRead->cell(), library.myLibrary->cell()}));
  EXPECT_EQ(library.walk(buttons, next),
            (Elements{library.open->cell(), library.download->cell(), library.openInNewWindow->cell()}));
  EXPECT_EQ(library.step(buttons, next, "", library.openInNewWindow->cell()), nullptr) << "no wrap at the end";
  EXPECT_EQ(library.step(buttons, previous, "", library.open->cell()), nullptr) << "no wrap at the start";

  // A search field beside a plain field: the list mixes kinds, so the rotor points at
  // the fields themselves.
  EXPECT_EQ(library.walk(textFields, next), (Elements{library.titleSearch, library.pageField}));
  EXPECT_EQ(library.walk(landmarks, next),
            (Elements{library.sidebar, library.shelf, library.books, library.downloads}));
  EXPECT_EQ(library.step(landmarks, previous, "", library.books), library.shelf);
  EXPECT_TRUE(library.walk(links, next).empty()) << "nothing is filed as a link";
  EXPECT_TRUE(library.walk(links, previous).empty());
}

TEST(RotorHandler, TypedTextNarrowsEveryRotorInBothDirections)
{
  LibraryWindow library;
  EXPECT_EQ(library.walk(buttons, next, "OPEN"), (Elements{library.open->cell(), library.openInNewWindow->cell()}));
  EXPECT_EQ(library.walk(buttons, previous, "open"), (Elements{library.openInNewWindow->cell(), library.open->cell()}));
  EXPECT_EQ(library.step(buttons, next, "open", library.open->cell()), library.openInNewWindow->cell())
      << "from an item of the filtered list";
  EXPECT_TRUE(library.walk(buttons, next, "print").empty());

  EXPECT_EQ(library.walk(headings, next, "re"), (Elements{library.recentlyRead->cell(), library.chapterThree->cell()}));
  EXPECT_EQ(library.walk(landmarks, previous, "s"),
            (Elements{library.downloads, library.books, library.shelf, library.sidebar}));
  EXPECT_EQ(library.walk(landmarks, next, "book"), (Elements{library.books}));

  // A search field answers to its help, else its placeholder, else its text.
  library.titleSearch->setPlaceholderString("Search titles");
  library.pageField->setStringValue("12");
  EXPECT_EQ(library.walk(textFields, next, "titles"), (Elements{library.titleSearch}));
  library.titleSearch->setAccessibilityHelp("Find a book");
  EXPECT_TRUE(library.walk(textFields, next, "titles").empty());
  EXPECT_EQ(library.walk(textFields, next, "find"), (Elements{library.titleSearch}));
  EXPECT_EQ(library.walk(textFields, previous, "1"), (Elements{library.pageField}));
}

TEST(RotorHandler, AHeadingLevelTypedAsANumberListsThatLevelToo)
{
  LibraryWindow library;
  auto summary = heading("Summary", 3);
  library.handler->addItem(summary);
  struct Case {
    const char* filter;
    Elements expected;
  };
  const Case cases[] = {
      {"3", {library.chapterThree->cell(), summary->cell()}},
      {"+3", {summary->cell()}},
      {"3 ", {library.chapterThree->cell()}},
      {"3r", {}},
      {"2", {library.recentlyRead->cell()}},
      {"-1", {}},
  };
  for (const auto& c : cases)
    EXPECT_EQ(library.walk(headings, next, c.filter), c.expected) << "filter '" << c.filter << "'";
}

TEST(RotorHandler, ACurrentItemFromElsewhereCountsAsNone)
{
  LibraryWindow library;
  // A button's cell on the heading rotor, and a view where a cell is looked for.
  EXPECT_EQ(library.step(headings, next, "", library.open->cell()), library.myLibrary->cell());
  EXPECT_EQ(library.step(headings, previous, "", library.myLibrary), library.chapterThree->cell());
  // A cell on the landmark rotor, and a landmark of another kind that is not listed.
  EXPECT_EQ(library.step(landmarks, next, "", library.open->cell()), library.sidebar);
  EXPECT_EQ(library.step(landmarks, next, "", labelled<BasicBox>("Elsewhere")), library.sidebar);
  // A listed item that the filter removed.
  EXPECT_EQ(library.step(buttons, next, "open", library.download->cell()), library.open->cell());
}

TEST(RotorHandler, FilesEachKindOnceAndIgnoresTheRest)
{
  LibraryWindow library;
  library.handler->addItem(library.open);
  library.handler->addItem(library.sidebar);
  library.handler->addItem(nullptr);
  library.handler->addItem(labelled<BasicImageView>("Cover"));
  library.handler->addItem(labelled<BasicView>("Card"));
  library.handler->addItem(std::make_shared<NSObject>());
  const auto& root = *library.handler->rotorItemsStack().top().value();
  EXPECT_EQ(root.headingItems().size(), 3u);
  EXPECT_EQ(root.textFieldItems().size(), 2u);
  EXPECT_EQ(root.buttonItems().size(), 3u) << "the same button filed twice is listed once";
  EXPECT_EQ(root.groupItems().size(), 4u);
  EXPECT_TRUE(root.linkItems().empty());
}

TEST(RotorHandler, APanelsOuterBoxAmongItsHeadingsIsTheTargetItself)
{
  LibraryWindow library;
  library.handler->pushItemGroup();
  auto panel = labelled<BasicBox>("Book information");
  auto title = heading("Calculus, Volume 2");
  library.handler->addHeadingItem(panel);
  library.handler->addItem(title);
  EXPECT_EQ(library.walk(headings, next), (Elements{panel, title})) << "the views, not the field's cell";
  EXPECT_EQ(library.step(headings, previous, "", title), panel);
  EXPECT_EQ(library.walk(headings, next, "calc"), (Elements{title}));

  // A plain view made a heading has no element: the rotor stops there.
  auto card = labelled<BasicView>("Card");
  library.handler->addHeadingItem(card);
  EXPECT_EQ(library.step(headings, next, "", title), nullptr);
}

TEST(RotorHandler, ASidePanelsGroupIsSearchedWhileItIsOpenThenTheRootAgain)
{
  LibraryWindow library;
  // The coordinator opens the book-information panel.
  popRotorItemsToRoot(library.handler->rotorItemsStack());
  library.handler->pushItemGroup();
  std::weak_ptr<RotorHandlerProtocol> rotorHandlerDelegate = library.handler;
  auto panel = labelled<BasicBox>("Book information");
  auto details = heading("Details");
  auto remove = button("Remove from Device");
  auto notes = labelled<BasicScrollView>("Notes");
  auto handler = rotorHandlerDelegate.lock();
  ASSERT_TRUE(handler);
  handler->clearCurrentItems();
  handler->addHeadingItem(panel);
  for (const auto& item : std::vector<std::shared_ptr<NSObject>>{details, remove, notes})
    handler->addItem(item);

  EXPECT_EQ(library.walk(headings, next), (Elements{panel, details}));
  EXPECT_EQ(library.walk(buttons, previous, "device"), (Elements{remove->cell()}));
  EXPECT_EQ(library.walk(landmarks, next), (Elements{notes}));
  EXPECT_TRUE(library.walk(textFields, next).empty()) << "the library's fields are not the panel's";

  // Refiling clears first; a second panel opening pops back to the root and pushes anew.
  handler->clearCurrentItems();
  handler->addItem(remove);
  EXPECT_TRUE(library.walk(headings, next).empty());
  EXPECT_EQ(library.walk(buttons, next), (Elements{remove->cell()}));
  popRotorItemsToRoot(library.handler->rotorItemsStack());
  library.handler->pushItemGroup();
  EXPECT_EQ(library.handler->rotorItemsStack().depth(), 2u);
  EXPECT_TRUE(library.walk(buttons, next).empty());

  // The panel closes.
  popRotorItemsToRoot(library.handler->rotorItemsStack());
  EXPECT_EQ(library.walk(buttons, next, "open"), (Elements{library.open->cell(), library.openInNewWindow->cell()}));
  EXPECT_EQ(library.walk(headings, next).size(), 3u);
}

TEST(RotorHandler, ReinstallingResetsTheGroupsAndRenewsTheRotors)
{
  LibraryWindow library;
  const auto first = library.kit.window->accessibilityCustomRotors();
  library.handler->pushItemGroup();
  library.handler->addItem(button("Close"));

  library.handler->installRotors(nullptr);
  EXPECT_EQ(library.handler->rotorItemsStack().depth(), 1u);
  EXPECT_TRUE(library.walk(buttons, next).empty()) << "one empty root group";
  EXPECT_EQ(library.kit.window->accessibilityCustomRotors(), first) << "without a window nothing is installed";

  library.handler->addItem(library.download);
  library.handler->installRotors(library.kit.window);
  EXPECT_NE(library.kit.window->accessibilityCustomRotors()[0], first[0]) << "a fresh set";
  EXPECT_EQ(library.kit.window->accessibilityCustomRotors().size(), 5u);
  EXPECT_TRUE(library.walk(buttons, next).empty());

  // Only the rotor labelled "Buttons" lists buttons.
  library.handler->addItem(library.download);
  EXPECT_EQ(library.walk(buttons, next), (Elements{library.download->cell()}));
  library.rotor(buttons).setLabel("Controls");
  EXPECT_TRUE(library.walk(buttons, next).empty());

  // A new handler has no groups: every search answers none.
  auto fresh = std::make_shared<RotorHandler>();
  fresh->addItem(library.download);
  fresh->clearCurrentItems();
  NSAccessibilityCustomRotor rotor(NSAccessibilityCustomRotorTypeHeading, fresh);
  EXPECT_EQ(fresh->rotor(rotor, {}), nullptr);
}

TEST(SimpleStack, PopsToTheRootButNeverPastIt)
{
  RotorItemStack stack;
  popRotorItemsToRoot(stack);
  EXPECT_EQ(stack.depth(), 0u);
  auto root = std::make_shared<RotorItemGroup>();
  stack.push(root);
  stack.push(std::make_shared<RotorItemGroup>());
  stack.push(std::make_shared<RotorItemGroup>());
  popRotorItemsToRoot(stack);
  ASSERT_EQ(stack.depth(), 1u);
  EXPECT_EQ(stack.top(), root);
  popRotorItemsToRoot(stack);
  EXPECT_EQ(stack.depth(), 1u);
  stack.pop();
  stack.pop();
  EXPECT_FALSE(stack.top());
}

} // namespace
