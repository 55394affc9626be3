#include "platform/lexivane/content/ChapterBuilder.h"
#include "platform/lexivane/content/TextCoding.h"
#include "platform/lexivane/content/detail/ReadingWork.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace {

ChapterText build(const std::string& body, const std::string& path = "OEBPS/text/ch1.xhtml")
{
  return ChapterBuilder::build(R"(<?xml version="1.0" encoding="UTF-8"?><html xmlns="http://www.w3.org/1999/xhtml" )"
                               R"(xmlns:epub="http://www.idpf.org/2007/ops"><head><title>Head title</title>)"
                               R"(<style>p { color: red }</style></head><body>)" +
                                   body + "</body></html>",
                               3, "ch1", path);
}

// The plain text with its separators spelled out, to read the expectations at a glance.
std::string shown(const ChapterText& chapter)
{
  std::string out;
  for (const auto c : TextCoding::utf8(chapter.text)) {
    out += c;
  }
  std::string readable;
  for (std::size_t i = 0; i < out.size(); ++i) {
    if (out[i] == '\n')
      readable += "|";
    else if (out.compare(i, 3, "\xE2\x80\xA8") == 0)
      readable += "/", i += 2;
    else if (out.compare(i, 3, "\xEF\xBF\xBC") == 0)
      readable += "#", i += 2;
    else if (out[i] == '\t')
      readable += ">";
    else
      readable += out[i];
  }
  return readable;
}

// Each block's text with its styled runs marked: [style href:text].
std::string styled(const ChapterText& chapter)
{
  std::string out;
  for (const auto& block : chapter.blocks) {
    out += "|";
    auto at = block.start;
    for (const auto& run : block.runs) {
      out += chapter.textBetween(at, run.start);
      out += "[" + std::to_string(run.style) + (run.href().empty() ? "" : " " + run.href()) + ":" +
             chapter.textBetween(run.start, run.start + run.length) + "]";
      at = run.start + run.length;
    }
    out += chapter.textBetween(at, block.start + block.length);
  }
  return out;
}

} // namespace

TEST(ChapterBuilder, PlainTextOfBlocksInlinesAndPictures)
{
  struct Case {
    const char* body;
    const char* text;
  } cases[] = {
      {"<p>  One\n  two   three </p>", "One two three"},
      {"<h1>Title</h1><p>First</p><p>Second</p>", "Title|First|Second"},
      {"<p>A <em>stressed</em> <b>word</b>.</p>", "A stressed word."},
      {"<p>Line one<br/>  line two</p>", "Line one/line two"},
      {"<p>See <img src='../images/a.png' alt='A'/> here</p>", "See # here"},
      {"<div>Loose text<p>para</p>tail</div>", "Loose text|para|tail"},
      {"<ul><li>one</li><li>two<ul><li>deep</li></ul></li></ul>", "one|two|deep"},
      {"<table><tr><th>k</th><td> v </td></tr><tr><td>x</td><td>y</td></tr></table>", "|k>v|x>y|"},
      {"<p>a</p><table><tr><td><p>one</p><p>two</p></td><td>three</td></tr></table><p>b</p>", "a|one/two>three|b"},
      {"<table><tr><td>a</td></tr></table><table><tr><td>b</td></tr></table><p>z</p>", "|a||b|z"},
      {"<table><tr><td>out<table><tr><td>in1</td><td>in2</td></tr></table></td><td>z</td></tr></table>",
       "|out/in1/in2>z|"},
      {"<table><tr><td></td><td>x</td></tr></table>", "|>x|"},
      {"<pre>\n  code\n  more</pre>", "  code/  more"},
      {"<p>a &amp; b &lt;c&gt; &eacute;&nbsp;&#233;&#x41;</p>", "a & b <c> é\xC2\xA0\xC3\xA9" "A"},
      {"<p>AT&T &unknown; &amp no</p>", "AT&T &unknown; &amp no"},
      {"<p><![CDATA[x < y]]></p>", "x < y"},
      {"<p>kept</p><script>var a = '<p>not text</p>';</script><p>after</p>", "kept|after"},
      {"<p>unclosed<p>next<div>block</div>", "unclosed|next|block"},
      {"<p>stray</span></em> end</p>", "stray end"},
      {"<p>Unknown <frob x=1>element</frob> kept</p>", "Unknown element kept"},
      {"<p>Math <math alttext='x squared'><mi>x</mi></math>!</p>", "Math x squared!"},
      {"<p>Pic <svg width='10' height='10'><title>Dot</title><text>hidden</text></svg> end</p>", "Pic # end"},
      {"<!-- a comment --><p>after comment</p>", "after comment"},
      {"", ""},
  };
  for (const auto& test : cases)
    EXPECT_EQ(shown(build(test.body)), test.text) << test.body;
}

