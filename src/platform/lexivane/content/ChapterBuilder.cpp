#include "platform/lexivane/content/ChapterBuilder.h"

#include "platform/foundation/CaseMapping.h"
#include "platform/lexivane/content/PackageReader.h"
#include "platform/lexivane/content/MarkupReader.h"
#include "platform/lexivane/content/TextCoding.h"
#include "platform/lexivane/content/detail/ReadingWork.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <optional>
#include <string_view>
#include <memory>
#include <unordered_map>
#include <vector>
#include <utility>

namespace {

using View = std::u16string_view;
using Block = ChapterText::Block;
using BlockKind = ChapterText::BlockKind;

using MarkupReader::Attribute;
using MarkupReader::Attributes;
using MarkupReader::isSpace;
using MarkupReader::localName;

template <std::size_t N>
bool among(std::string_view name, const std::array<std::string_view, N>& names)
{
  return std::ranges::find(names, name) != names.end();
}

constexpr std::array<std::string_view, 44> blockNames = {
    "address", "article", "aside",  "blockquote", "body",   "caption", "center", "dd",      "details",
    "dialog",  "dir",     "div",    "dl",         "dt",     "fieldset", "figcaption", "figure", "footer",
    "form",    "h1",      "h2",     "h3",         "h4",     "h5",      "h6",     "header",  "hgroup",
    "html",    "legend",  "li",     "main",       "menu",   "nav",     "ol",     "p",       "pre",
    "section", "summary", "table",  "tbody",      "thead",  "tfoot",   "tr",     "ul"};
constexpr std::array<std::string_view, 14> voidNames = {"area", "base", "br",   "col",   "embed",  "hr",    "img",
                                                        "input", "link", "meta", "param", "source", "track", "wbr"};
constexpr std::array<std::string_view, 7> skippedNames = {"head", "title", "template", "noscript",
                                                          "annotation", "annotation-xml", "object"};
constexpr std::array<std::string_view, 6> sectioningNames = {"body", "section", "article", "nav", "aside", "div"};

std::uint16_t styleOf(std::string_view name)
{
  if (name == "b" || name == "strong" || name == "th")
    return ChapterText::bold;
  if (name == "i" || name == "em" || name == "cite" || name == "var" || name == "dfn")
    return ChapterText::italic;
  if (name == "u" || name == "ins")
    return ChapterText::underline;
  if (name == "s" || name == "strike" || name == "del")
    return ChapterText::strikeOut;
  if (name == "sub")
    return ChapterText::subscript;
  if (name == "sup")
    return ChapterText::superscript;
  if (name == "code" || name == "kbd" || name == "samp" || name == "tt" || name == "pre")
    return ChapterText::monospace;
  if (name == "math")
    return ChapterText::math;
  return 0;
}

std::int32_t leadingNumber(const std::string& text, std::int32_t otherwise)
{
  std::int32_t value = 0;
  const auto start = text.find_first_not_of(' ');
  if (start == std::string::npos)
    return otherwise;
  const auto [end, error] = std::from_chars(text.data() + start, text.data() + text.size(), value);
  return error == std::errc() && end != text.data() + start ? value : otherwise;
}

bool hasClass(const std::string& classes, std::string_view name)
{
  std::size_t start = 0;
  while (start < classes.size()) {
    const auto end = std::min(classes.find(' ', start), classes.size());
    if (std::string_view(classes).substr(start, end - start) == name)
      return true;
    start = end + 1;
  }
  return false;
}

// A note or bibliography reference, by its semantics: epub:type or an ARIA role.
bool isCitation(const Attributes& attributes)
{
  const auto type = attributes.epubType();
  const auto role = attributes.text("role");
  return hasClass(type, "noteref") || hasClass(type, "biblioref") || hasClass(role, "doc-noteref") ||
         hasClass(role, "doc-biblioref");
}

constexpr auto noFrame = static_cast<std::size_t>(-1);

// Looks element names up by a view, without a string made for each.
struct NameHash {
  using is_transparent = void;
  std::size_t operator()(std::string_view name) const { return std::hash<std::string_view>{}(name); }
};

// One open element.
struct Frame {
  std::string name;
  bool block = false;
  bool skipped = false;
  bool svg = false;     // inside an inline picture
  bool svgRoot = false;
  bool svgTitle = false;
  bool list = false;
  bool quote = false;
  bool pre = false;
  bool figure = false;
  bool table = false;
  bool gridTable = false; // a table laid out as a grid: not inside another one's cell
  bool cell = false;      // a cell of such a table
  bool caption = false;
  bool captionTitle = false;
  bool listItemMarked = false; // its first block has had the marker
  std::uint16_t style = 0;
  // A link's target, shared by the text it holds: a long one is compared once per run.
  std::shared_ptr<const std::string> href;
  // The style of everything open down to here, and which frame's link is innermost.
  std::uint16_t combinedStyle = 0;
  std::size_t linkFrame = noFrame;
  std::int32_t listNumber = 0;
};

Frame frameNamed(std::string name)
{
  Frame frame;
  frame.name = std::move(name);
  return frame;
}

Frame skippedFrame(std::string name)
{
  auto frame = frameNamed(std::move(name));
  frame.skipped = true;
  return frame;
}

struct OpenFigure {
  std::int64_t start = 0;
  std::string imagePath;
  std::string alt;
  bool hasImage = false;
  std::int64_t captionStart = -1;
  std::int64_t captionEnd = -1;
  std::int64_t titleStart = -1;
  std::int64_t titleEnd = -1;
};

struct OpenList {
  bool ordered = false;
  std::int32_t next = 1;
  std::int32_t id = 0; // 1.. in the chapter, in the order the lists open
};

// Caption texts are shown on one line: separators become spaces, pictures go.
std::string captionText(View text)
{
  std::u16string out;
  bool space = false;
  for (const char16_t c : text) {
    if (c == ChapterText::objectReplacement)
      continue;
    if (isSpace(c) || c == ChapterText::lineSeparator || c == u'\u00A0') {
      space = !out.empty();
      continue;
    }
    if (space)
      out += u' ';
    space = false;
    out += c;
  }
  return TextCoding::utf8(out);
}

class Builder : public MarkupReader::TokenHandler {
public:
  Builder(std::u16string source, ChapterText& out) : source_(std::move(source)), out_(out) {}

