#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

// One spine item of a book read into the plain text that locations, search, anchoring,
// layout and speech all count in: UTF-16 code units, one '\n' between blocks, U+2028 for
// a line break inside a block and U+FFFC for each picture, as the rich-text document made
// from it has them. A table is a run of row blocks, cells '\t' apart; as the document
// frames it, a table takes a separator before it even at the chapter's start, and is
// followed by a block (an empty one before another table or at the chapter's end). Built once and never changed, so it may be read from any thread.
struct ChapterText {
  // Bump when the text of a chapter changes for the same XHTML: stored offsets then
  // re-anchor on their selected text.
  static constexpr int builderVersion = 2;

  static constexpr char16_t blockSeparator = u'\n';
  static constexpr char16_t lineSeparator = u'\u2028';
  static constexpr char16_t objectReplacement = u'\uFFFC';

  enum Style : std::uint16_t {
    bold = 1,
    italic = 2,
    underline = 4,
    strikeOut = 8,
    subscript = 16,
    superscript = 32,
    monospace = 64,
    link = 128,
    // A note or bibliography reference (epub:type or role noteref / biblioref).
    citation = 256,
    // MathML, as its alt text or its own text.
    math = 512,
  };

  // A cell of a table row: where its text starts (a '\t' before each but the first), the
  // columns it spans, and whether it heads its column or row.
  struct Cell {
    std::int64_t start = 0;
    std::int32_t columns = 1;
    bool header = false;
  };

  // A stretch of a block with a style or a link; text outside any run is plain.
  struct Run {
    std::int64_t start = 0;
    std::int64_t length = 0;
    std::uint16_t style = 0;
    // A link's target as written in the document, shared by the link's runs: a long one
    // is held once, not once for each run.
    std::shared_ptr<const std::string> target;
    const std::string& href() const
    {
      static const std::string none;
      return target ? *target : none;
    }
  };

  enum class BlockKind : std::uint8_t { paragraph, heading, listItem, preformatted, caption, tableRow };

  struct Block {
    BlockKind kind = BlockKind::paragraph;
    std::int64_t start = 0;
    std::int64_t length = 0; // without its separator
    std::uint8_t headingLevel = 0; // 1 to 6 for a heading
    std::uint8_t listDepth = 0;    // lists the block lies in
    bool orderedList = false;      // a list item's list
    std::int32_t listNumber = 0;   // an ordered list item's number
    std::uint8_t quoteDepth = 0;   // block quotes the block lies in
    bool centered = false;         // captions and figures
    bool inTable = false;          // inside a <table>
    bool inFigure = false;         // inside a <figure>, its caption too
    std::int32_t list = 0;         // a list item's list element, 1.. in the chapter
    std::vector<Run> runs;
    // A table row: its table (1.. in the chapter) and cells. What the cells hold, block
    // content too, stays in them, lines apart; a table inside a cell is read into it.
    std::int32_t table = 0;
    std::vector<Cell> cells;
  };

  // An <img> or inline <svg>: one U+FFFC at `offset`.
  struct Image {
    std::int64_t offset = 0;
    std::string path; // container path, inline-svg/<spine>/<n>.svg, or "" when it names nothing readable
    std::string alt;
    std::int32_t width = 0; // from the element, 0 when not given
    std::int32_t height = 0;
  };

  // A <figure> holding a picture.
  struct Figure {
    std::int64_t offset = 0; // where the figure starts
    std::string imagePath;
    std::string captionTitle;
    std::string captionBody;
    std::string altText;
  };

  std::int32_t spineIndex = 0;
  std::string idref;
  std::string path;
  std::u16string text;
  // Element ids (and <a name>) to the offset of the text they start at; the first of
  // twins wins. The offsets lie within the text.
  std::map<std::string, std::int64_t> anchors;
  // epub:type of elements with an id, and of the chapter's first sectioning element.
  std::map<std::string, std::string> anchorTypes;
  std::string sectionType;
  std::vector<Block> blocks;
  std::vector<Image> images;
  std::vector<Figure> figures;
  // Markup of the inline SVG pictures, the n-th (from 1) served as inline-svg/<spine>/<n>.svg.
  std::vector<std::string> inlineSvgs;
  // Why the document could not be read; its text is then empty.
  std::string error;

  std::int64_t length() const { return static_cast<std::int64_t>(text.size()); }
  // The offset of an anchor; none for an id the chapter does not have.
  const std::int64_t* anchor(const std::string& id) const
  {
    const auto found = anchors.find(id);
    return found == anchors.end() ? nullptr : &found->second;
  }
  // The text between two offsets as UTF-8, clamped to the chapter.
  std::string textBetween(std::int64_t start, std::int64_t end) const;
};
