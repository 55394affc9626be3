#pragma once

#include "platform/lexivane/content/detail/ChapterDocument.h"
#include "platform/lexivane/viewer/detail/ChapterSection.h"

#include <QColor>
#include <QRectF>
#include <QTextDocument>

#include <cstdint>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

class QObject;
class QPainter;
struct ChapterText;

// One chapter laid out for the viewer: its rich-text document in a column of a given
// width, cut into pages of a given height (no line crosses a page) or in one run. The
// document's positions are the chapter's offsets, so this is where locations meet
// geometry: offset to page, line top and rectangles, point to offset. Coordinates are the
// document's (y grows down from the chapter's top). Main thread only.
//
// A layout made from a builder grows: its document holds the chapter's start, as far as
// it was laid out, and each question about a place further on (a page, an offset, a
// height) lays out as far as that place first. growBySlice() lays out the next stretch,
// for the viewer to call on later turns until the chapter is complete; until then the
// page count and height are those of the part laid out.
//
// A growing chapter is kept as stretches (ChapterSection) of some pages each, each its
// own document that starts where the one before ends, on the same page: only the
// stretches near the places asked about keep their documents, the others their sizes
// and the offsets their pages start at, so that a long chapter holds little more than
// its text. A stretch's document is made again when a place in it is asked about.
//
// A place further past what is laid out than its own stretch would hold (jumpTo) gets
// that stretch at once, so that no jump lays out much more than a stretch: from a block
// shortly before it, laid out from the top of a page numbered (or as far down as) the
// part laid out so far suggests. Places from that block on are answered there, the
// rest from the chapter's start, which goes on growing in slices; once it has grown past
// that stretch, settle() lets the stretch go for the chapter's own pages and heights.
class ChapterLayout {
public:
  // A stretch painted behind the text (selection, highlight, search mark, spoken words).
  using Mark = ChapterSection::Mark;

  // How much text each growth adds: tens of milliseconds of layout.
  static constexpr std::int64_t sliceCharacters = 16384;
  // How much text a stretch of a growing chapter holds, about.
  static constexpr std::int64_t sectionCharacters = 4 * sliceCharacters;
  // How many stretches besides the growing one keep their documents.
  static constexpr std::size_t keptSections = 3;
  // How far past what is laid out a place must be for jumpTo() to lay it out ahead: past
  // the most a stretch laid out for it holds, the way up to it holds more.
  static constexpr std::int64_t farCharacters = sectionCharacters + sliceCharacters;
  // How far before a place its stretch ahead may start (a numbered list, a table that
  // is not cut, starts where they do).
  static constexpr std::int64_t longestLead = 4 * sectionCharacters;

  // The whole chapter's document.
  ChapterLayout(std::shared_ptr<const ChapterText> chapter, std::unique_ptr<QTextDocument> document);
  // A layout that grows; layout() lays out its first slice.
  ChapterLayout(std::shared_ptr<const ChapterText> chapter, ChapterDocument::Style style,
                ChapterDocument::ImageLoader images);
  ~ChapterLayout();

  // pageHeight 0: one run of the column's width.
  void layout(double width, double pageHeight);
  double width() const { return width_; }
  double pageHeight() const { return pageHeight_; }
  // At least 1, also for an empty chapter; of the part laid out.
  int pageCount() const;
  // The page count once it is at least `pages`, or the chapter complete.
  int pageCountAtLeast(int pages) const;
  // Of the part laid out.
  double height() const;
  // Of the whole chapter: its height once complete; until then the part laid out from
  // its start, as tall per character to the end (never less than height()).
  double estimatedHeight() const;
  // Whether y falls in what is laid out: the part from the chapter's start, or the
  // stretch laid out ahead; anywhere once the chapter is complete.
  bool laidOutAt(double y) const;
  // Whether y falls at or below the top of a stretch laid out ahead.
  bool aheadAt(double y) const { return ahead_ && y >= ahead_->origin; }
  // Lays out until the height is at least y, or the chapter complete.
  void growToHeight(double y) const;
  // Whether the whole chapter is laid out.
  bool complete() const;
  // Lays out the next stretch; true once the chapter is complete.
  bool growBySlice() const;
  // How much of the chapter is laid out.
  std::int64_t laidOutTo() const;
  // How much text its documents have taken in so far, a stretch made again counted
  // again: what laying it out has cost.
  std::int64_t charactersTaken() const { return taken_; }
  // How many stretches hold their documents now (the growing one counted).
  std::size_t documentsKept() const;

  // Readies a place about to be shown, laying it out ahead when it is far past what is
  // laid out.
  void jumpTo(std::int64_t offset);
  // On pages: the first page of the stretch laid out ahead; none without one.
  std::optional<int> aheadFirstPage() const;
  // Lets the stretch ahead go once the chapter has grown past its end. When it did: how
  // far down the places laid out ahead now stand from where they stood (in one run, the
  // same lines follow one another alike); on pages, they are numbered anew.
  std::optional<double> settle() const;
  // In one run: the highest top, at or below y, of a view `view` tall that shows what is
  // laid out without laying out the way up to it at once. y, but for the top of a stretch
  // laid out ahead while the chapter's start, nearly grown up to it, is still short of the
  // view (until settle() lets it go); the stretch is laid out from further back first
  // where it can be.
  double reachableTop(double y, double view) const;
  // Lays the stretch ahead out again from further back, so that the pages before its
  // first show; pages are numbered anew. False, laying out nothing, once the chapter has
  // nearly grown up to it: the pages before it show once the growth has let it go
  // (settle), a slice a turn.
  bool reachBack();