  void run() { MarkupReader::scan(source_, *this); }

  // Tokens

  void text(View text) override { addText(text); }

  // A picture's own script and style are part of its markup.
  bool skipsScripts() const override { return !inSvg(); }

  void startTag(const std::string& qualified, const Attributes& attributes, bool selfClosing, std::size_t tagStart,
                std::size_t tagEnd) override
  {
    tagStart_ = tagStart;
    tagEnd_ = tagEnd;
    open(qualified, localName(qualified), attributes, selfClosing);
  }

  void endTag(const std::string& local, std::size_t tagStart, std::size_t tagEnd) override
  {
    tagStart_ = tagStart;
    tagEnd_ = tagEnd;
    // Inside a picture, a stray end tag does not close the text around it.
    const auto i = topmost(local);
    if (i == noFrame || (!svgRoots_.empty() && svgRoots_.back() > i))
      return;
    closeDownTo(i);
  }

  void endOfDocument(std::size_t end) override
  {
    tagEnd_ = end;
    while (!stack_.empty())
      pop();
    endBlock();
    finish();
  }

private:
  // Elements

  bool inSvg() const { return !stack_.empty() && stack_.back().svg; }
  bool skipping() const { return skipDepth_ > 0; }

  void open(const std::string& qualified, const std::string& local, const Attributes& attributes, bool selfClosing)
  {
    if (inSvg()) {
      auto frame = frameNamed(local);
      frame.svg = true;
      frame.svgTitle = local == "title" && svgAlt_.empty() && !svgTitleSeen_;
      svgTitleSeen_ = svgTitleSeen_ || frame.svgTitle;
      if (!selfClosing)
        push(std::move(frame));
      return;
    }
    if (skipping()) {
      if (!selfClosing && !among(local, voidNames))
        push(skippedFrame(local));
      return;
    }
    autoClose(local);
    if (among(local, blockNames) || local == "hr")
      blockBoundary();
    recordAnchor(local, attributes);
    if (among(local, skippedNames)) {
      if (!selfClosing)
        push(skippedFrame(local));
      return;
    }
    if (local == "svg")
      return openSvg(qualified, attributes, selfClosing);
    if (local == "img")
      return addImage(attributes);
    if (local == "br")
      return addLineBreak();
    if (local == "math") {
      const auto alt = attributes.find("alttext");
      if (alt && !alt->empty()) {
        // The alt text stands for the markup, which is not read.
        push(makeFrame(local, attributes));
        addText(*alt);
        stack_.back().skipped = true;
        ++skipDepth_;
        pop();
        if (!selfClosing)
          push(skippedFrame(local));
        return;
      }
    }
    bool gridCell = false;
    if (local == "td" || local == "th") {
      if (cellDepth_ > 0)
        cellBreak_ = true;
      else if (inGridRow())
        gridCell = startGridCell(attributes, local == "th");
      else
        startCell();
    }
    if (among(local, voidNames))
      return;
    auto frame = makeFrame(local, attributes);
    if (gridCell) {
      frame.cell = true;
      ++cellDepth_;
    }
    push(std::move(frame));
    if (selfClosing)
      pop();
  }

