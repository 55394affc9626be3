// The reader's display settings: read per book from the account's storage, applied to
// the viewer and its publisher controls, stored again at every change, reset.
#include "ReaderFixtures.h"

#include "platform/reactive/BehaviorRelay.h"
#include "platform/reactive/PublishRelay.h"

#include <gtest/gtest.h>

namespace {

using Values = JQBookContentControls::Values;

struct Applied {
  std::int32_t font;
  double lineHeight;
  double pageMargin;
  std::int32_t mode;
  bool paginated;
  bool operator==(const Applied&) const = default;
};

Applied appliedOf(const Values& values)
{
  return {values.font, values.lineHeight, values.pageMargin, values.mode, values.paginated};
}

} // namespace

TEST(ReaderDisplaySettings, StoredLineHeightsAndMarginsCountOnlyAtTheirThreeValues)
{
  const struct {
    const char* entity;
    const char* key;
    double stored;
    std::optional<double> read;
  } cases[] = {
      {"ContentLineHeightEntity", "BookContentLineHeight", 1.5, 1.5},
      {"ContentLineHeightEntity", "BookContentLineHeight", 1.2, std::nullopt},
      {"ContentMarginEntity", "BookContentMargin", 2.5, 2.5},
      {"ContentMarginEntity", "BookContentMargin", 3.0, std::nullopt},
  };
  for (const auto& each : cases) {
    AccountStorage storage;
    storage.child(each.entity)->setFloat(each.stored, std::string(each.key) + "978-1");
    ReaderOverMock reader;
    const auto model = reader.open();
    const auto read = std::string(each.entity) == "ContentMarginEntity" ? model->storedMargin() : model->storedLineHeight();
    EXPECT_EQ(read, each.read) << each.entity << " " << each.stored;
  }
}

TEST(ReaderDisplaySettings, OneStoredSettingIsAppliedWithDefaultsForTheRest)
{
  AccountStorage storage;
  storage.child("ContentMarginEntity")->setFloat(2.5, "BookContentMargin978-1");
  ReaderOverMock reader;
  reader.state.makeControls(false, Values{.font = 3, .mode = 2, .lineHeight = 2.0});
  const auto model = reader.open();
  EXPECT_TRUE(model->hasCustomContentSettings());
  ASSERT_EQ(reader.state.applied.size(), 1u);
  EXPECT_EQ(appliedOf(reader.state.applied[0]), (Applied{0, 1.0, 2.5, 0, false}));
}

TEST(ReaderDisplaySettings, EnabledPublisherControlsStandInForWhatIsNotStored)
{
  AccountStorage storage;
  storage.child("ContentModeEntity")->setInt(1, "BookContentMode978-1");
  ReaderOverMock reader;
  reader.state.makeControls(true, Values{.font = 3, .mode = 2, .paginated = true, .lineHeight = 2.0, .pageMargin = 5.0});
  const auto model = reader.open();
  EXPECT_TRUE(model->showPublisherContentControls);
  ASSERT_FALSE(reader.state.applied.empty());
  EXPECT_EQ(appliedOf(reader.state.applied[0]), (Applied{3, 2.0, 5.0, 1, true}));
  // A paginated layout without scrolling within the page, two columns where they fit.
  const auto& last = reader.state.controls->values();
  EXPECT_EQ(last.verticalMarginTop, 0);
  EXPECT_TRUE(last.disablePaginatedScroll);
  EXPECT_EQ(last.paginationColumnsMode, 2);
}

TEST(ReaderDisplaySettings, ABookThatIsNotReflowableHasNoStoredLayout)
{
  AccountStorage storage;
  storage.child("ContentPaginatedEntity")->setBool(true, "BookContentPaginated978-1");
  ReaderOverMock reader;
  reader.state.reflowable = false;
  EXPECT_EQ(reader.open()->storedPaginated(), std::nullopt);
}

TEST(ReaderDisplaySettings, TextSizesChangeTheViewerOnceEachAndAreStoredForTheBook)
{
  AccountStorage storage;
  auto& analytics = RecordingAnalyticsLogger::installed();
  ReaderOverMock reader;
  const auto model = reader.open();
  PublishRelay<std::int32_t> sizes;
  model->bindTextSize(sizes.asDriver());
  for (const std::int32_t size : {6, 6, 3})
    sizes.accept(size);
  EXPECT_EQ(reader.state.textSize, 3);
  EXPECT_EQ(analytics.events, (std::vector<std::string>{"font_increase zpid=978-1", "font_decrease zpid=978-1"}));
  EXPECT_EQ(model->storedTextSize(), 3);

  // The menu's and the preferences' size is stored where the next opening reads it.
  model->setTextSize(9);
  ReaderOverMock reopened;
  reopened.open();
  EXPECT_EQ(reopened.state.textSize, 9);
}

TEST(ReaderDisplaySettings, TheFontOfAMenuRowIsAppliedAndStoredAsOneCode)
{
  AccountStorage storage;
  ReaderOverMock reader;
  reader.state.makeControls(false);
  const auto model = reader.open();
  int changes = 0;
  const auto counting = model->_contentControlsChanged.subscribe([&] { ++changes; });
  PublishRelay<std::int64_t> rows;
  model->bindFont(rows.asDriver());
  const int before = changes;

  rows.accept(4);
  rows.accept(4);
  EXPECT_EQ(reader.state.controls->getFont(), 4);
  EXPECT_EQ(model->storedFont(), 4);
  EXPECT_EQ(changes - before, 2);

  // Rows beyond the menu change nothing.
  rows.accept(7);
  rows.accept(-1);
  EXPECT_EQ(reader.state.controls->getFont(), 4);
  EXPECT_EQ(changes - before, 2);
  counting.dispose();
}

