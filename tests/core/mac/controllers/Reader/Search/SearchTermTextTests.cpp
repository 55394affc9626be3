// The result texts of the in-book search: every occurrence of the term emphasised, and
// long texts shortened in front of the first occurrence.
#include "core/mac/controllers/Reader/Search/SearchTermText.h"

#include "core/mac/ui/PaletteColors.h"
#include "core/mac/ui/StandardFonts.h"
#include "core/mac/ui/text/NSAttributedStringMeasuring.h"
#include "core/mac/ui/text/StyledText.h"
#include "platform/appkit/graphics/NSColor.h"
#include "platform/appkit/graphics/NSFont.h"
#include "platform/appkit/text/NSAttributedString.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

// This file's own names, apart from those of the sources a unity build merges with it.
namespace search_term_text_tests {

namespace {

// The emphasised stretches as "from-to" pairs, by the term font.
std::string marked(const NSAttributedString& text)
{
  std::string runs;
  for (std::size_t at = 0; at < text.length();) {
    NSRange run{0, 0};
    const auto font = std::any_cast<std::shared_ptr<NSFont>>(text.attribute(NSAttributedString::Key::font, at, &run));
    if (font == boldSystemFont13()) {
      EXPECT_EQ(std::any_cast<std::shared_ptr<NSColor>>(text.attribute(NSAttributedString::Key::foregroundColor, at)),
                paletteBrandPrimary());
      runs += (runs.empty() ? "" : " ") + std::to_string(run.location) + "-" + std::to_string(run.upperBound());
    }
    at = run.upperBound();
  }
  return runs;
}

NSAttributedString emphasised(const std::string& term, const std::string& text)
{
  return searchTermText(term, text, systemFont13(), paletteNormalText(), boldSystemFont13(), paletteBrandPrimary());
}

NSAttributedString excerpt(const std::string& term, const std::string& text, CGFloat lines, CGFloat width)
{
  return searchTermExcerpt(term, text, lines, systemFont13(), width, paletteNormalText(), boldSystemFont13(),
                           paletteBrandPrimary());
}

CGFloat oneLineWidth(const std::string& text) { return styled(text, systemFont13(), paletteBrightText()).size().width; }

std::string wordsOfText(int words)
{
  std::string text;
  for (int i = 0; i < words; ++i)
    text += (i ? " " : "") + std::string("word") + std::to_string(i);
  return text;
}

bool gluedAfterAtStart(const std::string& after) { return after.empty() || after.front() != ' '; }

// The excerpt's words before the term as first written: every widening measured in turn
// until one needs more than the lines. The function searches them by halving; both
// must keep the same words.
std::string excerptByEveryWidening(const std::string& text, std::size_t at, std::size_t length, CGFloat maxLines,
                                   CGFloat width)
{
  const auto lines = [&](const std::string& s) {
    return CGFloat(numberOfLines(styled(s, systemFont13(), paletteBrightText()), width));
  };
  const auto split = [](const std::string& s) {
    std::vector<std::string> list;
    std::size_t start = 0;
    while (start <= s.size()) {
      const std::size_t end = s.find(' ', start);
      const std::size_t stop = end == std::string::npos ? s.size() : end;
      if (stop > start)
        list.push_back(s.substr(start, stop - start));
      if (end == std::string::npos)
        break;
      start = end + 1;
    }
    return list;
  };
  const std::string before = text.substr(0, at);
  const std::string match = text.substr(at, length);
  const std::string after = text.substr(at + length);
  const auto beforeWords = split(before);
  const auto afterWords = split(after);
  const std::size_t count = beforeWords.size();
  bool gluedBefore = before.empty() || before.back() != ' ';
  bool gluedAfter = after.empty() || after.front() != ' ';
  std::string kept = match;
  std::size_t keptBefore = 0;
  std::size_t keptAfter = 0;
  if (lines(match) <= maxLines) {
    std::string grown = match;
    std::string previous = match;
    std::string candidate = match;
    std::size_t taken = 0, appended = 0, previousBefore = 0, previousAfter = 0;
    while (true) {
      if (count - taken < 2) {
        kept = previous;
        keptBefore = previousBefore;
        keptAfter = previousAfter;
        break;
      }
      const CGFloat measured = lines(candidate);
      previous = grown;
      previousBefore = taken;
      previousAfter = appended;
      grown = beforeWords[count - 1 - taken] + (gluedBefore ? "" : " ") + grown;
      gluedBefore = false;
      ++taken;
      std::string suffix;
      if (appended < afterWords.size()) {
        grown += (gluedAfter ? "" : " ") + afterWords[appended];
        gluedAfter = false;
        ++appended;
        suffix = "...";
      }
      candidate = "..." + grown + suffix;
      if (measured > maxLines) {
        kept = previous;
        keptBefore = previousBefore;
        keptAfter = previousAfter;
        break;
      }
    }
  }
  std::string assembled = keptBefore < count ? "..." : "";
  assembled += kept;
  for (std::size_t i = keptAfter; i < afterWords.size(); ++i)
    assembled += (i == 0 && gluedAfterAtStart(after) ? "" : " ") + afterWords[i];
  return assembled;
}

} // namespace

TEST(SearchTermText, MarksEveryOccurrenceWithoutRegardToCase)
{
  struct Case {
    const char* term;
    const char* text;
    const char* marked;
  };
  const Case cases[] = {
      {"heart", "Heart and HEART, hearth", "0-5 10-15 17-22"},
      {"", "heart", ""},
      {"lung", "heart", ""},
      {"%@", "50%@ \"off\"", "2-4"},
      {"étude", "Étude, étude", "0-6 8-14"},
      {"aa", "aaaa", "0-2 2-4"},
  };
  for (const auto& c : cases) {
    const auto text = emphasised(c.term, c.text);
    EXPECT_EQ(text.string(), c.text);
    EXPECT_EQ(marked(text), c.marked) << c.term << " in " << c.text;
    if (text.length() > 0 && std::string(c.marked).rfind("0-", 0) != 0) {
      EXPECT_EQ(std::any_cast<std::shared_ptr<NSColor>>(text.attribute(NSAttributedString::Key::foregroundColor, 0)),
                paletteNormalText())
          << "the rest keeps the text colour";
    }
  }
}

TEST(SearchTermText, AnExcerptKeepsTheFirstOccurrenceInViewAndRunsToTheEnd)
{
  const std::string far = wordsOfText(60) + " heart " + wordsOfText(5);
  const CGFloat width = 200;
  ASSERT_GT(numberOfLines(styled(far, systemFont13(), paletteBrightText()), width), 5);

  // Width 0 or less: the plain text in the bright colour, nothing marked.
  for (CGFloat none : {0.0, -5.0}) {
    const auto plain = excerpt("heart", far, 5, none);
    EXPECT_EQ(plain.string(), far);
    EXPECT_EQ(marked(plain), "");
    EXPECT_EQ(std::any_cast<std::shared_ptr<NSColor>>(plain.attribute(NSAttributedString::Key::foregroundColor, 0)),
              paletteBrightText());
  }

  // Whole: it fits, the occurrence is early, or there is none.
  const std::string early = "heart " + wordsOfText(80);
  const std::string nearStart = "a b heart " + wordsOfText(80);
  ASSERT_LE(oneLineWidth("a b "), width / 2);
  for (const auto& [term, text, lines] : {std::tuple{"heart", far, 100.0}, std::tuple{"heart", early, 5.0},
                                          std::tuple{"heart", nearStart, 5.0}, std::tuple{"lung", far, 5.0}}) {
    const auto whole = excerpt(term, text, lines, width);
    EXPECT_EQ(whole.string(), text);
    EXPECT_EQ(marked(whole), marked(emphasised(term, text)));
  }

  // Far in: "..." and whole words before it, then the rest of the text.
  const auto shortened = excerpt("HEART", far, 5, width);
  const std::string shown = shortened.string();
  ASSERT_EQ(shown.rfind("...", 0), 0u) << shown;
  const std::string rest = shown.substr(3);
  EXPECT_LT(rest.size(), far.size());
  ASSERT_GE(far.size(), rest.size());
  EXPECT_EQ(far.substr(far.size() - rest.size()), rest) << "a tail of the text";
  EXPECT_EQ(far[far.size() - rest.size() - 1], ' ') << "from a whole word";
  EXPECT_NE(rest.find("heart"), std::string::npos);
  EXPECT_EQ(marked(shortened), marked(emphasised("heart", shown)));
  EXPECT_LE(numberOfLines(styled(rest.substr(0, rest.find("heart")), systemFont13(), paletteBrightText()), width), 5)
      << "the words before the term fit the lines";
}

TEST(SearchTermText, AnExcerptKeepsTheJoiningOfAnOccurrenceInsideAWord)
{
  // So narrow that the term alone needs more than the lines: only the term is kept of
  // what precedes it.
  struct Case {
    const char* text;
    const char* shown;
  };
  const Case cases[] = {
      {"alpha beta heart gamma delta", "...heart gamma delta"},
      {"alpha beta xxheartyy gamma", "...heartyy gamma"},
      {"alpha beta heart", "...heart"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(excerpt("heart", c.text, 1, 6).string(), c.shown) << c.text;

  // Wide enough to widen: the word before keeps its joining with the term.
  const std::string glued = wordsOfText(60) + " xxheartyy " + wordsOfText(5);
  const std::string shown = excerpt("heart", glued, 5, 200).string();
  EXPECT_NE(shown.find("xxheartyy word0"), std::string::npos) << shown;
}

TEST(SearchTermText, AnExcerptKeepsTheSameWordsAsMeasuringEveryWidening)
{
  // Words of many lengths, the term far in, glued to a word or standing alone, with few
  // or many words after it, at several widths and line counts.
  const std::string vocabulary[] = {"a", "of", "tide", "shore", "morning", "barnacles", "intertidal", "I",
                                    "anemone", "rock-pool", "sea", "weathered"};
  int checked = 0;
  for (int seed = 0; seed < 12; ++seed) {
    std::string lead;
    for (int i = 0; i < 40 + seed * 7; ++i)
      lead += (i ? " " : "") + vocabulary[(i * 7 + seed * 3 + i / 5) % std::size(vocabulary)];
    std::string tail;
    for (int i = 0; i < (seed % 4) * 6; ++i)
      tail += " " + vocabulary[(i * 5 + seed) % std::size(vocabulary)];
    const std::string term = "heart";
    const std::string joins[][2] = {{" ", " "}, {"xx", "yy "}, {" ", ""}, {"", " "}};
    const auto& join = joins[seed % std::size(joins)];
    const std::string text = lead + join[0] + term + join[1] + tail;
    const std::size_t at = lead.size() + join[0].size();
    for (CGFloat width : {48.0, 90.0, 157.0, 230.0, 318.0})
      for (CGFloat lines : {1.0, 2.0, 3.0, 5.0}) {
        if (numberOfLines(styled(text, systemFont13(), paletteBrightText()), width) <= lines ||
            oneLineWidth(lead + join[0]) <= width / 2)
          continue;
        EXPECT_EQ(excerpt(term, text, lines, width).string(), excerptByEveryWidening(text, at, term.size(), lines, width))
            << "seed " << seed << ", width " << width << ", lines " << lines;
        ++checked;
      }
  }
  EXPECT_GT(checked, 150) << "the cases reach the shortening";
}

TEST(SearchTermText, AnExcerptKeepsTheSameWordsWhereNarrowAndWideWordsMeet)
{
  // The search starts where the words nearest the match say the lines run out: words
  // far wider or far narrower further back must still give the same excerpt, as must a
  // text before the match just about half the width wide.
  const std::string narrow[] = {"il", "i", "lil", "ill", "if", "it", "li"};
  const std::string wide[] = {"WWM", "MWW", "WOMB", "MMW", "QWOM"};
  const auto run = [](const auto& vocabulary, int count, int seed) {
    std::string text;
    for (int i = 0; i < count; ++i)
      text += (i ? " " : "") + vocabulary[std::size_t(i * 3 + seed) % std::size(vocabulary)];
    return text;
  };
  int checked = 0;
  for (int seed = 0; seed < 6; ++seed) {
    const int front = 20 + seed * 17;
    const int near = 2 + seed * 5;
    const std::string leads[] = {run(wide, front, seed) + " " + run(narrow, near, seed),
                                 run(narrow, front * 3, seed) + " " + run(wide, near, seed)};
    for (const auto& lead : leads) {
      const std::string tail = seed % 2 ? " " + run(narrow, seed * 9, seed) : " " + run(wide, seed * 4, seed);
      const std::string text = lead + " heart" + tail;
      for (CGFloat width : {40.0, 75.0, 140.0, 260.0, 331.0})
        for (CGFloat lines : {1.0, 2.0, 4.0, 5.0}) {
          if (numberOfLines(styled(text, systemFont13(), paletteBrightText()), width) <= lines ||
              oneLineWidth(lead + " ") <= width / 2)
            continue;
          EXPECT_EQ(excerpt("heart", text, lines, width).string(),
                    excerptByEveryWidening(text, lead.size() + 1, 5, lines, width))
              << "seed " << seed << ", width " << width << ", lines " << lines << ": " << text;
          ++checked;
        }
    }
  }
  EXPECT_GT(checked, 150) << "the cases reach the shortening";

  // Text before the match about half the width wide, its last words a tail that alone
  // is narrower or wider than that.
  for (int words = 8; words <= 40; words += 4) {
    const std::string lead = run(narrow, words, words) + " " + run(wide, 6, words);
    const std::string text = lead + " heart " + run(narrow, 200, 1);
    for (CGFloat width : {oneLineWidth(lead + " ") * 2 - 1, oneLineWidth(lead + " ") * 2 + 1}) {
      if (numberOfLines(styled(text, systemFont13(), paletteBrightText()), width) <= 3)
        continue;
      const std::string expected = oneLineWidth(lead + " ") <= width / 2
                                       ? text
                                       : excerptByEveryWidening(text, lead.size() + 1, 5, 3, width);
      EXPECT_EQ(excerpt("heart", text, 3, width).string(), expected) << words << " words, width " << width;
    }
  }
}

}  // namespace search_term_text_tests