TEST(ChapterBuilder, BlocksRecordTheirKindRangeAndRuns)
{
  const auto chapter = build("<h2>Head</h2><ol start='3'><li>three</li><li>four</li></ol>"
                             "<p>plain <i>it</i> <a href='ch2.xhtml#x'>link</a></p>");
  ASSERT_EQ(chapter.blocks.size(), 4u);
  EXPECT_EQ(chapter.blocks[0].kind, ChapterText::BlockKind::heading);
  EXPECT_EQ(chapter.blocks[0].headingLevel, 2);
  EXPECT_EQ(chapter.blocks[1].kind, ChapterText::BlockKind::listItem);
  EXPECT_TRUE(chapter.blocks[1].orderedList);
  EXPECT_EQ(chapter.blocks[1].listNumber, 3);
  EXPECT_EQ(chapter.blocks[2].listNumber, 4);
  const auto& paragraph = chapter.blocks[3];
  EXPECT_EQ(paragraph.start, 16);
  EXPECT_EQ(paragraph.length, 13);
  ASSERT_EQ(paragraph.runs.size(), 2u);
  EXPECT_EQ(chapter.textBetween(paragraph.runs[0].start, paragraph.runs[0].start + paragraph.runs[0].length), "it");
  EXPECT_EQ(paragraph.runs[0].style, ChapterText::italic);
  EXPECT_EQ(paragraph.runs[1].style, ChapterText::link);
  EXPECT_EQ(paragraph.runs[1].href(), "ch2.xhtml#x");
  // Every block lies inside the text and the separators lie between them.
  for (std::size_t i = 1; i < chapter.blocks.size(); ++i)
    EXPECT_EQ(chapter.blocks[i].start, chapter.blocks[i - 1].start + chapter.blocks[i - 1].length + 1);
}

// A row keeps its cells whatever they hold: where each starts, the columns it spans and
// whether it is a heading.
TEST(ChapterBuilder, TableRowsKnowTheirCells)
{
  const auto chapter = build("<table><tr><th colspan='2'>Tides</th></tr><tr><td><p>High</p><p>water</p></td>"
                             "<td>06:10</td></tr></table><table><tr><td>Other</td></tr></table>");
  std::vector<std::string> rows;
  for (const auto& block : chapter.blocks) {
    std::string row = std::to_string(block.table) + ":";
    for (const auto& cell : block.cells)
      row += " " + chapter.textBetween(cell.start, cell.start + 1) + "/" + std::to_string(cell.columns) +
             (cell.header ? "h" : "");
    rows.push_back(row);
  }
  EXPECT_EQ(rows, (std::vector<std::string>{"1: T/2h", "1: H/1 0/1", "0:", "2: O/1", "0:"}));
}

