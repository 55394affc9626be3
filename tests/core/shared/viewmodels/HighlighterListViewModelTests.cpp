#include "core/shared/dependencies/DateClient.h"
#include "core/shared/dependencies/StorageEntityDependency/AnonymousUserStorageEntityClient.h"
#include "core/shared/dependencies/UserServiceClient.h"
#include "core/shared/viewmodels/HighlighterListViewModel.h"
#include "core/shared/viewmodels/MockJQHighlighter.h"
#include "platform/dependencies/WithDependencies.h"
#include "platform/lexivane/books/JQHighlighter.h"
#include "platform/reactive/CurrentValueSubject.h"
#include "platform/reactive/operators/Skip.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <memory>
#include <string>
#include <vector>

namespace {

// A framework highlighter whose activation is only recorded, as the next list is the
// framework's to deliver.
class FakeHighlighter : public JQHighlighter {
public:
  FakeHighlighter(std::string guid, std::string label, bool active = false, bool subscribed = false)
      : JQHighlighter({.guid = std::move(guid), .label = std::move(label), .active = active, .subscribed = subscribed},
                      {})
  {
  }
  void makeActive() override { ++activations; }
  int activations = 0;
};

std::shared_ptr<FakeHighlighter> fake(std::string guid, std::string label, bool active = false, bool subscribed = false)
{
  return std::make_shared<FakeHighlighter>(std::move(guid), std::move(label), active, subscribed);
}

std::vector<std::string> labels(const HighlighterList& list)
{
  std::vector<std::string> result;
  for (const auto& highlighter : list)
    result.push_back(highlighter->getLabel());
  return result;
}

std::vector<std::string> labels(const IdentifiedHighlighters& list) { return labels(list.elements()); }

struct ListFixture {
  CurrentValueSubject<HighlighterList> delivered{HighlighterList{}};
  AnonymousUserStorageEntityClient store = DependencyKey<AnonymousUserStorageEntityClient>::inMemoryValue();
  Date now{1'800'000'000.0};
  int subscriptions = 0;

  std::shared_ptr<HighlighterListViewModel> make()
  {
    return withDependencies(
        [&](DependencyValues& values) {
          UserServiceClient service;
          service.observeHighlighters = [this] {
            ++subscriptions;
            return delivered.eraseToAnyPublisher();
          };
          setUserService(values, service);
          setAnonymousUserStore(values, store);
          setDate(values, {.now = [this] { return now; }});
        },
        [] { return HighlighterListViewModel::make(); });
  }
  std::string record() const { return store.getText(HighlighterListViewModel::recentHighlightersKey); }
  void setRecord(const std::string& text) const { store.setText(text, HighlighterListViewModel::recentHighlightersKey); }
};

TEST(HighlighterListViewModel, OrdersActiveFirstThenRecentUseThenLabelAndChoosesAnActiveOneWhenNoneIs)
{
  ListFixture fixture;
  auto alpha = fake("a", "Alpha");
  auto topic2 = fake("t2", "topic 2");
  auto topic10 = fake("t10", "Topic 10");
  auto shared = fake("s", "Shared", false, true);
  auto zed = fake("z", "Zed");
  fixture.delivered.send({shared, topic10, zed, topic2, alpha});
  auto model = fixture.make();
  EXPECT_EQ(fixture.subscriptions, 1);

  // None active: the first own one in delivered order, not in label order, is made active.
  EXPECT_EQ(topic10->activations, 1);
  EXPECT_EQ(shared->activations, 0);
  EXPECT_EQ(model->activeHighlighter.value(), topic10);
  EXPECT_EQ(labels(model->allHighlighters.value()),
            (std::vector<std::string>{"Topic 10", "Alpha", "Shared", "topic 2", "Zed"}));
  EXPECT_EQ(labels(model->myHighlighters.value()), (std::vector<std::string>{"Topic 10", "Alpha", "topic 2", "Zed"}));
  EXPECT_TRUE(model->myHighlighters.value().contains("t10"));
  EXPECT_FALSE(model->myHighlighters.value().contains("s"));

  // The framework answers: Zed active now. Recent use puts Topic 10 second; the rest by label.
  fixture.now = fixture.now + 60;
  auto zedActive = fake("z", "Zed", true);
  auto topic10Inactive = fake("t10", "Topic 10");
  fixture.delivered.send({zedActive, topic10Inactive, alpha, topic2, shared});
  EXPECT_EQ(topic10Inactive->activations, 0);
  EXPECT_EQ(model->activeHighlighter.value(), zedActive);
  EXPECT_EQ(labels(model->allHighlighters.value()),
            (std::vector<std::string>{"Zed", "Topic 10", "Alpha", "Shared", "topic 2"}));

  // Two flagged active: the first delivered wins, the other is sorted like the rest.
  fixture.now = fixture.now + 60;
  auto alphaActive = fake("a", "Alpha", true);
  fixture.delivered.send({topic2, alphaActive, zedActive, topic10Inactive});
  EXPECT_EQ(model->activeHighlighter.value(), alphaActive);
  EXPECT_EQ(labels(model->allHighlighters.value()), (std::vector<std::string>{"Alpha", "Zed", "Topic 10", "topic 2"}));
}

TEST(HighlighterListViewModel, ListsWithoutAChoiceKeepThePreviousActiveOne)
{
  ListFixture fixture;
  auto own = fake("o", "Own", true);
  fixture.delivered.send({own});
  auto model = fixture.make();
  ASSERT_EQ(model->activeHighlighter.value(), own);

  auto first = fake("s1", "Beta", false, true);
  auto second = fake("s2", "alpha", false, true);
  fixture.delivered.send({first, second});
  EXPECT_EQ(first->activations + second->activations, 0);
  EXPECT_EQ(model->activeHighlighter.value(), own);
  EXPECT_TRUE(model->myHighlighters.value().empty());
  EXPECT_EQ(labels(model->allHighlighters.value()), (std::vector<std::string>{"alpha", "Beta"}));

  const std::string record = fixture.record();
  fixture.delivered.send({});
  EXPECT_EQ(model->activeHighlighter.value(), own);
  EXPECT_TRUE(model->allHighlighters.value().empty());
  EXPECT_TRUE(model->myHighlighters.value().empty());
  EXPECT_EQ(fixture.record(), record) << "saved unchanged; the deleted highlighter's stamp stays";
  EXPECT_TRUE(nlohmann::json::parse(record).contains("o"));
}

TEST(HighlighterListViewModel, TheRecordIsReadBeforeTheFirstListAndKeptAcrossModels)
{
  ListFixture fixture;
  // Stamps from an earlier run; "future" lies after the current time.
  fixture.setRecord(R"({"b": 1700000000.5, "future": 1900000000.25, "gone": 1600000000})");
  auto active = fake("x", "Active", true);
  auto aged = fake("b", "Bravo");
  auto future = fake("future", "Zulu");
  auto never = fake("n", "Alpha");
  fixture.delivered.send({never, aged, active, future});
  auto model = fixture.make(); // the stand-in delivers during the subscription
  EXPECT_EQ(labels(model->allHighlighters.value()), (std::vector<std::string>{"Zulu", "Active", "Bravo", "Alpha"}));

  const auto saved = nlohmann::json::parse(fixture.record());
  ASSERT_TRUE(saved.is_object());
  EXPECT_DOUBLE_EQ(saved.at("b").get<double>(), 1700000000.5);
  EXPECT_DOUBLE_EQ(saved.at("future").get<double>(), 1900000000.25);
  EXPECT_DOUBLE_EQ(saved.at("gone").get<double>(), 1600000000.0);
  EXPECT_DOUBLE_EQ(saved.at("x").get<double>(), fixture.now.timeIntervalSince1970());
  EXPECT_EQ(saved.size(), 4u);

  // A relaunch: a new model over the same storage orders by the saved stamps.
  model.reset();
  fixture.now = fixture.now + 10;
  auto nowActive = fake("n", "Alpha", true);
  fixture.delivered.send({nowActive, fake("x", "Active"), aged, future});
  auto again = fixture.make();
  EXPECT_EQ(labels(again->allHighlighters.value()), (std::vector<std::string>{"Zulu", "Alpha", "Active", "Bravo"}));
}

TEST(HighlighterListViewModel, ADamagedRecordReadsAsEmptyAndIsReplaced)
{
  const char* damaged[] = {"", "not json", "[1, 2]", R"({"a": "yesterday"})", R"({"a": 1, "b": null})", "{\"a\": 1",
                           "\xFF\xFE"};
  for (const char* text : damaged) {
    ListFixture fixture;
    fixture.setRecord(text);
    auto active = fake("x", "Active", true);
    fixture.delivered.send({fake("a", "Zed"), active, fake("b", "Bravo")});
    auto model = fixture.make();
    EXPECT_EQ(model->highlighterUsage().size(), 1u) << text;
    EXPECT_EQ(labels(model->allHighlighters.value()), (std::vector<std::string>{"Active", "Bravo", "Zed"})) << text;
    const auto saved = nlohmann::json::parse(fixture.record(), nullptr, false);
    EXPECT_EQ(saved, nlohmann::json({{"x", fixture.now.timeIntervalSince1970()}})) << text;
  }
}

TEST(HighlighterListViewModel, PublishesActiveThenAllThenOwnAndDropsListsAfterRelease)
{
  ListFixture fixture;
  auto model = fixture.make();
  std::vector<std::string> order;
  Cancellables seen;
  model->activeHighlighter.publisher().dropFirst().sink([&](const auto&) { order.push_back("active"); }).store(seen);
  model->allHighlighters.publisher().dropFirst().sink([&](const auto&) { order.push_back("all"); }).store(seen);
  model->myHighlighters.publisher().dropFirst().sink([&](const auto&) { order.push_back("own"); }).store(seen);
  fixture.delivered.send({fake("a", "A", true)});
  EXPECT_EQ(order, (std::vector<std::string>{"active", "all", "own"}));
  order.clear();
  fixture.delivered.send({fake("s", "S", false, true)});
  EXPECT_EQ(order, (std::vector<std::string>{"all", "own"})) << "no choice, no active publication";

  // One GUID twice: the first is kept among the own ones.
  fixture.delivered.send({fake("d", "First", true), fake("d", "Second")});
  EXPECT_EQ(labels(model->myHighlighters.value()), std::vector<std::string>{"First"});

  const std::string record = fixture.record();
  std::weak_ptr<HighlighterListViewModel> weak = model;
  seen.clear();
  model.reset();
  EXPECT_TRUE(weak.expired());
  auto late = fake("l", "Late");
  fixture.delivered.send({late});
  EXPECT_EQ(late->activations, 0);
  EXPECT_EQ(fixture.record(), record);
}

TEST(MockJQHighlighter, AnswersItselfAndKeepsWhatIsSet)
{
  MockJQHighlighter mock;
  EXPECT_EQ(mock.getGUID(), "12345");
  EXPECT_EQ(mock.getLabel(), "default");
  EXPECT_EQ(mock.getHexColor(), "#928600");
  EXPECT_EQ(mock.getDarkHexColor(), "0x000000");
  EXPECT_FALSE(mock.isShared());
  const std::pair<int, const char*> colors[] = {{0, "#CE3EAE"}, {3, "#2F9AB9"}, {9, "#9A713C"}, {10, ""}, {-1, ""}};
  for (const auto& [value, hex] : colors) {
    mock.setColor(JQHighlighterColorEnum{value});
    EXPECT_EQ(mock.getHexColor(), hex) << value;
  }
  mock.setLabel("Mine");
  mock.setShared(true);
  EXPECT_EQ(mock.getLabel(), "Mine");
  EXPECT_TRUE(mock.isShared());
  EXPECT_EQ(mock.getGUID(), "12345");
}

} // namespace