  Frame makeFrame(const std::string& local, const Attributes& attributes)
  {
    auto frame = frameNamed(local);
    frame.block = among(local, blockNames);
    frame.style = styleOf(local);
    if (isCitation(attributes))
      frame.style |= ChapterText::citation;
    if (local == "a" && attributes.find("href")) {
      frame.style |= ChapterText::link;
      if (auto href = attributes.text("href"); !href.empty())
        frame.href = std::make_shared<const std::string>(std::move(href));
    }
    if (local == "ol" || local == "ul") {
      frame.list = true;
      lists_.push_back({local == "ol", leadingNumber(attributes.text("start"), 1), ++listsOpened_});
    } else if (local == "li" && !lists_.empty()) {
      auto& list = lists_.back();
      list.next = leadingNumber(attributes.text("value"), list.next);
      frame.listNumber = list.next++;
    } else if (local == "blockquote" || local == "dd") {
      frame.quote = true;
      ++quoteDepth_;
    } else if (local == "pre") {
      frame.pre = true;
      ++preDepth_;
      skipNewline_ = true;
    } else if (local == "table") {
      frame.table = true;
      frame.gridTable = tableDepth_++ == 0 && cellDepth_ == 0;
      if (frame.gridTable)
        gridTable_ = ++tables_;
    } else if (local == "figure") {
      frame.figure = true;
      figures_.emplace_back().start = nextOffset();
    } else if (local == "figcaption" && !figures_.empty() && figures_.back().captionStart < 0) {
      frame.caption = true;
      figures_.back().captionStart = nextOffset();
    } else if (!stack_.empty() && stack_.back().caption && figures_.back().titleStart < 0 &&
               (local == "b" || local == "strong" || (local.size() == 2 && local[0] == 'h' && local[1] >= '1' &&
                                                      local[1] <= '6') ||
                hasClass(attributes.text("class"), "title"))) {
      frame.captionTitle = true;
      figures_.back().titleStart = nextOffset();
    }
    return frame;
  }

