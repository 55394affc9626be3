// The reader preferences' view model: what it holds and its current-tab driver.
#include "core/shared/viewmodels/ReaderPreferencesViewModel.h"

#include "ReaderFixtures.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

TEST(ReaderPreferencesViewModel, HoldsTheReaderWeaklyAndDrivesTheCurrentTabFromItsRelay)
{
  AccountStorage storage;
  ReaderOverMock reader;
  auto preferences = std::make_shared<ReaderPreferencesViewModel>(reader.open(), reader.book, reader.viewer);
  EXPECT_EQ(preferences->readerViewModel.lock(), reader.model);
  EXPECT_EQ(preferences->book, reader.book);
  EXPECT_EQ(preferences->readerProtocol, reader.viewer);
  EXPECT_FALSE(preferences->dismissRelay);

  std::vector<std::optional<ReaderPreferencesTab>> seen;
  preferences->_currentTab.accept(ReaderPreferencesTab::highlighters);
  const auto subscription = preferences->currentTab().sink([&](const auto& tab) { seen.push_back(tab); });
  EXPECT_EQ(&preferences->currentTab(), &preferences->currentTab()) << "one driver, made on first read";
  preferences->_currentTab.accept(ReaderPreferencesTab::askwyn);
  EXPECT_EQ(seen, (std::vector<std::optional<ReaderPreferencesTab>>{ReaderPreferencesTab::highlighters,
                                                                     ReaderPreferencesTab::askwyn}));

  reader.model.reset();
  EXPECT_FALSE(preferences->readerViewModel.lock()) << "the reader is not kept alive";
}

} // namespace
