// Citations of a book in each style, with and without an edition, and of a book of
// the library.
#include "platform/lexivane/content/BookCitation.h"
#include "platform/lexivane/books/JQBook.h"

#include "LibraryFixture.h"

#include <gtest/gtest.h>

namespace {

using Format = JQAttributionFormatEnum;

BookCitation::Fields harbour()
{
  BookCitation::Fields fields;
  fields.author = "Ortiz, Bea; Nye, Carl";
  fields.title = "Annals of the Harbour";
  fields.edition = 2;
  fields.publisher = "Shore Press";
  fields.place = "Porto";
  fields.year = "2020";
  fields.pageLabel = "xii";
  fields.url = "zpx://book/978-2?cfi=x";
  return fields;
}

TEST(BookCitation, EachStyleWithAndWithoutAnEdition)
{
  const auto withEdition = harbour();
  auto without = harbour();
  without.edition = 0;
  struct Case {
    Format format;
    std::string withEdition;
    std::string without;
  } cases[] = {
      {Format::mla, "Ortiz, Bea; Nye, Carl. Annals of the Harbour. 2nd ed., Shore Press, 2020, p. xii.",
       "Ortiz, Bea; Nye, Carl. Annals of the Harbour. Shore Press, 2020, p. xii."},
      {Format::apa,
       "Ortiz, Bea; Nye, Carl (2020). Annals of the Harbour (2nd ed.) [Tovarin Libravo version]. Shore Press. "
       "Retrieved from zpx://book/978-2?cfi=x",
       "Ortiz, Bea; Nye, Carl (2020). Annals of the Harbour [Tovarin Libravo version]. Shore Press. "
       "Retrieved from zpx://book/978-2?cfi=x"},
      {Format::harvard,
       "Ortiz, Bea; Nye, Carl (2020) Annals of the Harbour. 2nd ed. Porto: Shore Press. "
       "Available from: zpx://book/978-2?cfi=x",
       "Ortiz, Bea; Nye, Carl (2020) Annals of the Harbour. Porto: Shore Press. Available from: zpx://book/978-2?cfi=x"},
      {Format::vancouver,
       "Ortiz, Bea; Nye, Carl. Annals of the Harbour. 2nd ed. Porto: Shore Press; 2020. "
       "Retrieved from zpx://book/978-2?cfi=x",
       "Ortiz, Bea; Nye, Carl. Annals of the Harbour. Porto: Shore Press; 2020. Retrieved from zpx://book/978-2?cfi=x"},
      {Format::none, "zpx://book/978-2?cfi=x", "zpx://book/978-2?cfi=x"},
  };
  for (const auto& test : cases) {
    EXPECT_EQ(BookCitation::compose(withEdition, test.format), test.withEdition);
    EXPECT_EQ(BookCitation::compose(without, test.format), test.without);
  }
}

TEST(BookCitation, MissingPiecesLeaveNoStrayPunctuation)
{
  BookCitation::Fields bare;
  bare.title = "Tides?";
  bare.url = "zpx://book/1";
  EXPECT_EQ(BookCitation::compose(bare, Format::mla), "Tides?");
  EXPECT_EQ(BookCitation::compose(bare, Format::apa), "Tides? [Tovarin Libravo version]. (n.d.). Retrieved from zpx://book/1");
  EXPECT_EQ(BookCitation::compose(bare, Format::harvard), "(n.d.) Tides? Available from: zpx://book/1");
  EXPECT_EQ(BookCitation::compose(bare, Format::vancouver), "Tides? Retrieved from zpx://book/1");
  auto noted = harbour();
  noted.disclaimer = "Check every citation against the printed book.";
  EXPECT_EQ(BookCitation::compose(noted, Format::mla),
            "Ortiz, Bea; Nye, Carl. Annals of the Harbour. 2nd ed., Shore Press, 2020, p. xii.\n"
            "Check every citation against the printed book.");
  EXPECT_EQ(BookCitation::compose(noted, Format::none), noted.url) << "the bare address stays an address";
}

TEST(BookCitation, EditionsAndYears)
{
  const std::pair<int, std::string> editions[] = {{0, ""},         {1, "1st ed."},   {2, "2nd ed."},  {3, "3rd ed."},
                                                  {4, "4th ed."},  {11, "11th ed."}, {12, "12th ed."}, {13, "13th ed."},
                                                  {21, "21st ed."}, {102, "102nd ed."}, {-1, ""}};
  for (const auto& [number, text] : editions)
    EXPECT_EQ(BookCitation::editionText(number), text) << number;
  EXPECT_EQ(BookCitation::yearOf("2020-03-04"), "2020");
  EXPECT_EQ(BookCitation::yearOf("1999"), "1999");
  EXPECT_EQ(BookCitation::yearOf("20201"), "");
  EXPECT_EQ(BookCitation::yearOf("May 2020"), "");
  EXPECT_EQ(BookCitation::yearOf(""), "");
}

class BookAttributionTest : public LibraryTest {
protected:
  void SetUp() override
  {
    LibraryTest::SetUp();
    signInAndRefresh();
  }
};

TEST_F(BookAttributionTest, ABookCitesItsMetadataAndItsPageAddress)
{
  const auto harbour = bookNamed("978-2");
  awaitTask(harbour->download(nullptr));
  const auto location = harbour->createLocation("epubcfi(/6/4[ch1]!/4:3)");
  ASSERT_TRUE(location);
  const auto address = harbour->url(location);
  EXPECT_EQ(harbour->attribution(location, Format::none), address);
  EXPECT_EQ(harbour->attribution(location, Format::mla), "Bea Ortiz; Carl Nye. Annals of the Harbour. 2nd ed., Shore Press, 2020.")
      << "a book without page labels cites no page";
  EXPECT_EQ(harbour->attribution(location, Format::apa),
            "Bea Ortiz; Carl Nye (2020). Annals of the Harbour (2nd ed.) [Tovarin Libravo version]. Shore Press. "
            "Retrieved from " + address);
  EXPECT_EQ(harbour->attribution(Format::harvard),
            "Bea Ortiz; Carl Nye (2020) Annals of the Harbour. 2nd ed. Shore Press. Available from: zpx://book/978-2");

  const auto tides = bookNamed("978-1");
  EXPECT_EQ(tides->attribution(Format::vancouver),
            "Ana Lima. The Book of Tides. Shore Press; 2020. Retrieved from zpx://book/978-1")
      << "no edition; the metadata is known before the book is on the device";

  fixture.config->attributionDisclaimer = "Cite with care.";
  EXPECT_EQ(tides->attribution(Format::mla), "Ana Lima. The Book of Tides. Shore Press, 2020.\nCite with care.");
}

} // namespace
