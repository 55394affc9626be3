// Tables of contents and page lists: the demo books, EPUB 3 navigation documents and
// EPUB 2 NCX files written here, and damaged ones.
#include "platform/lexivane/books/JQBook.h"
#include "platform/lexivane/books/JQPageLabelCollection.h"
#include "platform/lexivane/books/JQTableOfContentsCollection.h"
#include "platform/lexivane/base/LexivaneError.h"
#include "platform/lexivane/content/BookText.h"
#include "platform/lexivane/content/ChapterBuilder.h"
#include "platform/lexivane/content/Navigation.h"
#include "platform/lexivane/demo/DemoService.h"

#include "LibraryFixture.h"

#include <gtest/gtest.h>

namespace {

std::string page(const std::string& body)
{
  return R"(<?xml version="1.0" encoding="UTF-8"?><html xmlns="http://www.w3.org/1999/xhtml" )"
         R"(xmlns:epub="http://www.idpf.org/2007/ops"><head><title>t</title></head><body>)" +
         body + "</body></html>";
}

// Three spine items under OEBPS/text/, with anchors.
BookText smallBook()
{
  BookText book;
  book.bookId = "b";
  const std::vector<std::pair<std::string, std::string>> chapters = {
      {"front", page(R"(<section epub:type="titlepage"><h1>Tides</h1><p id="pg-i">i</p></section>)")},
      {"ch1", page(R"(<h1 id="top">One</h1><p>Intro.</p><h2 id="s1">First part</h2><p id="pg-1">Body one.</p>)"
                   R"(<h2 id="s2" epub:type="appendix">Second part</h2><p>More.</p>)")},
      {"gloss", page(R"(<section epub:type="glossary"><h1>Words</h1><p id="pg-2">Ebb.</p></section>)")},
  };
  for (std::size_t i = 0; i < chapters.size(); ++i)
    book.chapters.push_back(std::make_shared<const ChapterText>(ChapterBuilder::build(
        chapters[i].second, static_cast<std::int32_t>(i), chapters[i].first, "OEBPS/text/" + chapters[i].first + ".xhtml")));
  return book;
}

const std::string navDocument = page(R"(
<nav epub:type="toc"><h1>Contents</h1><ol>
  <li><a href="text/front.xhtml">Title&nbsp;Page</a></li>
  <li><a epub:type="part" href="text/ch1.xhtml">  Part
      One </a>
    <ol>
      <li><a href="text/ch1.xhtml#s1">First part</a></li>
      <li><a href="text/ch1.xhtml#s2">Second part</a></li>
    </ol>
  </li>
  <li><a href="text/gloss.xhtml">Glossary</a></li>
</ol></nav>
<nav epub:type="page-list"><ol>
  <li><a href="text/front.xhtml#pg-i">i</a></li>
  <li><a href="text/ch1.xhtml#pg-1">1</a></li>
  <li><a href="text/gloss.xhtml#pg-2">2</a></li>
</ol></nav>
<nav epub:type="landmarks"><ol><li><a epub:type="cover" href="text/front.xhtml">Cover</a></li></ol></nav>)");

const std::string ncxDocument = R"(<?xml version="1.0"?>
<ncx xmlns="http://www.daisy.org/z3986/2005/ncx/" version="2005-1"><navMap>
  <navPoint id="a" playOrder="1"><navLabel><text>Title Page</text></navLabel><content src="text/front.xhtml"/></navPoint>
  <navPoint id="b" playOrder="2" class="part"><navLabel><text>Part One</text></navLabel><content src="text/ch1.xhtml"/>
    <navPoint id="c" playOrder="3"><navLabel><text>First part</text></navLabel><content src="text/ch1.xhtml#s1"/></navPoint>
    <navPoint id="d" playOrder="4"><navLabel><text>Second part</text></navLabel><content src="text/ch1.xhtml#s2"/></navPoint>
  </navPoint>
  <navPoint id="e" playOrder="5"><navLabel><text>Glossary</text></navLabel><content src="text/gloss.xhtml"/></navPoint>
</navMap><pageList>
  <pageTarget id="p1" type="front" value="1"><navLabel><text>i</text></navLabel><content src="text/front.xhtml#pg-i"/></pageTarget>
  <pageTarget id="p2" type="normal" value="1"><navLabel><text>1</text></navLabel><content src="text/ch1.xhtml#pg-1"/></pageTarget>
  <pageTarget id="p3" type="normal" value="2"><navLabel><text>2</text></navLabel><content src="text/gloss.xhtml#pg-2"/></pageTarget>
</pageList></ncx>)";

