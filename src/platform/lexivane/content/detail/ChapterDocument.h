#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

class JQImage;
class QTextDocument;
struct ChapterText;

// The rich-text document a chapter is laid out in (the viewer's pages, print pages). It
// is made from the chapter's blocks, so a position in it is the chapter's character
// offset: the same text with the same separators, pictures as object characters.
namespace ChapterDocument {

struct Style {
  std::string fontFamily = "serif"; // or a comma-separated list, the generic family last
  double fontPixelSize = 18;
  double lineHeight = 1.5;     // of the font size
  double paragraphSpacing = 0.6; // em below a paragraph
  std::string textColor = "#1B1B1B";
  std::string linkColor = "#1A56A8";
  // Pictures wider than this are drawn smaller, keeping their shape; 0: as they are.
  double maxImageWidth = 0;
  // Likewise for their height (a picture must fit on a page); 0: no limit.
  double maxImageHeight = 0;
};

// The picture at a container path (or a synthetic inline-SVG path); none draws the
// missing-picture sign in its place. Without a loader no pictures are drawn.
using ImageLoader = std::function<std::shared_ptr<JQImage>(const std::string& path)>;

// The name under which a picture is a resource of the document.
std::string imageResourceName(const std::string& path);

std::unique_ptr<QTextDocument> make(const ChapterText& chapter, const Style& style, const ImageLoader& images);

// A paragraph longer than this is made of several blocks (see Maker::splitPoints).
inline constexpr std::int64_t longestBlock = 32768;

// A bulleted list of more items is made of several lists, which draw alike.
inline constexpr std::int64_t mostBulletedItems = 64;

// A table holding more text than this whose rows each have one cell per column can be
// laid out a stretch of rows at a time (see TableGrids).
inline constexpr std::int64_t longestTable = 65536;
bool cutsTable(const ChapterText& chapter, std::int32_t table);

// The latest offset at or before `offset` where a Builder can start a document that runs
// on as the chapter does from there: a block's start outside tables, numbered lists and
// headings, a long block's piece or a long table's row (see cutsTable). 0 when none is.
std::int64_t startBefore(const ChapterText& chapter, std::int64_t offset);

// Qt sizes an automatic table's columns from every row, so a table laid out in stretches
// of rows takes its columns from the whole table: worked out once per column width from
// the cells that hold each column's widest word and longest line, then fixed in each
// stretch. By table number; shared by the documents of one chapter at one width.
struct TableGrid {
  std::vector<double> widths; // of every column but the last, which takes the rest
  double firstCellTop = 0;    // of the first row's cells, below the table's top
  std::size_t rowsLaidOut = 0; // to find them, besides the words each measured once
};
using TableGrids = std::map<std::int32_t, TableGrid>;

// The same document made a stretch at a time, in order: a long chapter's first page
// needs only its start. Keeps the chapter alive. Made from an offset where a block or a
// long block's piece starts, it holds the chapter from there, as if it began there: a
// position in it is the chapter's offset less base(). `lead` is the space above its first
// block (where that block stands on its page, when the text before is laid out apart): a
// block of its own, before `from`. With `grids`, a long table (cutsTable) is added a row
// at a time in columns fixed from the whole table, and a document may start at one of its
// rows, as if the table began there.
class Builder {
public:
  Builder(std::shared_ptr<const ChapterText> chapter, const Style& style, const ImageLoader& images,
          std::int64_t from = 0, double lead = 0, std::shared_ptr<TableGrids> grids = nullptr);
  ~Builder();
  Builder(const Builder&) = delete;
  Builder& operator=(const Builder&) = delete;

  QTextDocument& document();
  bool complete() const;
  // The chapter offset of the document's first position: `from`, one less with a lead
  // and one less again at a table's row, whose separator the table's frame stands for.
  std::int64_t base() const;
  // The chapter offset the document holds the text up to (from `from`).
  std::int64_t addedTo() const;
  // Adds the blocks that start before the offset (a table's rows all at once); true
  // once the whole chapter is in.
  bool addThrough(std::int64_t offset);

private:
  struct Impl;
  std::shared_ptr<const ChapterText> chapter_;
  std::unique_ptr<Impl> impl_;
};

// The text of the chapter from `from` to `to` alone: the blocks and table rows that hold
// some of it, cut to it. Only its own pictures are loaded. A position in it is no longer
// the chapter's offset.
std::unique_ptr<QTextDocument> makePart(const ChapterText& chapter, const Style& style, const ImageLoader& images,
                                        std::int64_t from, std::int64_t to);

} // namespace ChapterDocument
