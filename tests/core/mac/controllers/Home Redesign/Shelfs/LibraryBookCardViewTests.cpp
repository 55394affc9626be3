// The declarative card of a library book: cover, kinds and options on one row, title
// and edition, its width at every text size, and the book made active on screen.
#include "ui/KitWindow.h"

#include "core/mac/controllers/Home Redesign/Shelfs/BookMenuButton.h"
#include "core/mac/controllers/Home Redesign/Shelfs/LibraryBookCardView.h"
#include "core/shared/dependencies/mocks/MockBook.h"
#include "core/shared/viewmodels/BookViewModel.h"
#include "platform/appkit/app/NSHostingView.h"
#include "platform/appkit/app/ScaledToFillImageView.h"
#include "platform/appkit/controls/NSTextField.h"
#include "platform/appkit/graphics/NSFont.h"
#include "platform/appkit/graphics/NSPlatformSettings.h"
#include "platform/appkit/views/NSStackView.h"
#include "platform/lexivane/books/JQBookMetadata.h"

#include <gtest/gtest.h>

namespace {

template <class View>
std::shared_ptr<View> findView(const std::shared_ptr<NSView>& view)
{
  if (auto found = std::dynamic_pointer_cast<View>(view))
    return found;
  for (const auto& subview : view->subviews())
    if (auto found = findView<View>(subview))
      return found;
  return nullptr;
}

std::vector<std::shared_ptr<NSTextField>> fields(const std::shared_ptr<NSView>& view)
{
  std::vector<std::shared_ptr<NSTextField>> found;
  if (auto field = std::dynamic_pointer_cast<NSTextField>(view))
    found.push_back(field);
  for (const auto& subview : view->subviews())
    for (const auto& field : fields(subview))
      found.push_back(field);
  return found;
}

std::shared_ptr<BookViewModel> cardBook(const std::string& title, int edition)
{
  JQBookMetadata::Fields fields;
  fields.bookIdentifier = "978-1";
  fields.title = title;
  fields.titleNoEdition = title;
  fields.editionNumber = edition;
  fields.kind = "eBook";
  return std::make_shared<BookViewModel>(
      std::make_shared<MockBook>(false, std::make_shared<JQBookMetadata>(std::move(fields))));
}

} // namespace

TEST(LibraryBookCardView, KindsAndOptionsShareARowUnderTheCoverAndTheTitleKeepsToTwoLines)
{
  KitWindow kit({400, 600});
  const auto model = cardBook(std::string(40, 'w') + " " + std::string(40, 'w') + " " + std::string(40, 'w'), 2);
  const auto host = make<NSHostingView>(std::make_shared<LibraryBookCardView>(model, nullptr, nullptr));
  host->setFrame({0, 0, 220, 600});
  EXPECT_FALSE(model->active());
  kit.add(host);
  EXPECT_TRUE(model->active()) << "on screen";
  const auto card = host->hostedView();
  EXPECT_EQ(card->frame().width(), LibraryBookCardView::width);

  const auto cover = findView<ScaledToFillImageView>(card);
  ASSERT_TRUE(cover);
  EXPECT_EQ(cover->frame().size, (NSSize{220, 292}));
  const NSRect coverFrame = card->subviews().front()->frame();
  EXPECT_EQ(coverFrame, (NSRect{0, 0, 220, 292})) << "the cover box first, at the top";
  const auto menu = findView<BookMenuButton>(card);
  const auto kinds = findView<NSStackView>(card);
  ASSERT_TRUE(menu && kinds);
  EXPECT_EQ(menu->frame().maxX(), 220 - LibraryBookCardView::inset) << "at the trailing edge";
  EXPECT_EQ(kinds->frame().minX(), LibraryBookCardView::inset) << "at the leading edge";
  EXPECT_EQ(menu->frame().midY(), kinds->frame().midY()) << "one row";
  EXPECT_GE(menu->frame().minY(), coverFrame.maxY()) << "below the cover";
  EXPECT_EQ(menu->viewModel(), model);
  EXPECT_FALSE(menu->showingPopover());

  const auto texts = fields(card);
  const auto title = std::find_if(texts.begin(), texts.end(), [](const auto& field) {
    return field->stringValue().starts_with("www");
  });
  ASSERT_NE(title, texts.end());
  const CGFloat lineHeight = (*title)->font()->boundingRectForFont().height();
  EXPECT_LT((*title)->frame().height(), 2.5 * lineHeight) << "cut after the second line";
  EXPECT_GT((*title)->frame().height(), 1.5 * lineHeight);
  EXPECT_EQ((*title)->frame().width(), 220 - 2 * LibraryBookCardView::inset);
  EXPECT_TRUE(std::any_of(texts.begin(), texts.end(), [](const auto& field) {
    return field->stringValue() == "2nd Edition";
  }));
}

TEST(LibraryBookCardView, ALargerTextSizeGrowsTheCoverNotTheCard)
{
  NSPlatformSettings::shared().setTextSizeFactor(1.5);
  const auto host = make<NSHostingView>(std::make_shared<LibraryBookCardView>(cardBook("Tides", 0), nullptr, nullptr));
  host->setFrame({0, 0, LibraryBookCardView::width, 800});
  const auto card = host->hostedView();
  EXPECT_EQ(card->frame().width(), LibraryBookCardView::width);
  const auto cover = findView<ScaledToFillImageView>(card);
  EXPECT_EQ(cover->frame().size, (NSSize{330, 438}));
  for (const auto& field : fields(card))
    EXPECT_NE(field->stringValue(), "") << "no edition line without an edition";
  NSPlatformSettings::shared().setTextSizeFactor(1);
}