  void push(Frame frame)
  {
    if (frame.skipped)
      ++skipDepth_;
    const auto* outer = stack_.empty() ? nullptr : &stack_.back();
    frame.combinedStyle = frame.style | (outer ? outer->combinedStyle : 0);
    frame.linkFrame = frame.href ? stack_.size() : outer ? outer->linkFrame : noFrame;
    const auto at = stack_.size();
    openByName_[frame.name].push_back(at);
    if (frame.svgRoot)
      svgRoots_.push_back(at);
    if (frame.block)
      blockFrames_.push_back(at);
    stack_.push_back(std::move(frame));
    restyle();
  }

  void pop()
  {
    auto frame = std::move(stack_.back());
    stack_.pop_back();
    openByName_[frame.name].pop_back();
    if (frame.svgRoot)
      svgRoots_.pop_back();
    if (frame.block)
      blockFrames_.pop_back();
    if (hrefFrame_ != noFrame && hrefFrame_ >= stack_.size())
      hrefFrame_ = closedFrame;
    close(frame);
    restyle();
  }

  void close(const Frame& frame)
  {
    if (frame.skipped)
      --skipDepth_;
    if (frame.svgRoot)
      return closeSvg(frame);
    if (frame.svg)
      return;
    if (frame.block)
      blockBoundary();
    if (frame.cell)
      --cellDepth_;
    if (frame.gridTable)
      gridTable_ = 0;
    if (frame.list)
      lists_.pop_back();
    if (frame.quote)
      --quoteDepth_;
    if (frame.pre)
      --preDepth_;
    if (frame.table)
      --tableDepth_;
    if (frame.captionTitle && !figures_.empty())
      figures_.back().titleEnd = static_cast<std::int64_t>(text().size());
    if (frame.caption && !figures_.empty())
      figures_.back().captionEnd = static_cast<std::int64_t>(text().size());
    if (frame.figure)
      closeFigure();
  }

  // The innermost open element of that name, or noFrame: found without walking the open
  // elements, which markup that never closes them leaves by the thousand.
  std::size_t topmost(std::string_view name) const
  {
    ++ReadingWork::counts.elementsSearched;
    const auto found = openByName_.find(name);
    return found == openByName_.end() || found->second.empty() ? noFrame : found->second.back();
  }

  std::size_t topmostOf(std::initializer_list<std::string_view> names) const
  {
    std::size_t at = noFrame;
    for (const auto name : names)
      if (const auto i = topmost(name); i != noFrame && (at == noFrame || i > at))
        at = i;
    return at;
  }

  void closeDownTo(std::size_t i)
  {
    while (stack_.size() > i)
      pop();
  }

  // The text from here on takes the style of every element open and the innermost link,
  // which the top frame holds: elements left open by the thousand cost no more.
  void restyle()
  {
    const auto link = stack_.empty() ? noFrame : stack_.back().linkFrame;
    style_ = stack_.empty() ? 0 : stack_.back().combinedStyle;
    ReadingWork::counts.framesStyled += stack_.empty() ? 0 : 1;
    if (link == hrefFrame_)
      return;
    hrefFrame_ = link;
    if (link == noFrame)
      href_.reset();
    else
      href_ = stack_[link].href;
  }

  // A start tag that real HTML lets close an element left open: a paragraph ends at
  // the next block, an item at the next item, a cell at the next cell.
  void autoClose(const std::string& local)
  {
    // The innermost target, unless a boundary (or, for inline only, a block) lies within it.
    auto closeUpTo = [this](std::initializer_list<std::string_view> targets,
                            std::initializer_list<std::string_view> boundaries, bool inlineOnly) {
      const auto target = topmostOf(targets);
      if (target == noFrame)
        return;
      auto boundary = topmostOf(boundaries);
      if (inlineOnly && !blockFrames_.empty() && (boundary == noFrame || blockFrames_.back() > boundary))
        boundary = blockFrames_.back();
      if (boundary == noFrame || boundary <= target)
        closeDownTo(target);
    };
    if (local == "li")
      closeUpTo({"li"}, {"ol", "ul", "menu", "dir"}, false);
    else if (local == "dt" || local == "dd")
      closeUpTo({"dt", "dd"}, {"dl"}, false);
    else if (local == "tr")
      closeUpTo({"tr"}, {"table", "tbody", "thead", "tfoot"}, false);
    else if (local == "td" || local == "th")
      closeUpTo({"td", "th"}, {"tr", "table"}, false);
    if (among(local, blockNames) && local != "html" && local != "body")
      closeUpTo({"p"}, {}, true);
  }

