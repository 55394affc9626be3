// The declarative recent activity row and its cards: which cards and link a list shows,
// a new list alone drawing the row again, and the card's button following the download.
#include "../HomeSections.h"

#include "core/mac/controllers/Home Redesign/Home/RecentActivity/RecentActivityBookCardView.h"
#include "core/mac/controllers/Home Redesign/Home/RecentActivity/RecentActivityView.h"
#include "core/mac/controllers/Home Redesign/Shelfs/BookMenuButton.h"
#include "core/mac/ui/declarative/BorderedButton.h"
#include "core/mac/ui/declarative/TextButton.h"
#include "core/shared/viewmodels/BookViewModel.h"
#include "core/shared/viewmodels/DownloadState.h"
#include "platform/appkit/app/NSHostingView.h"
#include "platform/appkit/app/PlainButton.h"
#include "platform/appkit/controls/NSTextField.h"
#include "platform/appkit/testing/TestEvents.h"
#include "platform/lexivane/books/JQBookMetadata.h"
#include "support/BookViewModelOf.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using namespace HomeSections;

LibraryCoordinator::BookList activityBooks(int count)
{
  LibraryCoordinator::BookList list;
  for (int i = 0; i < count; ++i)
    list.push_back(bookViewModelOf("b" + std::to_string(i)));
  return list;
}

struct Hosted {
  explicit Hosted(std::shared_ptr<DeclarativeView> root, NSSize size = {1000, 300})
  {
    hosting = make<NSHostingView>(std::move(root));
    hosting->setFrame({{0, 0}, size});
    host.kit.add(hosting);
    settle();
  }
  template <class View>
  std::vector<std::shared_ptr<View>> all() const
  {
    return viewsOf<View>(hosting);
  }
  std::vector<std::string> texts() const
  {
    std::vector<std::string> strings;
    for (const auto& field : all<NSTextField>())
      strings.push_back(field->stringValue());
    return strings;
  }

  Host host;
  std::shared_ptr<NSHostingView> hosting;
};

TEST(RecentActivityView, TheListDecidesTheCardsAndTheLinkAndANewListAloneRedrawsTheRow)
{
  Hosted row(nullptr);
  row.hosting->setRootView(std::make_shared<RecentActivityView>(row.host.model, row.host.library));
  struct Case {
    int count;
    std::size_t cards;
    bool link;
  } cases[] = {{1, 1, false}, {2, 2, false}, {3, 2, true}, {0, 0, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.count);
    row.host.library->unfilteredBooklist.onNext(activityBooks(c.count));
    settle();
    EXPECT_EQ(row.all<BookMenuButton>().size(), c.cards) << "one card a book, two at most";
    EXPECT_EQ(row.all<TextButton>().size(), c.link ? 1u : 0u);
  }
  row.host.library->unfilteredBooklist.onNext(activityBooks(3));
  settle();
  const auto link = row.all<TextButton>().at(0);
  EXPECT_EQ(link->title(), "View All Books");
  const auto button = link->button();
  TestEvents::click(*button, {button->bounds().midX(), button->bounds().midY()});
  settle();
  EXPECT_EQ(row.host.model->selectedTab.value(), Tab::myLibrary);
}

TEST(RecentActivityBookCardView, TheButtonFollowsTheDownloadAndActsOnTheBook)
{
  JQBookMetadata::Fields fields;
  fields.bookIdentifier = "b1";
  fields.title = fields.titleNoEdition = "Tides";
  const auto book = std::make_shared<BookViewModel>(
      std::make_shared<MockBook>(false, std::make_shared<JQBookMetadata>(std::move(fields))));
  Hosted host(nullptr, {600, 200});
  host.hosting->setRootView(std::make_shared<RecentActivityBookCardView>(book, host.host.model, host.host.library));
  settle();
  const std::pair<std::optional<DownloadState>, const char*> cases[] = {
      {std::nullopt, "Download Book"},
      {DownloadState::bookInCloud(), "Download Book"},
      {DownloadState::downloading(0.1f), "Cancel Download"},
      {DownloadState::bookOnDevice(), "Continue Reading"},
  };
  for (const auto& [state, title] : cases) {
    book->downloadState() = state;
    settle();
    EXPECT_EQ(host.all<BorderedButton>().at(0)->title(), title);
  }
  int opens = 0;
  book->onOpenBookRequest = [&](const std::shared_ptr<BookViewModel>&) { ++opens; };
  TestEvents::click(*host.all<BorderedButton>().at(0)->button(), {20, 20});
  settle();
  EXPECT_EQ(opens, 1) << "on the device, the button asks for the book to open";
  const auto texts = host.texts();
  EXPECT_NE(std::find(texts.begin(), texts.end(), "Tides"), texts.end());
}

} // namespace