// What read aloud may leave out is marked: citations, mathematics, tables and figures.
TEST(ChapterBuilder, MarksCitationsMathematicsTablesAndFigures)
{
  const auto chapter = build(
      "<p>Tide<a epub:type='noteref' href='#n1'>1</a> and moon<sup><a role='doc-biblioref' href='#b'>[2]</a></sup>, "
      "<math alttext='x squared'><mi>x</mi></math> or <math><mi>y</mi></math>.</p>"
      "<table><tr><td><p>cell</p></td><td>two</td></tr></table>"
      "<figure><img src='a.png' alt='Alt'/><figcaption><p>Caption</p></figcaption></figure>"
      "<p>After</p>");
  EXPECT_EQ(shown(chapter), "Tide1 and moon[2], x squared or y.|cell>two|#|Caption|After");
  const auto& paragraph = chapter.blocks[0];
  auto styleOf = [&](const std::string& text) {
    for (const auto& run : paragraph.runs)
      if (chapter.textBetween(run.start, run.start + run.length) == text)
        return static_cast<int>(run.style);
    return -1;
  };
  EXPECT_EQ(styleOf("1"), ChapterText::citation | ChapterText::link);
  EXPECT_EQ(styleOf("[2]"), ChapterText::citation | ChapterText::link | ChapterText::superscript);
  EXPECT_EQ(styleOf("x squared"), ChapterText::math);
  EXPECT_EQ(styleOf("y"), ChapterText::math);
  ASSERT_EQ(chapter.blocks.size(), 5u);
  const bool inTable[] = {false, true, false, false, false};
  const bool inFigure[] = {false, false, true, true, false};
  for (std::size_t i = 0; i < chapter.blocks.size(); ++i) {
    EXPECT_EQ(chapter.blocks[i].inTable, inTable[i]) << i;
    EXPECT_EQ(chapter.blocks[i].inFigure, inFigure[i]) << i;
  }
}

TEST(ChapterBuilder, AnchorsPointAtTheTextTheirElementStarts)
{
  const auto chapter = build("<section epub:type='chapter' id='top'><span epub:type='pagebreak' id='page-1'/>"
                             "<h1 id='h'>Head</h1><p>Some <a name='mid'/>text <span id='s'>here</span></p>"
                             "<p id='dup'>x</p><p id='dup'>y</p><div id='end'></div></section>");
  EXPECT_EQ(shown(chapter), "Head|Some text here|x|y");
  const std::map<std::string, std::int64_t> expected = {{"top", 0}, {"page-1", 0}, {"h", 0},  {"mid", 10},
                                                        {"s", 15},  {"dup", 20},   {"end", 23}};
  EXPECT_EQ(chapter.anchors, expected);
  EXPECT_EQ(chapter.anchorTypes.at("page-1"), "pagebreak");
  EXPECT_EQ(chapter.sectionType, "chapter");
  EXPECT_EQ(chapter.anchor("missing"), nullptr);
}