  void recordAnchor(const std::string& local, const Attributes& attributes)
  {
    auto id = attributes.text("id");
    if (id.empty() && local == "a")
      id = attributes.text("name");
    const auto type = attributes.epubType();
    if (!id.empty() && out_.anchors.emplace(id, nextOffset()).second && !type.empty())
      out_.anchorTypes.emplace(id, type);
    if (!type.empty() && out_.sectionType.empty() && among(local, sectioningNames))
      out_.sectionType = type;
  }

  // Text

  std::u16string& text() { return out_.text; }

  // Where the next character of content will go.
  std::int64_t nextOffset() const
  {
    const auto size = static_cast<std::int64_t>(out_.text.size());
    if (inBlock_)
      return size + (pendingSpace_ ? 1 : 0);
    return size == 0 ? 0 : size + 1;
  }

  void addText(View content)
  {
    if (inSvg()) {
      if (stack_.back().svgTitle)
        svgAlt_ += content;
      return;
    }
    if (skipping())
      return;
    for (const char16_t c : content) {
      if (preDepth_ > 0) {
        if (c == u'\r')
          continue;
        if (c == u'\n') {
          if (!std::exchange(skipNewline_, false))
            put(ChapterText::lineSeparator);
          continue;
        }
        skipNewline_ = false;
        put(c);
      } else if (isSpace(c)) {
        if (!pendingSpace_) {
          spaceStyle_ = style_;
          spaceHref_ = href_;
        }
        pendingSpace_ = inBlock_ && !suppressSpace_;
      } else {
        put(c);
      }
    }
  }

  void put(char16_t c)
  {
    ensureBlock();
    // A new line of a cell, for block content after other content.
    if (std::exchange(cellBreak_, false) && cellDepth_ > 0 && !block_.cells.empty() &&
        static_cast<std::int64_t>(text().size()) > block_.cells.back().start && c != ChapterText::lineSeparator) {
      pendingSpace_ = false;
      append(ChapterText::lineSeparator, 0, nullptr);
    }
    // A collapsed space keeps the style of the text it was written in.
    if (pendingSpace_ && c != ChapterText::lineSeparator)
      append(u' ', spaceStyle_, spaceHref_);
    pendingSpace_ = false;
    suppressSpace_ = false;
    append(c, style_, href_);
  }

  void append(char16_t c) { append(c, style_, href_); }

  void append(char16_t c, std::uint16_t style, const std::shared_ptr<const std::string>& href)
  {
    auto& content = text();
    content.push_back(c);
    if (style == 0 && !href)
      return;
    const auto at = static_cast<std::int64_t>(content.size()) - 1;
    auto& runs = block_.runs;
    if (!runs.empty() && runs.back().start + runs.back().length == at && runs.back().style == style &&
        sameHrefAsLastRun(href)) {
      ++runs.back().length;
      return;
    }
    runs.push_back({at, 1, style, href});
    lastRunHref_ = href;
  }

  // The last run's link, by the text it was taken from; another link's text of the same
  // target is compared once, then taken for the run's.
  bool sameHrefAsLastRun(const std::shared_ptr<const std::string>& href)
  {
    if (href == lastRunHref_)
      return true;
    ReadingWork::counts.linkCharactersCompared += href ? href->size() : 0;
    if ((href ? std::string_view(*href) : std::string_view()) != block_.runs.back().href())
      return false;
    lastRunHref_ = href;
    return true;
  }

