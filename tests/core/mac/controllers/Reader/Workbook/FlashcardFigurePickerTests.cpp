// The flashcard figure picker alone in a window: the chapter it opens on, choosing a
// tile, "Add to Card" with and without a choice, Cancel, and a new showing.
#include "FlashcardCardRowFixture.h"

#include "core/mac/controllers/Library/FigurePickerViewControllerDataSource.h"
#include "core/mac/controllers/Reader/FigureViewer/FigureChooserCollectionViewItem.h"
#include "core/mac/controllers/Reader/Flashcards/FlashcardFigurePickerProtocol.h"
#include "core/mac/controllers/Reader/Flashcards/FlashcardFigurePickerViewController.h"
#include "core/mac/ui/PaletteColors.h"
#include "core/mac/ui/buttons/BasicButton.h"
#include "core/mac/ui/tables/JQCollectionView.h"
#include "core/shared/viewmodels/FigureViewModel.h"
#include "core/shared/viewmodels/TableOfContentsItemViewModel.h"
#include "platform/appkit/app/NSStoryboard.h"
#include "platform/lexivane/base/JQImage.h"
#include "platform/lexivane/books/JQTableOfContentsCollection.h"
#include "platform/lexivane/content/Navigation.h"
#include "support/lexivane/FakeFigures.h"
#include "core/mac/app/InstantiateControllerOrFail.h"

namespace {

JQBookLocation at(std::int32_t spine) { return JQBookLocation("b", spine, "c", 0); }

// One group of two figures per chapter start (none: a chapter without a location). The
// figures' thumbnails arrive at once unless `withPictures` is false.
std::vector<FiguresInTOCItem> groups(const std::vector<std::optional<std::int32_t>>& starts, bool withPictures = true)
{
  auto navigation = std::make_shared<BookNavigation>();
  for (std::size_t i = 0; i < starts.size(); ++i) {
    BookNavigation::Entry entry;
    entry.title = "Chapter " + std::to_string(i + 1);
    if (starts[i])
      entry.location = at(*starts[i]);
    navigation->entries.push_back(entry);
    navigation->topLevel.push_back(std::int32_t(i + 1));
  }
  navigation->hasTableOfContents = true;
  auto toc = std::make_shared<JQTableOfContentsCollection>(navigation, nullptr);
  const auto tokens = toc->tokens(0);
  std::vector<FiguresInTOCItem> all;
  for (std::size_t i = 0; i < starts.size(); ++i) {
    FiguresInTOCItem group{std::make_shared<TableOfContentsItemViewModel>(toc, tokens.at(i)), {}};
    auto collection = std::make_shared<FakeFigureCollection>(std::vector<FakeFigureCollection::Figure>{
        {"Fig. " + std::to_string(i + 1) + ".1", "body", "alt", at(1), "images/a.png"},
        {"Fig. " + std::to_string(i + 1) + ".2", "body", "alt", at(1), "images/b.png"}});
    if (withPictures)
      for (const auto& token : collection->tokens())
        collection->thumbnails[token.id] = std::make_shared<JQImage>(false, Data{1, 2, 3}, Data{}, 1, 1);
    for (const auto& token : collection->tokens())
      group.figures.push_back(std::make_shared<FigureViewModel>(collection, token));
    all.push_back(std::move(group));
  }
  return all;
}

struct PickedFigures : FlashcardFigurePickerProtocol {
  void figurePicked(const std::shared_ptr<FigureViewModel>& figure, const std::shared_ptr<NSImage>& image,
                    const std::shared_ptr<FlashcardCardViewModel>& card) override
  {
    picked.push_back({figure, image, card});
  }
  struct Pick {
    std::shared_ptr<FigureViewModel> figure;
    std::shared_ptr<NSImage> image;
    std::shared_ptr<FlashcardCardViewModel> card;
  };
  std::vector<Pick> picked;
};

struct ClosingPopups : PopupsProtocol {
  void dismissPopup() override { ++closes; }
  int closes = 0;
};

struct Picker {
  Picker()
  {
    registerUIKitScenes();
    registerReaderScenes();
    picker = instantiateControllerOrFail<FlashcardFigurePickerViewController>(*make<NSStoryboard>("Flashcards"));
    window = make<NSWindow>(NSRect{0, 0, 644, 477});
    window->setContentView(picker->view());
    window->makeKeyAndOrderFront(nullptr);
    picker->setPopupsDelegate(popups);
  }
  ~Picker() { ApplicationRun::advance(2.0); }

