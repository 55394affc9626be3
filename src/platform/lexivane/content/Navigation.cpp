#include "platform/lexivane/content/Navigation.h"

#include "platform/foundation/PercentEncoding.h"
#include "platform/lexivane/content/PackageReader.h"
#include "platform/lexivane/content/BookText.h"
#include "platform/lexivane/content/MarkupReader.h"
#include "platform/lexivane/content/TextCoding.h"

#include <algorithm>
#include <array>
#include <string_view>

namespace {

bool hasWord(std::string_view list, std::string_view word)
{
  std::size_t start = 0;
  while (start < list.size()) {
    const auto end = std::min(list.find_first_of(" \t\n", start), list.size());
    if (list.substr(start, end - start) == word)
      return true;
    start = end + 1;
  }
  return false;
}

// Labels are shown on one line.
std::string collapsed(const std::u16string& text)
{
  std::u16string out;
  bool space = false;
  for (const char16_t c : text) {
    if (MarkupReader::isSpace(c) || c == u'\u00A0' || c == u'\u2028') {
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

// A target as written in the document at `base`: its location, and the epub:type of
// what it points at.
struct Target {
  std::optional<JQBookLocation> location;
  std::string type;
};

Target targetOf(const BookText& book, const std::string& base, const std::string& href)
{
  if (href.empty())
    return {};
  const auto hash = href.find('#');
  std::string fragment;
  if (hash != std::string::npos)
    fragment = PercentEncoding::removingPercentEncoding(href.substr(hash + 1)).value_or(href.substr(hash + 1));
  const auto path = hash == 0 ? std::optional<std::string>(base) : PackageReader::resolve(base, href);
  if (!path)
    return {};
  const auto spine = book.spineIndexOf(*path);
  const auto* chapter = book.chapter(spine);
  if (!chapter)
    return {};
  if (fragment.empty())
    return {book.location(spine, 0), chapter->sectionType};
  const auto* offset = chapter->anchor(fragment);
  if (!offset)
    return {};
  const auto type = chapter->anchorTypes.find(fragment);
  return {book.location(spine, *offset), type == chapter->anchorTypes.end() ? "" : type->second};
}

// Builds the tree as the documents' handlers report entries.
class Tree {
public:
  explicit Tree(BookNavigation& navigation) : navigation_(navigation) {}

  void open()
  {
    BookNavigation::Entry entry;
    entry.parent = open_.empty() ? 0 : open_.back();
    entry.depth = static_cast<std::int32_t>(open_.size()) + 1;
    navigation_.entries.push_back(std::move(entry));
    const auto id = static_cast<std::int32_t>(navigation_.entries.size());
    if (open_.empty())
      navigation_.topLevel.push_back(id);
    else
      navigation_.entries[static_cast<std::size_t>(open_.back()) - 1].children.push_back(id);
    open_.push_back(id);
  }
  void close()
  {
    if (!open_.empty())
      open_.pop_back();
  }
  BookNavigation::Entry* current()
  {
    return open_.empty() ? nullptr : &navigation_.entries[static_cast<std::size_t>(open_.back()) - 1];
  }
  void finish() { navigation_.hasTableOfContents = !navigation_.entries.empty(); }

private:
  BookNavigation& navigation_;
  std::vector<std::int32_t> open_;
};

std::int32_t kindFor(const std::string& linkType, const Target& target)
{
  const auto kind = NavigationReader::kindOf(linkType);
  return kind != BookNavigation::chapter || !linkType.empty() ? kind : NavigationReader::kindOf(target.type);
}

// The EPUB 3 navigation document: <nav epub:type="toc"> and <nav epub:type="page-list">.
class NavigationDocument : public MarkupReader::Handler {
public:
  NavigationDocument(const BookText& book, std::string path, BookNavigation& navigation)
      : book_(book), path_(std::move(path)), navigation_(navigation), tree_(navigation)
  {
  }

  void startElement(const std::string& qualified, const MarkupReader::Attributes& attributes, bool selfClosing,
                    std::size_t, std::size_t) override
  {
    const auto name = MarkupReader::localName(qualified);
    if (name == "nav") {
      const auto type = attributes.epubType();
      // The first toc and the first page list count; later ones are ignored.
      if (hasWord(type, "toc") && !navigation_.hasTableOfContents && !sawToc_)
        nav_ = Nav::toc, sawToc_ = true;
      else if (hasWord(type, "page-list") && !sawPages_)
        nav_ = Nav::pages, sawPages_ = true;
      else
        nav_ = Nav::other;
      navDepth_ = 1;
      return;
    }
    if (nav_ == Nav::none)
      return;
    ++navDepth_; // every start has its end, also a self-closing one
    if (name == "ol" || name == "ul") {
      items_.push_back(false);
      return;
    }
    if (name == "li") {
      // As in HTML, an item starts after the one before it in its list, closed or not.
      if (!items_.empty() && items_.back())
        closeItem();
      items_.push_back(true);
      if (nav_ == Nav::toc)
        tree_.open();
      itemHasLabel_ = false;
      return;
    }
    if ((name == "a" || name == "span") && !itemHasLabel_ && !selfClosing) {
      label_.clear();
      labelDepth_ = navDepth_;
      href_ = name == "a" ? attributes.text("href") : "";
      linkType_ = attributes.epubType();
      collecting_ = true;
    }
  }

  void endElement(const std::string& qualified, std::size_t, std::size_t) override
  {
    if (nav_ == Nav::none)
      return;
    const auto name = MarkupReader::localName(qualified);
    if (collecting_ && navDepth_ == labelDepth_ && (name == "a" || name == "span"))
      label();
    if (name == "li" && !items_.empty() && items_.back())
      closeItem();
    if ((name == "ol" || name == "ul") && !items_.empty()) {
      while (!items_.empty() && items_.back())
        closeItem();
      if (!items_.empty())
        items_.pop_back();
    }
    if (--navDepth_ <= 0 || name == "nav") {
      while (!items_.empty() && items_.back())
        closeItem();
      items_.clear();
      if (nav_ == Nav::toc)
        tree_.finish();
      nav_ = Nav::none;
      navDepth_ = 0;
    }
  }

  void text(std::u16string_view text) override
  {
    if (collecting_)
      label_ += text;
  }

private:
  enum class Nav { none, toc, pages, other };

  void closeItem()
  {
    items_.pop_back();
    if (nav_ == Nav::toc)
      tree_.close();
  }

  void label()
  {
    collecting_ = false;
    itemHasLabel_ = true;
    const auto target = targetOf(book_, path_, href_);
    if (nav_ == Nav::toc) {
      if (auto* entry = tree_.current()) {
        entry->title = collapsed(label_);
        entry->location = target.location;
        entry->kind = kindFor(linkType_, target);
      }
    } else if (nav_ == Nav::pages && !href_.empty()) {
      navigation_.pages.push_back({collapsed(label_), target.location});
    }
  }

  const BookText& book_;
  std::string path_;
  BookNavigation& navigation_;
  Tree tree_;
  Nav nav_ = Nav::none;
  int navDepth_ = 0;
  bool sawToc_ = false;
  bool sawPages_ = false;
  bool itemHasLabel_ = false;
  bool collecting_ = false;
  int labelDepth_ = 0;
  std::vector<bool> items_; // open lists (false) and items (true), innermost last
  std::u16string label_;
  std::string href_;
  std::string linkType_;
};

// The EPUB 2 NCX: navMap's navPoints and pageList's pageTargets, each with a navLabel
// and a content element.
class Ncx : public MarkupReader::Handler {
public:
  Ncx(const BookText& book, std::string path, BookNavigation& navigation, bool wantToc, bool wantPages)
      : book_(book), path_(std::move(path)), navigation_(navigation), tree_(navigation), wantToc_(wantToc),
        wantPages_(wantPages)
  {
  }

  void startElement(const std::string& qualified, const MarkupReader::Attributes& attributes, bool selfClosing,
                    std::size_t, std::size_t) override
  {
    const auto name = MarkupReader::localName(qualified);
    if (name == "navmap" && wantToc_) {
      inMap_ = true;
    } else if (name == "pagelist" && wantPages_) {
      inPages_ = true;
    } else if (name == "navpoint" && inMap_ && !selfClosing) {
      tree_.open();
      pointType_ = attributes.text("class");
    } else if (name == "pagetarget" && inPages_ && !selfClosing) {
      page_ = BookNavigation::Page{};
      inPage_ = true;
    } else if (name == "navlabel") {
      labelDone_ = false;
    } else if (name == "text" && !labelDone_) {
      label_.clear();
      collecting_ = true;
    } else if (name == "content") {
      const auto target = targetOf(book_, path_, attributes.text("src"));
      if (inPage_) {
        page_.location = target.location;
      } else if (auto* entry = inMap_ ? tree_.current() : nullptr; entry && !entry->location) {
        entry->location = target.location;
        entry->kind = kindFor(pointType_, target);
      }
    }
  }

  void endElement(const std::string& qualified, std::size_t, std::size_t) override
  {
    const auto name = MarkupReader::localName(qualified);
    if (name == "text" && collecting_) {
      collecting_ = false;
      labelDone_ = true;
      if (inPage_)
        page_.label = collapsed(label_);
      else if (auto* entry = inMap_ ? tree_.current() : nullptr; entry && entry->title.empty())
        entry->title = collapsed(label_);
    } else if (name == "navpoint" && inMap_) {
      tree_.close();
    } else if (name == "pagetarget" && inPage_) {
      inPage_ = false;
      navigation_.pages.push_back(std::move(page_));
    } else if (name == "navmap" && inMap_) {
      inMap_ = false;
      tree_.finish();
    } else if (name == "pagelist") {
      inPages_ = false;
    }
  }

  void text(std::u16string_view text) override
  {
    if (collecting_)
      label_ += text;
  }

private:
  const BookText& book_;
  std::string path_;
  BookNavigation& navigation_;
  Tree tree_;
  bool wantToc_;
  bool wantPages_;
  bool inMap_ = false;
  bool inPages_ = false;
  bool inPage_ = false;
  bool collecting_ = false;
  bool labelDone_ = false;
  std::u16string label_;
  std::string pointType_;
  BookNavigation::Page page_;
};

} // namespace

const BookNavigation::Entry* BookNavigation::entry(std::int32_t id) const
{
  if (id < 1 || id > static_cast<std::int32_t>(entries.size()))
    return nullptr;
  return &entries[static_cast<std::size_t>(id) - 1];
}

std::int32_t BookNavigation::entryAt(const JQBookLocation& location) const
{
  std::int32_t found = 0;
  const JQBookLocation* best = nullptr;
  for (std::size_t i = 0; i < entries.size(); ++i) {
    const auto& candidate = entries[i].location;
    if (!candidate || candidate->compare(location) == 2)
      continue;
    if (!best || best->compare(candidate) != 2) {
      best = &*candidate;
      found = static_cast<std::int32_t>(i) + 1;
    }
  }
  return found;
}

std::string BookNavigation::pageLabelAt(const JQBookLocation& location) const
{
  if (!pageOrder.empty()) {
    // The first page after `location`; the one before it is the greatest at or before,
    // the later page of equals.
    const auto after = std::upper_bound(pageOrder.begin(), pageOrder.end(), location,
                                        [this](const JQBookLocation& target, std::uint32_t index) {
                                          return target.compare(pages[index].location) == 0;
                                        });
    return after == pageOrder.begin() ? "" : pages[*std::prev(after)].label;
  }
  const Page* best = nullptr;
  for (const auto& page : pages) {
    if (!page.location || page.location->compare(location) == 2)
      continue;
    if (!best || best->location->compare(page.location) != 2)
      best = &page;
  }
  return best ? best->label : "";
}

void BookNavigation::indexPages()
{
  pageOrder.clear();
  for (std::size_t i = 0; i < pages.size(); ++i)
    if (pages[i].location)
      pageOrder.push_back(static_cast<std::uint32_t>(i));
  std::stable_sort(pageOrder.begin(), pageOrder.end(), [this](std::uint32_t a, std::uint32_t b) {
    return pages[a].location->compare(pages[b].location) == 0;
  });
}

std::string BookNavigation::chapterTitleAt(const JQBookLocation& location) const
{
  const auto* found = entry(entryAt(location));
  return found ? found->title : "";
}

namespace NavigationReader {

std::int32_t kindOf(const std::string& epubType)
{
  static constexpr std::array<std::string_view, 14> front = {
      "cover",    "frontmatter", "titlepage", "halftitlepage", "copyright-page", "dedication", "epigraph",
      "foreword", "preface",     "toc",       "acknowledgments", "imprint",      "imprimatur", "seriespage"};
  static constexpr std::array<std::string_view, 12> back = {"backmatter", "index",    "glossary",  "bibliography",
                                                            "appendix",   "afterword", "endnotes", "rearnotes",
                                                            "colophon",   "index-group", "footnotes", "landmarks"};
  static constexpr std::array<std::string_view, 3> parts = {"part", "volume", "unit"};
  const auto any = [&](const auto& words) {
    return std::ranges::any_of(words, [&](std::string_view word) { return hasWord(epubType, word); });
  };
  if (any(front))
    return BookNavigation::frontMatter;
  if (any(back))
    return BookNavigation::backMatter;
  if (any(parts))
    return BookNavigation::part;
  return BookNavigation::chapter;
}

BookNavigation read(const std::string& documentPath, const std::string& documentBytes, const std::string& ncxPath,
                    const std::string& ncxBytes, const BookText& book)
{
  BookNavigation navigation;
  if (!documentPath.empty()) {
    NavigationDocument handler(book, documentPath, navigation);
    MarkupReader::read(MarkupReader::decode(documentBytes), handler);
  }
  const bool wantToc = !navigation.hasTableOfContents;
  const bool wantPages = navigation.pages.empty();
  if (!ncxPath.empty() && (wantToc || wantPages)) {
    if (wantToc) {
      navigation.entries.clear();
      navigation.topLevel.clear();
    }
    Ncx handler(book, ncxPath, navigation, wantToc, wantPages);
    MarkupReader::read(MarkupReader::decode(ncxBytes), handler);
  }
  navigation.indexPages();
  return navigation;
}

} // namespace NavigationReader
