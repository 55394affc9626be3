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
      {Format::mla, "Ortiz, Bea, and Carl Nye. Annals of the Harbour, 2nd ed. Porto: Shore Press, 2020, p. xii. E-book.",
       "Ortiz, Bea, and Carl Nye. Annals of the Harbour. Porto: Shore Press, 2020, p. xii. E-book."},
      {Format::apa,
       "Ortiz, B., & Nye, C. (2020). Annals of the Harbour (2nd ed.) [Tovarin Libravo version]. "
       "Retrieved from zpx://book/978-2?cfi=x",
       "Ortiz, B., & Nye, C. (2020). Annals of the Harbour [Tovarin Libravo version]. "
       "Retrieved from zpx://book/978-2?cfi=x"},
      {Format::harvard,
       "Ortiz, B. and Nye, C. (2020) Annals of the Harbour. 2nd ed. Porto: Shore Press. "
       "Available from: zpx://book/978-2?cfi=x",
       "Ortiz, B. and Nye, C. (2020) Annals of the Harbour. Porto: Shore Press. Available from: zpx://book/978-2?cfi=x"},
      {Format::vancouver,
       "Ortiz B, Nye C. Annals of the Harbour [Internet]. 2nd ed. Porto: Shore Press; 2020. "
       "Retrieved from zpx://book/978-2?cfi=x",
       "Ortiz B, Nye C. Annals of the Harbour [Internet]. Porto: Shore Press; 2020. Retrieved from zpx://book/978-2?cfi=x"},
      {Format::none, "zpx://book/978-2?cfi=x", "zpx://book/978-2?cfi=x"},
  };
  for (const auto& test : cases) {
    EXPECT_EQ(BookCitation::compose(withEdition, test.format), test.withEdition);
    EXPECT_EQ(BookCitation::compose(without, test.format), test.without);
  }
}

// Each style names one, two, and three or more authors as its format line says, from
// names written either way round.
TEST(BookCitation, EachStyleNamesItsAuthorsAsItsFormatLineSays)
{
  struct Case {
    std::string author;
    std::string mla, apa, harvard, vancouver;
  } cases[] = {
      {"Marta Lindgren", "Lindgren, Marta.", "Lindgren, M. (2020).", "Lindgren, M. (2020)", "Lindgren M."},
      {"Marta Lindgren; Owen Achebe", "Lindgren, Marta, and Owen Achebe.", "Lindgren, M., & Achebe, O. (2020).",
       "Lindgren, M. and Achebe, O. (2020)", "Lindgren M, Achebe O."},
      {"Lindgren, Marta; Achebe, Owen Kofi; Ana Lima", "Lindgren, Marta, et al.",
       "Lindgren, M., Achebe, O. K., & Lima, A. (2020).", "Lindgren, M. et al. (2020)", "Lindgren M, Achebe OK, Lima A."},
      {"Plato", "Plato.", "Plato. (2020).", "Plato. (2020)", "Plato."},
      {"A One; B Two; C Three; D Four; E Five; F Six; G Seven", "One, A, et al.", "", "One, A. et al. (2020)",
       "One A, Two B, Three C, Four D, Five E, Six F, et al."},
  };
  auto fields = harbour();
  fields.edition = 0;
  for (const auto& test : cases) {
    fields.author = test.author;
    const auto begins = [&](Format format, const std::string& start) {
      const auto text = BookCitation::compose(fields, format);
      EXPECT_TRUE(text.starts_with(start + " ")) << test.author << ": " << text;
    };
    begins(Format::mla, test.mla);
    if (!test.apa.empty())
      begins(Format::apa, test.apa);
    begins(Format::harvard, test.harvard);
    begins(Format::vancouver, test.vancouver);
  }
}

TEST(BookCitation, MissingPiecesLeaveNoStrayPunctuation)
{
  BookCitation::Fields bare;
  bare.title = "Tides?";
  bare.url = "zpx://book/1";
  EXPECT_EQ(BookCitation::compose(bare, Format::mla), "Tides? E-book.");
  EXPECT_EQ(BookCitation::compose(bare, Format::apa), "Tides? [Tovarin Libravo version]. (n.d.). Retrieved from zpx://book/1");
  EXPECT_EQ(BookCitation::compose(bare, Format::harvard), "(n.d.) Tides? Available from: zpx://book/1");
  EXPECT_EQ(BookCitation::compose(bare, Format::vancouver), "Tides? [Internet]. Retrieved from zpx://book/1");
  bare.author = " ; ";
  EXPECT_EQ(BookCitation::compose(bare, Format::mla), "Tides? E-book.") << "no name in the author text";
  auto noted = harbour();
  noted.disclaimer = "Check every citation against the printed book.";
  EXPECT_EQ(BookCitation::compose(noted, Format::mla),
            "Ortiz, Bea, and Carl Nye. Annals of the Harbour, 2nd ed. Porto: Shore Press, 2020, p. xii. E-book.\n"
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
  EXPECT_EQ(harbour->attribution(location, Format::mla), "Ortiz, Bea, and Carl Nye. Annals of the Harbour, 2nd ed. Shore Press, 2020. E-book.")
      << "a book without page labels cites no page";
  EXPECT_EQ(harbour->attribution(location, Format::apa),
            "Ortiz, B., & Nye, C. (2020). Annals of the Harbour (2nd ed.) [Tovarin Libravo version]. "
            "Retrieved from " + address);
  EXPECT_EQ(harbour->attribution(Format::harvard),
            "Ortiz, B. and Nye, C. (2020) Annals of the Harbour. 2nd ed. Shore Press. Available from: zpx://book/978-2");

  const auto tides = bookNamed("978-1");
  EXPECT_EQ(tides->attribution(Format::vancouver),
            "Lima A. The Book of Tides [Internet]. Shore Press; 2020. Retrieved from zpx://book/978-1")
      << "no edition; the metadata is known before the book is on the device";

  fixture.config->attributionDisclaimer = "Cite with care.";
  EXPECT_EQ(tides->attribution(Format::mla), "Lima, Ana. The Book of Tides. Shore Press, 2020. E-book.\nCite with care.");
}

} // namespace