  const ChapterText& chapter() const { return *chapter_; }
  std::int64_t length() const;
  // The page that shows the offset (clamped to the chapter).
  int pageOf(std::int64_t offset) const;
  // The first offset the page shows; the chapter's length past its end.
  std::int64_t firstOffsetOfPage(int page) const;
  // The first offset of the first line whose top is at or below y.
  std::int64_t firstOffsetAtOrBelow(double y) const;
  // Top of the line holding the offset.
  double lineTop(std::int64_t offset) const;
  // The line that y cuts through (a table row's cells counted together): its top and
  // bottom; none when y falls between lines.
  std::optional<std::pair<double, double>> lineAcross(double y) const;
  // The offset nearest to the point.
  std::int64_t offsetAt(QPointF point) const;
  // One rectangle per line part of [start, end).
  std::vector<QRectF> rectsFor(std::int64_t start, std::int64_t end) const;
  // The box of each line that reaches into [top, bottom), whole.
  std::vector<QRectF> linesBetween(double top, double bottom) const;
  // The link (href as written) under the point; "" when none.
  QString linkAt(QPointF point) const;
  // The picture under the point: its offset, or -1.
  std::int64_t imageAt(QPointF point) const;

  // Paints the part of the document inside `clip` at the painter's current origin; list
  // bullets and whatever else has no colour of its own take `text`, the page's text colour.
  void draw(QPainter& painter, const QRectF& clip, const std::vector<Mark>& marks, const QColor& text) const;

private:
  struct Section {
    std::int64_t from = 0;
    std::int64_t to = 0;
    // Where its document's top and its own first line's space stand in the chapter: it
    // starts on the page where the stretch before ends, as far down as it did there.
    double origin = 0;
    double top = 0;
    // The space above its document's first block: down to `top`, or, for a stretch that
    // starts at a long table's row, to where its table starts, above that row's first line.
    double lead = 0;
    // Whether the next one starts at a table's row, whose top border this one draws: its
    // document holds that row too.
    bool endsAtRow = false;
    int firstPage = 0;
    // Kept once the stretch is done (the last one is laid out while kept): its pages,
    // the first offset of each and where the next stretch starts.
    int pages = 0;
    std::vector<std::int64_t> pageStarts;
    double bottom = 0;
    std::unique_ptr<QTextDocument> whole;
    std::unique_ptr<ChapterDocument::Builder> builder;
    std::unique_ptr<ChapterSection> laid;
  };

  // The stretch holding the offset, or at y.
  std::size_t sectionAt(std::int64_t offset) const;
  std::size_t sectionAtHeight(double y) const;
  // The stretch that shows the page (a page where one ends and the next starts: the first).
  std::size_t sectionOfPage(int page) const;
  // The stretch laid out, its document made again when it was let go.
  const ChapterSection& laidOut(std::size_t index) const;
  // Lays the stretch out over what its builder holds, from its start to its end.
  void layOut(Section& section) const;
  void keep(std::size_t index) const;
  // Adds the text up to `through` to a builder's document, counted in charactersTaken().
  void add(ChapterDocument::Builder& builder, std::int64_t through) const;
  std::unique_ptr<ChapterDocument::Builder> builderFrom(std::int64_t from, double lead) const;
  void startGrowing() const;
  // Ends the growing stretch where the next can start, when it has grown long enough.
  void cutGrowing() const;
  void growThrough(std::int64_t offset) const;
  // Of the part laid out from the chapter's start, the stretch ahead aside.
  bool grownWhole() const;
  int grownPages() const;
  double grownHeight() const;
  void growGrownToHeight(double y) const;
  int grownPageCountAtLeast(int pages) const;
  // The stretch ahead: made from `from` up to `through`; grown by a slice.
  void layOutAhead(std::int64_t from, std::int64_t through) const;
  // In one run, lays the stretch ahead out again from further back until it reaches up
  // to y, while what lies above it is not yet laid out.
  void reachUp(double y) const;
  void growAhead() const;
  void growAheadThrough(std::int64_t offset) const;
  void growAheadToHeight(double y) const;
  bool ahead(std::int64_t offset) const { return ahead_ && offset >= ahead_->from; }

  std::shared_ptr<const ChapterText> chapter_;
  ChapterDocument::Style style_;
  ChapterDocument::ImageLoader images_;
  // The columns of the long tables at this width.
  mutable std::shared_ptr<ChapterDocument::TableGrids> grids_;
  bool grows_ = false;
  // Keeps the documents' own layout from laying the rest out on timers of its own.
  std::unique_ptr<QObject> timerGuard_;
  double width_ = 0;
  double pageHeight_ = 0;
  mutable std::vector<Section> sections_;
  mutable std::vector<std::size_t> kept_; // stretches besides the last that hold documents, latest first
  mutable std::unique_ptr<Section> ahead_;
  mutable std::int64_t taken_ = 0;
};