  void ensureBlock()
  {
    if (inBlock_)
      return;
    block_ = Block{};
    describeBlock(block_);
    const bool row = block_.kind == BlockKind::tableRow;
    // Two tables are never adjacent: a table is framed, and a block follows its frame.
    if (row && !out_.blocks.empty() && out_.blocks.back().kind == BlockKind::tableRow &&
        out_.blocks.back().table != block_.table)
      addEmptyBlock();
    // A table's frame takes a place even at the chapter's start.
    if (!text().empty() || row)
      text().push_back(ChapterText::blockSeparator);
    block_.start = static_cast<std::int64_t>(text().size());
    inBlock_ = true;
  }

  void addEmptyBlock()
  {
    text().push_back(ChapterText::blockSeparator);
    Block empty;
    empty.start = static_cast<std::int64_t>(text().size());
    out_.blocks.push_back(std::move(empty));
  }

  // Block content inside a table's cell stays in the cell, on a line of its own.
  void blockBoundary()
  {
    if (cellDepth_ > 0)
      cellBreak_ = true;
    else
      endBlock();
  }

  // The innermost table element open is a row of the table laid out as a grid.
  bool inGridRow() const
  {
    if (tableDepth_ != 1 || gridTable_ == 0)
      return false;
    const auto row = topmost("tr");
    const auto table = topmostOf({"table", "tbody", "thead", "tfoot"});
    return row != noFrame && (table == noFrame || row > table);
  }

  bool startGridCell(const Attributes& attributes, bool header)
  {
    ensureBlock();
    pendingSpace_ = false;
    // Text of the row before its first cell is a cell of its own.
    if (block_.cells.empty() && static_cast<std::int64_t>(text().size()) > block_.start)
      block_.cells.push_back({block_.start, 1, false});
    if (!block_.cells.empty())
      append(u'\t', 0, nullptr);
    block_.cells.push_back({static_cast<std::int64_t>(text().size()),
                            std::clamp(leadingNumber(attributes.text("colspan"), 1), 1, 64), header});
    suppressSpace_ = true;
    cellBreak_ = false;
    return true;
  }

  // The innermost block element decides what the block is.
  void describeBlock(Block& block)
  {
    block.listDepth = static_cast<std::uint8_t>(std::min<std::size_t>(lists_.size(), 255));
    block.quoteDepth = static_cast<std::uint8_t>(std::min(quoteDepth_, 255));
    block.centered = !figures_.empty();
    block.inFigure = !figures_.empty();
    block.inTable = tableDepth_ > 0;
    // Only the innermost block element: those inside pictures and skipped elements, which
    // are not blocks, hold no text.
    if (!blockFrames_.empty()) {
      auto& frame = stack_[blockFrames_.back()];
      const auto& name = frame.name;
      if (name.size() == 2 && name[0] == 'h' && name[1] >= '1' && name[1] <= '6') {
        block.kind = BlockKind::heading;
        block.headingLevel = static_cast<std::uint8_t>(name[1] - '0');
      } else if (name == "li") {
        if (!std::exchange(frame.listItemMarked, true)) {
          block.kind = BlockKind::listItem;
          block.orderedList = !lists_.empty() && lists_.back().ordered;
          block.listNumber = frame.listNumber;
          block.list = lists_.empty() ? 0 : lists_.back().id;
        }
      } else if (name == "pre") {
        block.kind = BlockKind::preformatted;
      } else if (name == "figcaption") {
        block.kind = BlockKind::caption;
      } else if (name == "tr") {
        block.kind = BlockKind::tableRow;
        block.table = gridTable_;
      }
    }
  }

  void endBlock()
  {
    if (!inBlock_)
      return;
    block_.length = static_cast<std::int64_t>(text().size()) - block_.start;
    out_.blocks.push_back(std::move(block_));
    inBlock_ = false;
    pendingSpace_ = false;
    suppressSpace_ = false;
  }

  void addLineBreak()
  {
    if (skipping())
      return;
    pendingSpace_ = false;
    put(ChapterText::lineSeparator);
    suppressSpace_ = true;
  }

