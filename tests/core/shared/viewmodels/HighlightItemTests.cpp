#include "core/shared/viewmodels/HighlightItem.h"

#include "platform/appkit/graphics/NSColor.h"
#include "platform/lexivane/books/JQHighlightCollection.h"
#include "platform/reactive/operators/Skip.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

namespace {

// A collection of one highlight with this note and these colours; changes through it
// go nowhere, as it has no store.
std::shared_ptr<JQHighlightCollection> collectionWith(std::optional<std::string> note, std::string hex = "#f4ed75",
                                                      std::string darkHex = "#837900", std::int32_t id = 7)
{
  JQHighlightCollection::Record record;
  record.id = id;
  record.start = JQBookLocation("978-1", 0, "chapter", 10);
  record.end = JQBookLocation("978-1", 0, "chapter", 20);
  record.text = "the tide";
  record.note = std::move(note);
  record.hexColor = std::move(hex);
  record.darkHexColor = std::move(darkHex);
  record.subscribed = true;
  record.publishedBy = "Sam Lee";
  return std::make_shared<JQHighlightCollection>("978-1", std::vector{record}, std::weak_ptr<AnnotationStore>());
}

TEST(HighlightItem, HasANoteWhenMoreThanSpacesAndTabsRemainOfTheEditedOrStoredNote)
{
  struct Case {
    std::optional<std::string> stored;
    std::optional<std::string> edited;
    bool hasNote;
  };
  const Case cases[] = {
      {std::nullopt, std::nullopt, false},
      {"", std::nullopt, false},
      {" \t \u00A0\u3000", std::nullopt, false},
      {"\n\n", std::nullopt, true},
      {"  x ", std::nullopt, true},
      {"stored", "", false},
      {"stored", " \t", false},
      {std::nullopt, "edited", true},
      {"", "\n", true},
  };
  for (const auto& c : cases) {
    HighlightItem item(JQHighlightToken(7), nullptr, collectionWith(c.stored));
    if (c.edited)
      item.modifiedNoteText = *c.edited;
    EXPECT_EQ(item.hasNote(), c.hasNote) << c.stored.value_or("(none)") << " / " << c.edited.value_or("(none)");
    EXPECT_EQ(item.noteText(), c.stored.value_or("")) << "the stored note, whatever was edited";
  }
}

TEST(HighlightItem, ReadsEveryValueFromItsCollectionAndIsIdentifiedByItsIdAlone)
{
  const auto collection = collectionWith("a note");
  HighlightItem item(JQHighlightToken(7), nullptr, collection);
  EXPECT_EQ(item.id, 7);
  EXPECT_EQ(item.selectionText(), "the tide");
  EXPECT_EQ(item.location(), JQBookLocation("978-1", 0, "chapter", 10));
  EXPECT_TRUE(item.isSubscribed());
  EXPECT_EQ(item.publishedBy(), "Sam Lee");
  EXPECT_EQ(item.highlighter(), nullptr);
  const auto light = item.color()->cgColor();
  EXPECT_NEAR(light.red, 0xf4 / 255.0, 1e-3);
  EXPECT_NEAR(light.blue, 0x75 / 255.0, 1e-3);
  EXPECT_NEAR(item.darkColor()->cgColor().green, 0x79 / 255.0, 1e-3);

  // A token the collection lacks reads as empty; unreadable colours are clear.
  HighlightItem unknown(JQHighlightToken(8), nullptr, collectionWith(std::nullopt, "", "zz"));
  EXPECT_EQ(unknown.selectionText(), "");
  EXPECT_EQ(unknown.location(), std::nullopt);
  EXPECT_EQ(unknown.color()->alphaComponent(), 0.0);
  HighlightItem malformed(JQHighlightToken(7), nullptr, collectionWith(std::nullopt, "", "zz"));
  EXPECT_EQ(malformed.color()->alphaComponent(), 0.0);
  EXPECT_EQ(malformed.darkColor()->alphaComponent(), 0.0);

  // Equal by id, whatever book or collection; tables match rows the same way.
  const HighlightItem other(JQHighlightToken(7), nullptr, collectionWith("another", "#000000", "#000000", 7));
  EXPECT_TRUE(item == other);
  EXPECT_FALSE(item == unknown);
  EXPECT_EQ(item.matches(other), std::optional<bool>(true));
  EXPECT_EQ(item.matches(unknown), std::optional<bool>(false));
  struct NotAHighlight : RowIdentity {
    std::optional<bool> matches(const RowIdentity&) const override { return std::nullopt; }
  } row;
  EXPECT_EQ(item.matches(row), std::nullopt);
}

// A note the collection keeps is announced, then published; one it cannot keep (here a
// collection whose store has gone) is taken back, so that nothing shows an unsaved note.
TEST(HighlightItem, SettingTheNoteAnnouncesTheChangeThenPublishesItOrTakesItBack)
{
  struct Case {
    const char* what;
    std::shared_ptr<JQHighlightCollection> collection;
    bool kept;
    std::vector<std::string> heard;
  };
  const Case cases[] = {
      {"an item of its own", nullptr, true, {"will change", "new"}},
      {"a collection that cannot keep it", collectionWith(std::nullopt), false,
       {"will change", "new", "will change", "(none)"}},
  };
  for (const auto& test : cases) {
    HighlightItem item(JQHighlightToken(7), nullptr, test.collection);
    std::vector<std::string> heard;
    Cancellables subscriptions;
    item.objectWillChange().sink([&] { heard.push_back("will change"); }).store(subscriptions);
    item.modifiedNoteText.publisher().dropFirst()
        .sink([&](const std::optional<std::string>& note) { heard.push_back(note.value_or("(none)")); })
        .store(subscriptions);
    EXPECT_EQ(item.setNoteText("new"), test.kept) << test.what;
    EXPECT_EQ(heard, test.heard) << test.what;
    EXPECT_EQ(item.modifiedNoteText.value(), test.kept ? std::optional<std::string>("new") : std::nullopt) << test.what;
    EXPECT_EQ(item.hasNote(), test.kept) << test.what;
  }
}

} // namespace