TEST(ChapterBuilder, FiguresGiveTheirCaptionAltTextAndPicture)
{
  const auto chapter = build(
      "<p>Intro</p>"
      "<figure id='f1'><img src='../images/chart.png' alt='A bar chart'/>"
      "<figcaption><b>Figure 1.</b> Heights of the tide.</figcaption></figure>"
      "<figure><svg xmlns:xlink='http://www.w3.org/1999/xlink'><title>Red dot</title><circle r='4'/></svg>"
      "<figcaption>Just a body</figcaption></figure>"
      "<figure><figcaption>No picture</figcaption></figure>"
      "<figure><img src='http://example.org/x.png' alt='far'/></figure>");
  ASSERT_EQ(chapter.figures.size(), 3u);
  const auto& first = chapter.figures[0];
  EXPECT_EQ(first.offset, 6);
  EXPECT_EQ(first.imagePath, "OEBPS/images/chart.png");
  EXPECT_EQ(first.altText, "A bar chart");
  EXPECT_EQ(first.captionTitle, "Figure 1.");
  EXPECT_EQ(first.captionBody, "Heights of the tide.");
  const auto& second = chapter.figures[1];
  EXPECT_EQ(second.imagePath, "inline-svg/3/1.svg");
  EXPECT_EQ(second.altText, "Red dot");
  EXPECT_EQ(second.captionTitle, "");
  EXPECT_EQ(second.captionBody, "Just a body");
  // A picture from outside the book names nothing.
  EXPECT_EQ(chapter.figures[2].imagePath, "");
  ASSERT_EQ(chapter.inlineSvgs.size(), 1u);
  const auto& markup = chapter.inlineSvgs[0];
  EXPECT_TRUE(markup.starts_with(R"(<svg xmlns="http://www.w3.org/2000/svg" xmlns:xlink=)")) << markup;
  EXPECT_TRUE(markup.ends_with("</svg>"));
  ASSERT_EQ(chapter.images.size(), 3u);
  EXPECT_EQ(chapter.text[static_cast<std::size_t>(chapter.images[0].offset)], ChapterText::objectReplacement);
}

TEST(ChapterBuilder, ReadsOtherEncodingsAndNeverResolvesDeclaredEntities)
{
  const std::string latin1 = "<?xml version='1.0' encoding='ISO-8859-1'?><html><body><p>caf\xE9</p></body></html>";
  EXPECT_EQ(TextCoding::utf8(ChapterBuilder::build(latin1, 0, "a", "a.xhtml").text), "caf\xC3\xA9");

  std::string utf16 = "\xFF\xFE";
  for (const char c : std::string("<p>wide</p>"))
    utf16 += std::string{c, '\0'};
  EXPECT_EQ(TextCoding::utf8(ChapterBuilder::build(utf16, 0, "a", "a.xhtml").text), "wide");

  const std::string entities = R"(<?xml version="1.0"?><!DOCTYPE html [<!ENTITY secret SYSTEM "file:///etc/passwd">)"
                               R"(<!ENTITY boom "boom">]><html><body><p>&secret;&boom;</p></body></html>)";
  EXPECT_EQ(TextCoding::utf8(ChapterBuilder::build(entities, 0, "a", "a.xhtml").text), "&secret;&boom;");
}

TEST(ChapterBuilder, DamagedOrHugeDocumentsAreReadWithoutFailing)
{
  for (const std::string damaged : {"<p>cut off <b>in the mid", "<p a='unterminated>text</p>", "<<<>>>&&&;", "<",
                                     "</p></div>text", "<svg><g>never closed"}) {
    const auto chapter = ChapterBuilder::build(damaged, 0, "a", "a.xhtml");
    for (const auto& [id, offset] : chapter.anchors)
      EXPECT_LE(offset, chapter.length());
  }
  std::string longChapter = "<html><body>";
  for (int i = 0; i < 20000; ++i)
    longChapter += "<p id='p" + std::to_string(i) + "'>A paragraph of a very long chapter, number " +
                   std::to_string(i) + ".</p>";
  longChapter += "</body></html>";
  const auto chapter = ChapterBuilder::build(longChapter, 0, "a", "a.xhtml");
  EXPECT_EQ(chapter.blocks.size(), 20000u);
  EXPECT_EQ(chapter.textBetween(*chapter.anchor("p19999"), chapter.length()),
            "A paragraph of a very long chapter, number 19999.");
}

// Elements left open by the thousand and declarations by the thousand cost work in
// proportion to the markup, not to its square: such a chapter opens at once.
TEST(ChapterBuilder, HostileMarkupCostsWorkInProportionToIt)
{
  constexpr int count = 4000;
  std::string nested = "<html><body><p>";
  for (int i = 0; i < count; ++i)
    nested += i % 2 ? "<b>x" : "<a href='n.xhtml'>y</span>";
  ReadingWork::counts = {};
  const auto deep = ChapterBuilder::build(nested, 0, "a", "a.xhtml");
  EXPECT_EQ(deep.length(), count);
  ASSERT_EQ(deep.blocks.size(), 1u);
  EXPECT_EQ(deep.blocks[0].runs.back().style, ChapterText::bold | ChapterText::link);
  EXPECT_EQ(deep.blocks[0].runs.back().href(), "n.xhtml");
  EXPECT_LT(ReadingWork::counts.framesStyled, 8u * count);

  std::string declared = "<!DOCTYPE html><html><body><p>";
  for (int i = 0; i < count; ++i)
    declared += i % 2 ? "<!x>x" : "<?y?>y";
  declared += "</p><p>[bracketed]</p></body></html>";
  ReadingWork::counts = {};
  EXPECT_EQ(TextCoding::utf8(ChapterBuilder::build(declared, 0, "a", "a.xhtml").text).size(), count + 12u);
  EXPECT_LT(ReadingWork::counts.declarationCharacters, 2 * declared.size());
}

// End tags that close nothing among thousands of elements left open cost work in proportion to the markup (each used to look at every element open), and
// so does text in a link whose target is long (each character compared it whole).
TEST(ChapterBuilder, StrayEndTagsAndLongLinksCostWorkInProportionToTheMarkup)
{
  constexpr int count = 4000;
  std::string stray = "<html><body><p>";
  for (int i = 0; i < count; ++i)
    stray += i % 2 ? "<b>x</i>" : "<em>y</span>";
  ReadingWork::counts = {};
  const auto open = ChapterBuilder::build(stray, 0, "a", "a.xhtml");
  EXPECT_EQ(open.length(), count);
  EXPECT_EQ(open.blocks.back().runs.back().style, ChapterText::bold | ChapterText::italic);
  EXPECT_LT(ReadingWork::counts.elementsSearched, 16u * count);

  const std::string target = "n.xhtml#" + std::string(20000, 'q');
  std::string linked = "<html><body><p><a href='" + target + "'>";
  for (int i = 0; i < count; ++i)
    linked += i % 3 ? "word " : "<a href='" + target + "'>word</a> ";
  ReadingWork::counts = {};
  const auto link = ChapterBuilder::build(linked, 0, "a", "a.xhtml");
  ASSERT_EQ(link.blocks.size(), 1u);
  ASSERT_EQ(link.blocks[0].runs.size(), 1u);
  EXPECT_EQ(link.blocks[0].runs[0].href(), target);
  EXPECT_EQ(link.blocks[0].runs[0].length, link.length());
  EXPECT_LT(ReadingWork::counts.linkCharactersCompared, 2 * count * target.size() / 3 + target.size());

  // Its runs of other styles hold the one target, which a copy each made gigabytes of.
  std::string styledLink = "<html><body><p><a href='" + target + "'>";
  for (int i = 0; i < count; ++i)
    styledLink += "<b>x</b>y";
  const auto runs = ChapterBuilder::build(styledLink, 0, "a", "a.xhtml").blocks.at(0).runs;
  ASSERT_EQ(runs.size(), 2u * count);
  EXPECT_EQ(runs.back().href(), target);
  EXPECT_TRUE(std::ranges::all_of(runs, [&](const auto& run) { return run.target == runs[0].target; }));
}

// Tricky nesting and declarations read as they always have: styles and links of elements
// left open, closed out of order or closed by the next block; a '[' inside or after a
// declaration, a DOCTYPE's internal subset, comments and CDATA holding brackets.
TEST(ChapterBuilder, UnclosedElementsAndDeclarationsKeepTheirReading)
{
  struct Case {
    const char* markup;
    const char* styled;
  } cases[] = {
      {"<body><p>a <b>b <i>c <a href='x'>d</b> e</i> f</p></body>", "|a [1:b ][3:c ][131 x:d] e f"},
      {"<body><p><a href='x'>one <a href='y'>two</a> three</p><p>four</body>", "|[128 x:one ][128 y:two][128 x: three]|four"},
      {"<body><p><b>open<p>next <i>it</body>", "|[1:open]|next [2:it]"},
      {"<body><ul><li><em>a<li>b</ul><p><code>c</span>d</code>e</p></body>", "|[2:a]|b|[64:cd]e"},
      {"<!DOCTYPE html [<!ENTITY e \"v\">]><body><p>after</p></body>", "|after"},
      {"<!DOCTYPE html><body><p>[x]</p><p>y]></p><p>z</p></body>", "|[x]|y]>|z"},
      {"<?pi [ ?><body><p>a</p><!-- [ --><p>b]></p></body>", "|a|b]>"},
      {"<body><p><![CDATA[ [c] ]]><!x>d<!y [ ]>e</p></body>", "|[c] de"},
      {"<body><p>a<!weird [ no end", "|a"},
      {"<body><p>a<!-- [ -->b<![CDATA[<b>]]>c<?q ] ?>d</p></body>", "|ab<b>cd"},
      {"<body><p><a href='x'>a</a><a href='x'>b</a> <a href='y'>c </a>d</p></body>", "|[128 x:ab] [128 y:c ]d"},
      {"<body><p><a href='x'>a <b>b</b></a><a href='x'> c</a></p></body>", "|[128 x:a ][129 x:b][128 x: c]"},
      {"<body><p><b>a<svg><g></b></g></svg>c</b>d</p></body>", "|[1:a\uFFFCc]d"},
      {"<body><ul><li>a<b>b<li>c</b><table><tr><td>d<i>e<td>f</table></ul>", "|a[1:b]|c|d[2:e]\tf|"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(styled(ChapterBuilder::build(c.markup, 0, "a", "a.xhtml")), c.styled) << c.markup;
}