  void startCell()
  {
    if (!inBlock_)
      return;
    pendingSpace_ = false;
    append(u'\t');
    suppressSpace_ = true;
  }

  // Pictures

  void addPicture(std::string path, std::string alt, const Attributes& attributes)
  {
    put(ChapterText::objectReplacement);
    out_.images.push_back({static_cast<std::int64_t>(text().size()) - 1, path, alt,
                           leadingNumber(attributes.text("width"), 0), leadingNumber(attributes.text("height"), 0)});
    // The innermost figure still without a picture (clang 14 cannot compile a reversed view).
    const auto open = std::find_if(figures_.rbegin(), figures_.rend(), [](const auto& figure) { return !figure.hasImage; });
    if (open != figures_.rend()) {
      open->hasImage = true;
      open->imagePath = std::move(path);
      open->alt = std::move(alt);
    }
  }

  void addImage(const Attributes& attributes)
  {
    auto source = attributes.text("src");
    if (source.empty())
      source = attributes.text("href");
    addPicture(PackageReader::resolve(out_.path, source).value_or(""), attributes.text("alt"), attributes);
  }

  void openSvg(const std::string& qualified, const Attributes& attributes, bool selfClosing)
  {
    svgQualified_ = qualified;
    svgStart_ = tagStart_;
    svgAlt_.clear();
    svgTitleSeen_ = false;
    svgAttributes_ = std::make_shared<Attributes>(attributes);
    auto frame = frameNamed("svg");
    frame.svg = true;
    frame.svgRoot = true;
    if (selfClosing)
      return closeSvg(frame);
    push(std::move(frame));
  }

  void closeSvg(const Frame&)
  {
    const View src(source_);
    auto markup = TextCoding::utf8(src.substr(svgStart_, std::min(tagEnd_, src.size()) - svgStart_));
    const auto closing = "</" + svgQualified_ + ">";
    if (!markup.ends_with(">") || String::asciiLowercased(markup).rfind("</" + svgQualified_) == std::string::npos)
      markup += closing;
    markup = withNamespaces(std::move(markup));
    out_.inlineSvgs.push_back(std::move(markup));
    const auto path = ChapterBuilder::inlineSvgPath(out_.spineIndex, out_.inlineSvgs.size());
    addPicture(path, captionText(svgAlt_), *svgAttributes_);
    svgAttributes_.reset();
  }

  // Inline SVG inherits its namespaces from the page; served alone it must declare them.
  std::string withNamespaces(std::string markup) const
  {
    const auto tagEnd = markup.find('>');
    const auto rootTag = markup.substr(0, tagEnd);
    const auto colon = svgQualified_.find(':');
    const auto prefix = colon == std::string::npos ? std::string() : svgQualified_.substr(0, colon);
    std::string declarations;
    const auto own = prefix.empty() ? std::string("xmlns=") : "xmlns:" + prefix + "=";
    if (rootTag.find(own) == std::string::npos)
      declarations += " " + own + "\"http://www.w3.org/2000/svg\"";
    if (markup.find("xlink:") != std::string::npos && rootTag.find("xmlns:xlink") == std::string::npos)
      declarations += " xmlns:xlink=\"http://www.w3.org/1999/xlink\"";
    markup.insert(1 + svgQualified_.size(), declarations);
    return markup;
  }