// The tree as one line per entry: depth, title, kind, location.
std::vector<std::string> outline(const BookNavigation& navigation)
{
  std::vector<std::string> lines;
  for (const auto& entry : navigation.entries)
    lines.push_back(std::to_string(entry.depth) + " " + entry.title + " k" + std::to_string(entry.kind) + " " +
                    (entry.location ? entry.location->getCFI() : "none") + " p" + std::to_string(entry.parent));
  for (const auto& page : navigation.pages)
    lines.push_back("page " + page.label + " " + (page.location ? page.location->getCFI() : "none"));
  return lines;
}

TEST(Navigation, TheNavigationDocumentAndTheNcxGiveTheSameTree)
{
  const auto book = smallBook();
  const auto fromNav = NavigationReader::read("OEBPS/nav.xhtml", navDocument, "", "", book);
  const auto fromNcx = NavigationReader::read("", "", "OEBPS/toc.ncx", ncxDocument, book);
  const auto* ch1 = book.chapter(1);
  const std::vector<std::string> expected = {
      "1 Title Page k1 epubcfi(/6/2[front]!/4:0) p0",
      "1 Part One k4 epubcfi(/6/4[ch1]!/4:0) p0",
      "2 First part k3 epubcfi(/6/4[ch1]!/4:" + std::to_string(*ch1->anchor("s1")) + ") p2",
      "2 Second part k2 epubcfi(/6/4[ch1]!/4:" + std::to_string(*ch1->anchor("s2")) + ") p2",
      "1 Glossary k2 epubcfi(/6/6[gloss]!/4:0) p0",
      "page i epubcfi(/6/2[front]!/4:" + std::to_string(*book.chapter(0)->anchor("pg-i")) + ")",
      "page 1 epubcfi(/6/4[ch1]!/4:" + std::to_string(*ch1->anchor("pg-1")) + ")",
      "page 2 epubcfi(/6/6[gloss]!/4:" + std::to_string(*book.chapter(2)->anchor("pg-2")) + ")",
  };
  EXPECT_EQ(outline(fromNav), expected);
  EXPECT_EQ(outline(fromNcx), expected);
  EXPECT_EQ(fromNav.topLevel, (std::vector<std::int32_t>{1, 2, 5}));
  EXPECT_EQ(fromNcx.entries[1].children, (std::vector<std::int32_t>{3, 4}));
  // Both: the navigation document wins, the NCX fills only what it lacks.
  const auto both = NavigationReader::read("OEBPS/nav.xhtml", navDocument, "OEBPS/toc.ncx", ncxDocument, book);
  EXPECT_EQ(outline(both), expected);
}

TEST(Navigation, PageLabelsAndChapterTitlesAreTheLastAtOrBeforeALocation)
{
  const auto book = smallBook();
  const auto navigation = NavigationReader::read("OEBPS/nav.xhtml", navDocument, "", "", book);
  const auto s1 = *book.chapter(1)->anchor("s1");
  const auto pg1 = *book.chapter(1)->anchor("pg-1");
  struct Case {
    std::int32_t spine;
    std::int64_t offset;
    std::string page;
    std::string chapter;
  } cases[] = {
      {0, 0, "", "Title Page"},            // before the first page's anchor
      {0, 1000, "i", "Title Page"},        // clamped to the chapter's end
      {1, 0, "i", "Part One"},
      {1, s1, "i", "First part"},          // an entry at exactly the location counts
      {1, pg1, "1", "First part"},
      {2, 0, "1", "Glossary"},
  };
  for (const auto& test : cases) {
    const auto location = book.location(test.spine, test.offset);
    EXPECT_EQ(navigation.pageLabelAt(*location), test.page) << test.spine << ":" << test.offset;
    EXPECT_EQ(navigation.chapterTitleAt(*location), test.chapter) << test.spine << ":" << test.offset;
  }
}