  void show(std::vector<FiguresInTOCItem> figures, std::optional<JQBookLocation> location = std::nullopt)
  {
    picker->configure(delegate, std::move(figures), location, card, nullptr);
    window->layoutIfNeeded();
    ApplicationRun::advance(0.1);
    window->layoutIfNeeded();
  }
  std::shared_ptr<FigureChooserCollectionViewItem> tile(std::size_t section, std::size_t item) const
  {
    return std::dynamic_pointer_cast<FigureChooserCollectionViewItem>(
        picker->collectionView()->item(IndexPath(item, section)));
  }
  void press(std::size_t section, std::size_t item) const
  {
    tile(section, item)->figureButton()->firePressed();
    ApplicationRun::advance(0.5);
  }

  std::shared_ptr<FlashcardFigurePickerViewController> picker;
  std::shared_ptr<NSWindow> window;
  std::shared_ptr<PickedFigures> delegate = std::make_shared<PickedFigures>();
  std::shared_ptr<ClosingPopups> popups = std::make_shared<ClosingPopups>();
  std::shared_ptr<FlashcardCardViewModel> card = cardModel(text("Kelp"), text("A seaweed"));
};

} // namespace

TEST(FlashcardFigurePicker, OpensOnTheGroupBeforeTheOneWhereTheWalkStops)
{
  using Starts = std::vector<std::optional<std::int32_t>>;
  const struct {
    const char* name;
    Starts starts;
    std::optional<JQBookLocation> location;
    std::optional<long> group;
  } cases[] = {
      {"no location", {1, 2, 3, 4}, std::nullopt, std::nullopt},
      {"no groups", {}, at(1), std::nullopt},
      {"stops at group 0", {1, 2, 3, 4}, at(1), std::nullopt},
      {"stops at group 1", {1, 2, 3, 4}, at(2), std::nullopt},
      {"stops at group 3, the first that does not start before the place", {1, 2, 3, 4}, at(4), 2},
      {"stops at group 3 for a place inside chapter 4", {1, 2, 3, 5}, at(4), 2},
      {"never stops", {1, 2, 3, 4}, at(9), std::nullopt},
      {"groups without a start are passed over", {1, std::nullopt, 2, 3}, at(3), 2},
  };
  for (const auto& each : cases)
    EXPECT_EQ(FlashcardFigurePickerViewController::startingGroup(groups(each.starts), each.location), each.group)
        << each.name;

  Picker fixture;
  fixture.show(groups({1, 2, 3, 4}), at(4));
  EXPECT_EQ(fixture.picker->focussedIndexPath(), IndexPath(0, 2));
  ApplicationRun::advance(1.0);
  EXPECT_EQ(fixture.window->firstResponder(), fixture.picker->collectionView())
      << "the grid has the keyboard a second later";
  EXPECT_FALSE(fixture.picker->selectedIndexPath()) << "focusing a tile chooses nothing";
}

