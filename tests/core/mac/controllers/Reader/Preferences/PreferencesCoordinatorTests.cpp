// The reader preferences coordinator's setting operations over a mock viewer: the page
// colour it publishes, continuous scrolling and facing pages, zoom and fit.
#include "core/mac/coordinators/Reader/PreferencesCoordinator.h"
#include "core/mac/util/BookState.h"
#include "core/mac/util/UserState.h"
#include "core/shared/dependencies/StorageEntityDependency/AnonymousUserStorageEntityClient.h"
#include "core/shared/viewmodels/ReaderFixtures.h"
#include "platform/appkit/app/NSApplication.h"
#include "platform/appkit/graphics/NSAppearance.h"
#include "platform/dependencies/DependencyScope.h"
#include "platform/reactive/AnyCancellable.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace {

using testing::Return;

struct Coordinator {
  explicit Coordinator(bool isEPUB = true, bool withBookState = true)
  {
    model = reader.open();
    if (withBookState)
      bookState = std::make_shared<BookState>("978-1");
    preferences =
        std::make_shared<PreferencesCoordinator>(nullptr, nullptr, model, bookState, nullptr, nullptr, "978-1", isEPUB);
    watch = preferences->preferedContentMode.sink([this](JQBookContentModeEnum mode) { modes.push_back(int(mode)); });
  }

  DependencyValues deviceStore()
  {
    auto values = DependencyValues::current();
    auto client = DependencyKey<AnonymousUserStorageEntityClient>::inMemoryValue();
    client.getOrCreateChild = [this](const std::string& name) { return storage.account->getOrCreateChild(name); };
    values.set(client);
    return values;
  }

  AccountStorage storage;
  DependencyScope deviceScope{deviceStore()};
  ReaderOverMock reader;
  std::shared_ptr<ReaderViewModel> model;
  std::shared_ptr<BookState> bookState;
  std::shared_ptr<PreferencesCoordinator> preferences;
  std::vector<int> modes;
  AnyCancellable watch;
};

struct Appearance {
  explicit Appearance(bool dark)
  {
    NSApp->setAppearance(NSAppearance::named(dark ? NSAppearance::Name::darkAqua : NSAppearance::Name::aqua));
  }
  ~Appearance() { NSApp->setAppearance(nullptr); }
};

TEST(PreferencesCoordinator, ThePageColourPublishedByKindOfBookFollowChoiceAndAppearance)
{
  {
    Coordinator pdf(false);
    Appearance dark(true);
    pdf.preferences->applyContentMode(JQBookContentModeEnum::sepia);
    EXPECT_EQ(pdf.modes, std::vector<int>{0}) << "a PDF is always day";
  }
  {
    Coordinator epub;
    {
      Appearance dark(true);
      epub.preferences->applyContentMode(JQBookContentModeEnum::sepia);
    }
    {
      Appearance light(false);
      epub.preferences->applyContentMode(JQBookContentModeEnum::sepia);
    }
    epub.bookState->setBool(false, "followDisplayForBackgroundColor");
    epub.preferences->applyContentMode(JQBookContentModeEnum::sepia);
    EXPECT_EQ(epub.modes, (std::vector<int>{1, 0, 2}));
  }
  {
    Coordinator noState(true, false);
    Appearance dark(true);
    noState.preferences->applyContentMode(JQBookContentModeEnum::cyan);
    EXPECT_EQ(noState.modes, std::vector<int>{1}) << "without book state the appearance decides";
    EXPECT_EQ(noState.preferences->currentContentMode(), JQBookContentModeEnum::day) << "no viewer, no controls";
  }
}