  void closeFigure()
  {
    auto figure = std::move(figures_.back());
    figures_.pop_back();
    if (!figure.hasImage)
      return;
    const View content(out_.text);
    const auto slice = [&](std::int64_t start, std::int64_t end) {
      start = std::clamp<std::int64_t>(start, 0, static_cast<std::int64_t>(content.size()));
      end = std::clamp<std::int64_t>(end, start, static_cast<std::int64_t>(content.size()));
      return content.substr(static_cast<std::size_t>(start), static_cast<std::size_t>(end - start));
    };
    ChapterText::Figure record;
    record.offset = std::min<std::int64_t>(figure.start, static_cast<std::int64_t>(content.size()));
    record.imagePath = std::move(figure.imagePath);
    record.altText = std::move(figure.alt);
    if (figure.captionStart >= 0) {
      const auto captionEnd = figure.captionEnd >= 0 ? figure.captionEnd : static_cast<std::int64_t>(content.size());
      if (figure.titleStart >= 0 && figure.titleEnd >= figure.titleStart) {
        record.captionTitle = captionText(slice(figure.titleStart, figure.titleEnd));
        record.captionBody = captionText(std::u16string(slice(figure.captionStart, figure.titleStart)) + u" " +
                                         std::u16string(slice(figure.titleEnd, captionEnd)));
      } else {
        record.captionBody = captionText(slice(figure.captionStart, captionEnd));
      }
    }
    pendingFigures_.push_back(std::move(record));
  }

  void finish()
  {
    if (!out_.blocks.empty() && out_.blocks.back().kind == BlockKind::tableRow)
      addEmptyBlock();
    const auto length = static_cast<std::int64_t>(out_.text.size());
    for (auto& [id, offset] : out_.anchors)
      offset = std::min(offset, length);
    std::ranges::stable_sort(pendingFigures_, {}, &ChapterText::Figure::offset);
    out_.figures = std::move(pendingFigures_);
    // Grown by appending, the text and its blocks held up to twice their size, and a
    // book's chapters stay in memory while it is open.
    out_.text.shrink_to_fit();
    out_.blocks.shrink_to_fit();
  }

  std::u16string source_;
  ChapterText& out_;
  std::size_t tagStart_ = 0;
  std::size_t tagEnd_ = 0;
  std::vector<Frame> stack_;
  std::vector<OpenList> lists_;
  std::int32_t listsOpened_ = 0;
  // Where the open elements of each name, the pictures' roots and the blocks lie in stack_.
  std::unordered_map<std::string, std::vector<std::size_t>, NameHash, std::equal_to<>> openByName_;
  std::vector<std::size_t> svgRoots_;
  std::vector<std::size_t> blockFrames_;
  std::vector<OpenFigure> figures_;
  std::vector<ChapterText::Figure> pendingFigures_;
  int skipDepth_ = 0;
  int quoteDepth_ = 0;
  int preDepth_ = 0;
  int tableDepth_ = 0;
  int tables_ = 0;
  int gridTable_ = 0;
  int cellDepth_ = 0;
  bool cellBreak_ = false;
  bool skipNewline_ = false;
  bool inBlock_ = false;
  bool pendingSpace_ = false;
  bool suppressSpace_ = false;
  Block block_;
  std::uint16_t style_ = 0;
  std::shared_ptr<const std::string> href_;
  std::shared_ptr<const std::string> lastRunHref_; // the link the block's last run was written with
  // The frame href_ was taken from; a closed one's place may hold another link.
  static constexpr auto closedFrame = noFrame - 1;
  std::size_t hrefFrame_ = noFrame;
  std::uint16_t spaceStyle_ = 0;
  std::shared_ptr<const std::string> spaceHref_;
  std::string svgQualified_;
  std::size_t svgStart_ = 0;
  std::u16string svgAlt_;
  bool svgTitleSeen_ = false;
  std::shared_ptr<Attributes> svgAttributes_;
};

} // namespace

namespace ChapterBuilder {

ChapterText build(const std::string& bytes, std::int32_t spineIndex, std::string idref, std::string path)
{
  ChapterText chapter;
  chapter.spineIndex = spineIndex;
  chapter.idref = std::move(idref);
  chapter.path = std::move(path);
  Builder(MarkupReader::decode(bytes), chapter).run();
  return chapter;
}

std::string inlineSvgPath(std::int32_t spineIndex, std::size_t number)
{
  return "inline-svg/" + std::to_string(spineIndex) + "/" + std::to_string(number) + ".svg";
}

} // namespace ChapterBuilder