// A page list out of book order, with two pages at one place and one without a place:
// the indexed lookup answers as the plain walk over the list does.
TEST(Navigation, IndexedPageLookupAgreesWithTheWalkOverAnUnorderedList)
{
  const auto book = smallBook();
  const auto at = [&](std::int32_t spine, std::int64_t offset) { return book.location(spine, offset); };
  BookNavigation navigation;
  navigation.pages = {{"c", at(1, 40)}, {"a", at(0, 10)}, {"none", std::nullopt},
                      {"b1", at(1, 0)}, {"b2", at(1, 0)},  {"d", at(2, 5)}};
  std::vector<std::optional<JQBookLocation>> places = {at(0, 0),  at(0, 10), at(0, 11), at(1, 0),
                                                       at(1, 39), at(1, 40), at(2, 4),  at(2, 500)};
  std::vector<std::string> walked;
  for (const auto& place : places)
    walked.push_back(navigation.pageLabelAt(*place));
  EXPECT_EQ(walked, (std::vector<std::string>{"", "a", "a", "b2", "b2", "c", "c", "d"}));
  navigation.indexPages();
  ASSERT_EQ(navigation.pageOrder.size(), 5u);
  for (std::size_t i = 0; i < places.size(); ++i)
    EXPECT_EQ(navigation.pageLabelAt(*places[i]), walked[i]) << i;
}

TEST(Navigation, DamagedNavigationIsReadAsFarAsItGoesAndUnresolvableTargetsHaveNoLocation)
{
  const auto book = smallBook();
  const std::string damaged = R"(<html><body><nav epub:type="toc"><ol>
    <li><a href="text/ch1.xhtml#s1">Broken &amp; &bogus; &#x41;</a>
    <li><a href="text/not-in-spine.xhtml">Missing file</a>
    <li><a href="text/ch1.xhtml#no-such-anchor">Missing anchor</a>
    <li><a href="../../../etc/passwd">Outside</a>
    <li><a href="https://example.org/x.xhtml">Elsewhere</a>
    <li><span>Heading only</span><ol><li><a href="text/gloss.xhtml">Unknown <blink>element</blink></a></ol>
    <li><a href="text/gloss.xhtml">Unclosed)";
  const auto navigation = NavigationReader::read("OEBPS/nav.xhtml", damaged, "", "", book);
  ASSERT_EQ(navigation.entries.size(), 8u);
  EXPECT_EQ(navigation.entries[0].title, "Broken & &bogus; A");
  EXPECT_TRUE(navigation.entries[0].location);
  for (std::size_t i : {1u, 2u, 3u, 4u, 5u})
    EXPECT_FALSE(navigation.entries[i].location) << navigation.entries[i].title;
  EXPECT_EQ(navigation.entries[5].title, "Heading only");
  EXPECT_EQ(navigation.entries[6].title, "Unknown element");
  EXPECT_EQ(navigation.entries[6].depth, 2);
  EXPECT_EQ(navigation.entries[7].title, "Unclosed");
  EXPECT_TRUE(navigation.entries[7].location);
  // A declared entity is never read, let alone fetched: it stays as written. Scripts
  // and comments are no part of a title.
  const std::string declaring = R"(<?xml version="1.0"?><!DOCTYPE html [<!ENTITY secret SYSTEM "file:///etc/passwd">
    <!ENTITY name "Expanded">]><html><body><nav epub:type="toc"><ol>
    <li><a href="text/ch1.xhtml">&secret; &name;<script>alert(1)</script><!-- hidden --> &lt;seen&gt;</a></li>
    </ol></nav></body></html>)";
  const auto declared = NavigationReader::read("OEBPS/nav.xhtml", declaring, "", "", book);
  ASSERT_EQ(declared.entries.size(), 1u);
  EXPECT_EQ(declared.entries[0].title, "&secret; &name; <seen>");
  // Garbage gives nothing, not a failure.
  for (const std::string garbage : {"", "<<<>>>", "<nav epub:type=\"toc\"><ol><li><a href=", "\xFF\xFE\x00<"})
    EXPECT_NO_THROW(NavigationReader::read("OEBPS/nav.xhtml", garbage, "OEBPS/toc.ncx", garbage, book));
}

TEST(Navigation, EntryKindsComeFromEpubTypes)
{
  struct Case {
    const char* type;
    std::int32_t kind;
  } cases[] = {{"", 3},           {"chapter", 3},       {"bodymatter chapter", 3}, {"cover", 1},
               {"titlepage", 1},  {"frontmatter preface", 1}, {"index", 2},      {"glossary", 2},
               {"bibliography", 2}, {"part", 4},        {"volume", 4},            {"toc", 1}};
  for (const auto& test : cases)
    EXPECT_EQ(NavigationReader::kindOf(test.type), test.kind) << test.type;
}