TEST(PreferencesCoordinator, ContinuousScrollingTurnsFacingPagesOffFirstAndIsStored)
{
  Coordinator app;
  app.preferences->start();
  // The coordinator's own turn of facing pages is the one stored with the book.
  const auto facing = app.storage.child("FacingPagesEntity");
  const std::string facingKey = std::string(ReaderViewModel::bookFacingPagesKey) + "978-1";
  app.reader.state.facing = true;
  ASSERT_EQ(app.preferences->isFacingPagesOn(), true);
  app.preferences->setContinuousScroll(false);
  EXPECT_FALSE(facing->hasAttribute(facingKey)) << "turning it off leaves facing pages to the reader";
  app.reader.state.facing = true;
  app.preferences->setContinuousScroll(true);
  EXPECT_FALSE(app.reader.state.facing);
  EXPECT_TRUE(facing->hasAttribute(facingKey));
  EXPECT_FALSE(facing->getBool(facingKey));
  EXPECT_TRUE(app.reader.state.continuous);
  EXPECT_TRUE(app.preferences->isContinuousScrollOn());
  app.preferences->toggleContinuousScroll();
  EXPECT_FALSE(app.preferences->isContinuousScrollOn());
  EXPECT_TRUE(app.preferences->bookCanScrollContinuously());

  app.reader.state.canFacing = false;
  EXPECT_EQ(app.preferences->isFacingPagesOn(), std::nullopt);
  app.preferences->toggleFacingPages();
  EXPECT_FALSE(app.reader.state.facing) << "a viewer that cannot set them is left alone";
}

TEST(PreferencesCoordinator, TogglingAFitKeepsTheScaleAndStoresItWhileOtherwiseItFits)
{
  Coordinator app;
  auto& viewer = *app.reader.viewer;
  bool fitWidth = true;
  double scale = 1.25;
  ON_CALL(viewer, canFitToWidth()).WillByDefault(Return(true));
  ON_CALL(viewer, canFitToHeight()).WillByDefault(Return(false));
  ON_CALL(viewer, canScale()).WillByDefault(Return(true));
  ON_CALL(viewer, isFitToWidth()).WillByDefault(testing::Invoke([&] { return fitWidth; }));
  ON_CALL(viewer, scale()).WillByDefault(testing::Invoke([&] { return scale; }));
  ON_CALL(viewer, setScale).WillByDefault(testing::Invoke([&](double value) {
    scale = value;
    fitWidth = false;
  }));
  ON_CALL(viewer, fitToWidth()).WillByDefault(testing::Invoke([&] { fitWidth = true; }));
  EXPECT_EQ(app.preferences->fitToWidthState(), true);
  EXPECT_EQ(app.preferences->fitToHeightState(), std::nullopt);

  app.preferences->toggleFitToWidth();
  EXPECT_EQ(scale, 1.25);
  EXPECT_FALSE(fitWidth);
  EXPECT_EQ(app.bookState->getBookScale(), 1.25);
  EXPECT_NE(app.bookState->getFitWidth(), true);
  EXPECT_NE(app.bookState->getFitHeight(), true);

  app.preferences->toggleFitToWidth();
  EXPECT_TRUE(fitWidth);
  EXPECT_EQ(app.bookState->getFitWidth(), true);
  app.preferences->toggleFitToHeight();
  EXPECT_TRUE(fitWidth) << "a viewer that cannot fit the height is left alone";

  ON_CALL(viewer, canScale()).WillByDefault(Return(false));
  app.preferences->setZoomScale(3.0);
  EXPECT_EQ(scale, 1.25);
}

TEST(PreferencesCoordinator, StartWithoutAReaderViewModelPublishesOffAndBindsNothing)
{
  AccountStorage storage;
  auto preferences =
      std::make_shared<PreferencesCoordinator>(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, "978-1", true);
  preferences->start();
  EXPECT_FALSE(preferences->isContinuousScrollOn());
  EXPECT_FALSE(preferences->bookCanScrollContinuously());
  EXPECT_EQ(preferences->isFacingPagesOn(), std::nullopt);
  preferences->toggleFacingPages();
  preferences->toggleContinuousScroll();
  preferences->changeTextSize(9);
  preferences->showReaderPreferences(ReaderPreferencesTab::display);
  EXPECT_EQ(preferences->currentPopup(), nullptr) << "no highlighters, no popup";
}

} // namespace