TEST(FlashcardFigurePicker, AddToCardWantsAChoiceAndHandsOverTheLastOneChosen)
{
  Picker fixture;
  fixture.show(groups({1, 2}));
  EXPECT_EQ(fixture.picker->addButton()->title(), "Add to Card");
  EXPECT_EQ(fixture.picker->cancelButton()->title(), "Cancel");
  EXPECT_TRUE(fixture.picker->errorLabel()->isHidden());

  fixture.picker->addButton()->firePressed();
  ApplicationRun::advance(0.5);
  EXPECT_FALSE(fixture.picker->errorLabel()->isHidden());
  EXPECT_EQ(fixture.picker->errorLabel()->stringValue(), "Please select a figure");
  EXPECT_EQ(fixture.picker->errorLabel()->textColor(), paletteHexFF0000());
  EXPECT_EQ(fixture.popups->closes, 0) << "the picker stays open";
  EXPECT_TRUE(fixture.delegate->picked.empty());

  ASSERT_TRUE(fixture.tile(0, 1));
  ASSERT_TRUE(fixture.tile(0, 1)->figureButton()->image()) << "the thumbnail arrived";
  fixture.press(0, 1);
  fixture.press(1, 0);
  EXPECT_TRUE(fixture.tile(0, 1)->checkmarkImageView()->isHidden()) << "only the last choice is checked";
  EXPECT_FALSE(fixture.tile(1, 0)->checkmarkImageView()->isHidden());
  fixture.picker->addButton()->firePressed();
  ApplicationRun::advance(0.5);
  ASSERT_EQ(fixture.delegate->picked.size(), 1u);
  EXPECT_EQ(fixture.delegate->picked.front().figure, fixture.picker->figures()[1].figures[0]);
  EXPECT_EQ(fixture.delegate->picked.front().image, fixture.tile(1, 0)->figureButton()->image());
  EXPECT_EQ(fixture.delegate->picked.front().card, fixture.card);
  EXPECT_EQ(fixture.popups->closes, 1);

  // A new showing starts with nothing chosen.
  fixture.show(groups({1, 2}));
  EXPECT_FALSE(fixture.picker->selectedIndexPath());
  EXPECT_TRUE(fixture.picker->errorLabel()->isHidden());
  fixture.picker->addButton()->firePressed();
  ApplicationRun::advance(0.5);
  EXPECT_EQ(fixture.delegate->picked.size(), 1u) << "an earlier choice is not handed over again";

  fixture.picker->cancelButton()->firePressed();
  ApplicationRun::advance(0.5);
  EXPECT_EQ(fixture.popups->closes, 2);
  EXPECT_EQ(fixture.delegate->picked.size(), 1u) << "Cancel tells the card nothing";
}

TEST(FlashcardFigurePicker, ATileWithoutItsPictureCannotBeChosenAndLeavesTheChoiceChecked)
{
  Picker fixture;
  auto figures = groups({1, 2});
  // The second chapter's pictures never arrive.
  auto bare = groups({1, 2}, false);
  figures[1] = bare[1];
  fixture.show(figures);
  fixture.press(0, 0);
  ASSERT_EQ(fixture.picker->selectedIndexPath(), IndexPath(0, 0));
  ASSERT_FALSE(fixture.tile(1, 0)->figureButton()->image());
  fixture.press(1, 0);
  EXPECT_EQ(fixture.picker->selectedIndexPath(), IndexPath(0, 0));
  EXPECT_FALSE(fixture.tile(0, 0)->checkmarkImageView()->isHidden()) << "the choice stays checked";
  EXPECT_TRUE(fixture.tile(1, 0)->checkmarkImageView()->isHidden());
}

TEST(FlashcardFigurePicker, TheKeysGoPastTheTipAsThePickerOpens)
{
  Picker fixture;
  fixture.show(groups({1, 2}));
  // As the popup's title bar hands the keys on, from the top of the window.
  fixture.window->selectKeyViewFollowingView(nullptr);
  const auto first = fixture.window->firstResponder();
  EXPECT_NE(first, fixture.picker->tipLabel()) << "the tip is text to read, not where the keys go";
  EXPECT_FALSE(fixture.picker->tipLabel()->currentEditor()) << "the tip stays drawn as it was";
  EXPECT_EQ(first, fixture.picker->collectionView()) << "the figures take the keys";
}
