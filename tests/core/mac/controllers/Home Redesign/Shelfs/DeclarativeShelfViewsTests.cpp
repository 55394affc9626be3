#include "ui/KitWindow.h"

#include "core/mac/controllers/Home Redesign/Shelfs/NullLibraryView.h"
#include "core/mac/controllers/Home Redesign/Shelfs/ResourceKindView.h"
#include "core/mac/ui/declarative/PrimaryButtonStyle.h"
#include "core/shared/dependencies/mocks/MockBook.h"
#include "core/shared/viewmodels/BookViewModel.h"
#include "platform/appkit/app/NSHostingView.h"
#include "platform/appkit/app/PlainButton.h"
#include "platform/appkit/app/ShapeView.h"
#include "platform/appkit/controls/NSTextField.h"
#include "platform/appkit/testing/TestEvents.h"
#include "platform/appkit/views/NSStackView.h"
#include "platform/lexivane/books/JQBookMetadata.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

// Every view of a kind below the view, depth first.
template <class View>
void collectViews(const std::shared_ptr<NSView>& view, std::vector<std::shared_ptr<View>>& found)
{
  if (auto match = std::dynamic_pointer_cast<View>(view))
    found.push_back(match);
  for (const auto& child : view->subviews())
    collectViews(child, found);
}

template <class View>
std::vector<std::shared_ptr<View>> allViews(const std::shared_ptr<NSView>& view)
{
  std::vector<std::shared_ptr<View>> found;
  collectViews(view, found);
  return found;
}

std::vector<std::string> shownTexts(const std::shared_ptr<NSView>& view)
{
  std::vector<std::string> strings;
  for (const auto& field : allViews<NSTextField>(view))
    strings.push_back(field->stringValue());
  return strings;
}

std::shared_ptr<BookViewModel> bookOfKind(const std::string& kind)
{
  JQBookMetadata::Fields fields;
  fields.bookIdentifier = "b1";
  fields.kind = kind;
  return std::make_shared<BookViewModel>(
      std::make_shared<MockBook>(false, std::make_shared<JQBookMetadata>(std::move(fields))));
}

} // namespace

TEST(ResourceKindView, AnEBookShowsOneOutlinedCapsuleAndAnOnlineResourceNone)
{
  for (const std::string kind : {"eBook", "Online Resource"}) {
    SCOPED_TRACE(kind);
    auto host = make<NSHostingView>(std::make_shared<ResourceKindView>(bookOfKind(kind)));
    const auto row = std::dynamic_pointer_cast<NSStackView>(host->hostedView());
    ASSERT_TRUE(row);
    const bool eBook = kind == "eBook";
    EXPECT_EQ(row->arrangedSubviews().size(), eBook ? 1u : 0u);
    if (!eBook)
      continue;
    const auto chip = row->arrangedSubviews().front();
    EXPECT_EQ(chip->frame().height(), ResourceKindView::frameHeight);
    const auto shapes = allViews<ShapeView>(chip);
    ASSERT_EQ(shapes.size(), 1u);
    EXPECT_EQ(shapes[0]->kind(), ShapeView::Kind::capsule);
    EXPECT_EQ(shapes[0]->lineWidth(), 1);
    EXPECT_EQ(shownTexts(chip), std::vector<std::string>{"eBook"});
  }
}

TEST(NullLibraryView, MyLibraryHasTheHintAndTwoButtonsFavoritesOneAndItsName)
{
  struct Case {
    std::optional<std::string> groupName;
    const char* header;
    bool hint;
    std::size_t buttons;
  };
  const Case cases[] = {{std::nullopt, "My Library", true, 2}, {"Favorites", "Favorites", false, 1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.header);
    PassthroughSubject<void> top;
    PassthroughSubject<void> bottom;
    int tops = 0;
    int bottoms = 0;
    auto countTop = top.sink([&] { ++tops; });
    auto countBottom = bottom.sink([&] { ++bottoms; });
    KitWindow kit({900, 1100});
    auto host = make<NSHostingView>(std::make_shared<NullLibraryView>(top, bottom, c.groupName));
    host->setFrame({0, 0, 900, 1100});
    kit.add(host);
    kit.window->contentView()->layoutSubtreeIfNeeded();
    const auto shown = shownTexts(host->hostedView());
    ASSERT_FALSE(shown.empty());
    EXPECT_EQ(shown.front(), c.header);
    const bool hasHint = std::find_if(shown.begin(), shown.end(), [](const std::string& text) {
                           return text.find("e-mail address") != std::string::npos;
                         }) != shown.end();
    EXPECT_EQ(hasHint, c.hint);
    const auto buttons = allViews<PlainButton>(host->hostedView());
    ASSERT_EQ(buttons.size(), c.buttons);
    for (const auto& button : buttons) {
      TestEvents::resetClickCounter();
      TestEvents::click(*button, {button->bounds().width() / 2, button->bounds().height() / 2});
    }
    EXPECT_EQ(tops, 1);
    EXPECT_EQ(bottoms, c.buttons == 2 ? 1 : 0);
  }
}