TEST(Navigation, TheDemoBooksTablesOfContentsResolve)
{
  const auto service = DemoService::load(DemoService::shippedDirectory());
  for (const auto& entry : service.books()) {
    if (entry.isPdf())
      continue;
    const auto book = BookTextReader::read(service.bookFile(entry), entry.id, nullptr);
    const auto& navigation = *book->navigation;
    EXPECT_TRUE(navigation.hasTableOfContents) << entry.id;
    for (const auto& item : navigation.entries) {
      EXPECT_TRUE(item.location) << entry.id << " " << item.title;
      EXPECT_FALSE(item.title.empty()) << entry.id;
    }
    for (const auto& pageEntry : navigation.pages)
      EXPECT_TRUE(pageEntry.location) << entry.id << " page " << pageEntry.label;
  }
  const auto tides = BookTextReader::read(service.bookFile(*service.book("9780000000019")), "9780000000019", nullptr);
  const JQTableOfContentsCollection contents(tides->navigation, nullptr);
  std::vector<std::string> top;
  for (const auto& token : contents.tokens(0))
    top.push_back(*contents.getTitle(token) + " " + std::to_string(contents.getKind(token)));
  EXPECT_EQ(top, (std::vector<std::string>{"Title Page 1", "Part One: Reading the Shore 4", "Part Two: The Residents 4",
                                           "Part Three: Leaving It as You Found It 4", "Glossary 2"}));
  const auto chapter1 = contents.getChildren(contents.tokens(0)[1])[0];
  EXPECT_EQ(contents.getTitle(chapter1), "Chapter 1: The Rhythm of the Tide");
  EXPECT_EQ(contents.getDepth(chapter1), 2);
  EXPECT_TRUE(contents.hasChildren(chapter1));
  EXPECT_EQ(contents.getPageLabel(chapter1), "2");
  EXPECT_EQ(contents.tokensForLevel(2).size(), 10u);
  EXPECT_EQ(contents.tokens(1).size(), contents.tokensForLevel(100).size());
  EXPECT_EQ(contents.getChildren(JQTableOfContentsToken(0)), contents.tokens(0));
  EXPECT_EQ(contents.getDepth(JQTableOfContentsToken(0)), 0);
  EXPECT_FALSE(contents.getTitle(JQTableOfContentsToken(999)));
  EXPECT_FALSE(contents.getBookLocation(JQTableOfContentsToken(999)));
  const JQPageLabelCollection pages(tides->navigation);
  EXPECT_EQ(pages.count(), 10);
  EXPECT_EQ(pages.getPageLabel(pages.tokens()[2]), "2");
  EXPECT_EQ(pages.getChapterTitle(pages.tokens()[2]), "Chapter 1: The Rhythm of the Tide");
  EXPECT_EQ(pages.getPageLabel(JQPageLabelToken(0)), "");
}

class BookNavigationTest : public LibraryTest {};

TEST_F(BookNavigationTest, TheBookAnswersItsContentsPagesAndTitlesOnceOnTheDevice)
{
  signInAndRefresh();
  const auto book = bookNamed("978-1");
  EXPECT_THROW(awaitTask(book->loadTableOfContents()), LexivaneError);
  awaitTask(book->download(nullptr));
  const auto contents = awaitTask(book->loadTableOfContents());
  ASSERT_TRUE(contents);
  ASSERT_EQ(contents->tokens(1).size(), 1u);
  const auto start = contents->getBookLocation(contents->tokens(1)[0]);
  ASSERT_TRUE(start);
  EXPECT_EQ(book->chapterTitle(start), "Chapter 1");
  EXPECT_EQ(book->chapterTitle(book->createLocation("epubcfi(/6/2[cover]!/4:0)")), "");
  EXPECT_EQ(book->chapterTitle(std::nullopt), "");
  // The written book's page list points at anchors its chapter lacks: pages without
  // locations, so no label at any place.
  const auto pages = awaitTask(book->getPageLabels());
  ASSERT_TRUE(pages);
  EXPECT_EQ(pages->count(), 3);
  EXPECT_FALSE(pages->getBookLocation(pages->tokens()[0]));
  EXPECT_EQ(book->pageLabel(start), "");
  const auto other = bookNamed("978-2");
  awaitTask(other->download(nullptr));
  EXPECT_FALSE(awaitTask(other->getPageLabels())) << "none without a page list";
}

} // namespace
