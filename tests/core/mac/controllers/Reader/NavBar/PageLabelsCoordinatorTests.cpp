#include "LabelledBook.h"

#include "core/mac/controllers/Reader/Book/TOCTestBooks.h"
#include "core/mac/coordinators/Reader/PageLabelsCoordinator.h"
#include "platform/foundation/MainScheduler.h"

#include <gtest/gtest.h>

namespace {

using PageLabels = PageLabelsCoordinator::PageLabels;

// "label@offset", or "label@-" for an entry without a place.
std::vector<std::string> shown(const PageLabels& labels)
{
  std::vector<std::string> out;
  for (const auto& [label, location] : labels)
    out.push_back(label + "@" + (location ? std::to_string(location->offset()) : "-"));
  return out;
}

struct Labels {
  explicit Labels(std::vector<BookNavigation::Page> pages, bool containsPageLabels = true)
      : book(std::make_shared<LabelledBook>(std::move(pages), containsPageLabels)), model(labelledBookModel(book)),
        coordinator(std::make_shared<PageLabelsCoordinator>(model))
  {
    subscription = coordinator->pageLabels.sink([this](const PageLabels& labels) { sent.push_back(shown(labels)); });
  }
  std::vector<std::string> last() const { return sent.back(); }

  std::shared_ptr<LabelledBook> book;
  std::shared_ptr<BookViewModel> model;
  std::shared_ptr<PageLabelsCoordinator> coordinator;
  std::vector<std::vector<std::string>> sent;
  AnyCancellable subscription;
};

// The book's own pages at 0, 100, 200, 300; its contents label chapters at 100 ("ch-1",
// replacing "2") and 250 ("ch-2", a place the page list lacks).
std::vector<BookNavigation::Page> fourPages()
{
  return {{"1", place(0)}, {"2", place(100)}, {"3", place(200)}, {"4", place(300)}};
}
std::shared_ptr<TableOfContentsItemViewModel> labelledContents()
{
  return tocRoot({{"Chapter 1", 100, {}, "ch-1"}, {"Chapter 2", 250, {}, "ch-2"}});
}

} // namespace

TEST(PageLabelsCoordinator, BothSourcesGiveOneMergedListByLocationWhicheverArrivesFirst)
{
  const std::vector<std::string> merged = {"1@0", "ch-1@100", "3@200", "ch-2@250", "4@300"};
  for (const bool contentsFirst : {false, true}) {
    SCOPED_TRACE(contentsFirst ? "contents first" : "load first");
    Labels labels(fourPages());
    labels.book->loadDelay = 1.0;
    labels.coordinator->start();
    if (contentsFirst) {
      labels.coordinator->updatePageLabels(labelledContents());
      EXPECT_EQ(labels.last(), (std::vector<std::string>{"ch-1@100", "ch-2@250"}));
      VirtualScheduler::current().advance(1.0);
      settleToc();
    } else {
      VirtualScheduler::current().advance(1.0);
      settleToc();
      EXPECT_EQ(labels.last(), (std::vector<std::string>{"1@0", "2@100", "3@200", "4@300"}));
      labels.coordinator->updatePageLabels(labelledContents());
    }
    EXPECT_EQ(labels.last(), merged);
  }
}

TEST(PageLabelsCoordinator, AFailedOrEmptyLoadLeavesTheContentsList)
{
  for (const auto answer : {LabelledBook::Answer::failure, LabelledBook::Answer::noCollection,
                            LabelledBook::Answer::pages}) {
    Labels labels({}); // the page list, when there is one, has no tokens
    labels.book->kind = answer;
    labels.book->loadDelay = 1.0;
    labels.coordinator->start();
    labels.coordinator->updatePageLabels(labelledContents());
    VirtualScheduler::current().advance(1.0);
    settleToc();
    EXPECT_EQ(labels.last(), (std::vector<std::string>{"ch-1@100", "ch-2@250"}));
  }
}

TEST(PageLabelsCoordinator, WithoutPageLabelsTheContentsAreNeverReadAndTheLoadedListIsSentAsItCame)
{
  Labels labels({{"b", place(200)}, {"a", place(100)}}, false);
  labels.coordinator->start();
  settleToc();
  labels.coordinator->updatePageLabels(labelledContents());
  EXPECT_EQ(labels.sent, (std::vector<std::vector<std::string>>{{}, {"b@200", "a@100"}, {"b@200", "a@100"}}));
}

TEST(PageLabelsCoordinator, ContentsWithoutLabelsSendTheLoadedListUnsorted)
{
  Labels labels({{"x", place(300)}, {"", place(100)}});
  labels.coordinator->start();
  settleToc();
  labels.coordinator->updatePageLabels(tocRoot({{"Front", 10}}));
  EXPECT_EQ(labels.last(), (std::vector<std::string>{"x@300", "@100"}));
}

TEST(PageLabelsCoordinator, AGoneBookSendsNothing)
{
  Labels labels(fourPages());
  labels.coordinator->start();
  labels.model.reset();
  settleToc();
  labels.coordinator->updatePageLabels(labelledContents());
  EXPECT_EQ(labels.sent.size(), 1u);
}

TEST(PageLabelsCoordinator, MergeKeepsTheFirstEntryOfEachPlaceAndOneWithoutAPlace)
{
  const PageLabelsCoordinator::LabelEntries collected = {
      {"toc-a", place(10), place(10).getCFI()}, {"toc-a2", place(10), place(10).getCFI()}, {"toc-none", {}, {}}};
  const PageLabels loaded = {{"p1", place(10)}, {"p2", {}}, {"p3", place(20)}, {"p4", {}}};
  std::vector<std::string> labels;
  for (const auto& entry : PageLabelsCoordinator::mergePageLabels(collected, loaded))
    labels.push_back(entry.label);
  EXPECT_EQ(labels, (std::vector<std::string>{"toc-a", "toc-none", "p3"}));
}

TEST(PageLabelsCoordinator, SortMovesAnEntryOnlyAheadOfLaterPlacesAndNeverPastOneWithoutAPlace)
{
  struct Case {
    const char* name;
    std::vector<std::pair<std::string, std::optional<std::int64_t>>> entries;
    std::vector<std::string> expected;
  };
  const std::vector<Case> cases = {
      {"in order", {{"a", 1}, {"b", 2}}, {"a@1", "b@2"}},
      {"reversed", {{"c", 3}, {"b", 2}, {"a", 1}}, {"a@1", "b@2", "c@3"}},
      {"equal places keep their order", {{"x", 5}, {"y", 5}, {"w", 1}}, {"w@1", "x@5", "y@5"}},
      {"no place stays, and nothing passes it", {{"b", 2}, {"none", std::nullopt}, {"a", 1}}, {"b@2", "none@-", "a@1"}},
      {"no place first", {{"none", std::nullopt}, {"b", 2}, {"a", 1}}, {"none@-", "a@1", "b@2"}},
      {"empty", {}, {}},
  };
  for (const auto& c : cases) {
    PageLabelsCoordinator::LabelEntries entries;
    for (const auto& [label, offset] : c.entries)
      entries.push_back({label, offset ? std::optional(place(*offset)) : std::nullopt,
                         offset ? std::optional(place(*offset).getCFI()) : std::nullopt});
    EXPECT_EQ(shown(PageLabelsCoordinator::sortedByLocation(entries)), c.expected) << c.name;
  }
}
