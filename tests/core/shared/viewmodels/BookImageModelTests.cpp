#include "core/shared/viewmodels/BookImageModel.h"

#include "DemoLibrary.h"
#include "platform/lexivane/base/JQImage.h"
#include "platform/lexivane/base/LexivaneError.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

class BookImageModelTest : public testing::Test {
protected:
  BookImageModelTest() : book(demo.book("9780000000019")) { awaitTask(book->download(nullptr)); }

  DemoLibrary demo{LEXISHELF_RESOURCES_DIR "/demo-service"};
  std::shared_ptr<Book> book;
};

TEST_F(BookImageModelTest, LoadsTheBooksPictureInFullAndAsAThumbnailOnEveryRequest)
{
  BookImageModel model(book, "OEBPS/images/species-count.png");
  const auto direct = awaitTask(book->getImage("OEBPS/images/species-count.png"));
  ASSERT_TRUE(direct);

  const auto full = awaitTask(model.loadImage());
  ASSERT_TRUE(full);
  EXPECT_EQ(full->getPNGData(), direct->getPNGData());
  const auto again = awaitTask(model.loadImage());
  ASSERT_TRUE(again);
  EXPECT_NE(again, full) << "nothing is kept between requests";

  const auto small = awaitTask(model.loadThumbnail());
  ASSERT_TRUE(small);
  const auto thumbnail = awaitTask(book->getThumbnail("OEBPS/images/species-count.png"));
  EXPECT_EQ(small->getPNGData(), thumbnail->getPNGData());
}

TEST_F(BookImageModelTest, ThePathNamesWhichPictureComes)
{
  const auto shore = awaitTask(BookImageModel(book, "OEBPS/images/shore-zones.svg").loadImage());
  const auto tides = awaitTask(BookImageModel(book, "OEBPS/images/tide-heights.png").loadImage());
  ASSERT_TRUE(shore && tides);
  EXPECT_TRUE(shore->isSvg());
  EXPECT_FALSE(tides->isSvg());
}

TEST_F(BookImageModelTest, TheBooksFailuresReachTheCallerUnchanged)
{
  for (const std::string path : {"OEBPS/images/missing.png", "../outside.png", ""}) {
    BookImageModel model(book, path);
    EXPECT_THROW(awaitTask(model.loadImage()), LexivaneError) << path;
    EXPECT_THROW(awaitTask(model.loadThumbnail()), LexivaneError) << path;
  }
  book->deleteFromDevice();
  EXPECT_THROW(awaitTask(BookImageModel(book, "OEBPS/images/tide-heights.png").loadImage()), LexivaneError)
      << "a book no longer on the device";
}

} // namespace