TEST(ReaderDisplaySettings, ContentChangesNeedTheViewersControls)
{
  AccountStorage storage;
  ReaderOverMock reader;
  const auto model = reader.open();
  BehaviorRelay<bool> paginated(false);
  model->bindPaginated(paginated.asDriver());
  paginated.accept(true);
  PublishRelay<float> margins;
  model->bindMargin(margins.asDriver());
  margins.accept(5.0F);
  EXPECT_FALSE(storage.child("ContentPaginatedEntity")->hasAttribute("BookContentPaginated978-1"));
  EXPECT_FALSE(storage.child("ContentMarginEntity")->hasAttribute("BookContentMargin978-1"));
}

TEST(ReaderDisplaySettings, WithoutAccountStorageChangesApplyToTheViewerOnly)
{
  AccountStorage storage;
  ReaderOverMock reader;
  reader.state.makeControls(false);
  const auto model = reader.open();
  storage.signedIn = false;
  PublishRelay<std::int32_t> modes;
  model->bindContentMode(modes.asDriver());
  modes.accept(2);
  model->setTextSize(8);
  model->setFacingPages(true);
  EXPECT_EQ(reader.state.controls->getMode(), 2);
  EXPECT_EQ(reader.state.textSize, 8);
  EXPECT_TRUE(reader.state.facing);
  storage.signedIn = true;
  EXPECT_EQ(model->storedContentMode(), std::nullopt);
  EXPECT_EQ(model->storedTextSize(), -1);
  EXPECT_FALSE(storage.child("FacingPagesEntity")->getBool("BookFacingPages978-1"));
}

TEST(ReaderDisplaySettings, ContinuousScrollingIgnoresTheCurrentValueAndTurnsFacingPagesOff)
{
  AccountStorage storage;
  auto& analytics = RecordingAnalyticsLogger::installed();
  ReaderOverMock reader;
  reader.state.facing = true;
  const auto model = reader.open();
  BehaviorRelay<bool> continuous(false);
  model->bindContinuousScrolling(continuous.asDriver());
  EXPECT_TRUE(analytics.events.empty());

  continuous.accept(true);
  EXPECT_FALSE(reader.state.facing);
  EXPECT_TRUE(reader.state.continuous);
  EXPECT_TRUE(model->_isContinuousScrollingOn.value());
  EXPECT_TRUE(model->storedContinuousScrolling());
  EXPECT_EQ(analytics.events, std::vector<std::string>{"cscroll_on content=pdf zpid=978-1"});
}

TEST(ReaderDisplaySettings, ResetRemovesOnlyThisBooksPublisherSettings)
{
  AccountStorage storage;
  const auto store = [&](const std::string& id) {
    storage.child("ContentFontNameEntity")->setInt(2, "BookContentFont" + id);
    storage.child("ContentModeEntity")->setInt(1, "BookContentMode" + id);
    storage.child("ContentPaginatedEntity")->setBool(true, "BookContentPaginated" + id);
    storage.child("ContentLineHeightEntity")->setFloat(1.5, "BookContentLineHeight" + id);
    storage.child("ContentMarginEntity")->setFloat(2.5, "BookContentMargin" + id);
    storage.child("ContentTextSizeEntity")->setInt(9, "BookContentTextSize" + id);
    storage.child("FastHighlightingEntity")->setBool(true, "BookFastHighlighting" + id);
    storage.child("ContinuousScrollingEntity")->setBool(true, "BookContinuousScrolling" + id);
    storage.child("FacingPagesEntity")->setBool(true, "BookFacingPages" + id);
  };
  store("978-1");
  store("978-2");
  auto& analytics = RecordingAnalyticsLogger::installed();
  ReaderOverMock reader;
  reader.state.makeControls(false);
  const auto model = reader.open();
  PublishRelay<void> reset;
  model->bindResetToDefault(reset.asDriver());
  reset.accept();

  EXPECT_EQ(reader.state.textSize, 4);
  EXPECT_EQ(analytics.events, std::vector<std::string>{"CC_Reset zpid=978-1"});
  const std::pair<const char*, const char*> removed[] = {
      {"ContentFontNameEntity", "BookContentFont"},     {"ContentModeEntity", "BookContentMode"},
      {"ContentPaginatedEntity", "BookContentPaginated"}, {"ContentLineHeightEntity", "BookContentLineHeight"},
      {"ContentMarginEntity", "BookContentMargin"},     {"ContentTextSizeEntity", "BookContentTextSize"}};
  for (const auto& [entity, key] : removed) {
    EXPECT_FALSE(storage.child(entity)->hasAttribute(std::string(key) + "978-1")) << entity;
    EXPECT_TRUE(storage.child(entity)->hasAttribute(std::string(key) + "978-2")) << entity;
  }
  EXPECT_TRUE(model->storedFastHighlighting());
  EXPECT_TRUE(model->storedContinuousScrolling());
  EXPECT_TRUE(storage.child("FacingPagesEntity")->getBool("BookFacingPages978-1"));
}
