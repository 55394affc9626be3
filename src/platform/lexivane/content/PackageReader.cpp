#include "platform/lexivane/content/PackageReader.h"

#include "platform/foundation/CaseMapping.h"
#include "platform/foundation/PercentEncoding.h"
#include "platform/lexivane/content/MarkupReader.h"
#include "platform/lexivane/content/ZipContainer.h"

#include <QXmlStreamReader>

#include <algorithm>
#include <array>
#include <cctype>
#include <cstring>
#include <map>
#include <regex>
#include <string_view>

namespace {

using Damaged = ZipContainer::Damaged;

std::string trimmed(const QString& text)
{
  return text.simplified().toStdString();
}

// Names are compared without their prefixes: real books use prefixes they never declare.
QStringView localPart(QStringView name)
{
  const auto colon = name.lastIndexOf(u':');
  return colon < 0 ? name : name.mid(colon + 1);
}

bool is(const QXmlStreamReader& reader, QStringView local)
{
  return localPart(reader.qualifiedName()) == local;
}

std::string attribute(const QXmlStreamReader& reader, QStringView local)
{
  for (const auto& attribute : reader.attributes())
    if (localPart(attribute.qualifiedName()) == local)
      return attribute.value().toString().toStdString();
  return "";
}

// A reader over one document of the container, without namespace processing. A DTD
// that declares entities refuses the document: they would not be resolved. The bytes
// are decoded first, as chapters are, so that a sequence that is not UTF-8 reads as
// U+FFFD instead of ending the document where it stands.
class Document {
public:
  Document(const std::string& bytes, std::string path) : path_(std::move(path))
  {
    reader_.setNamespaceProcessing(false);
    reader_.addData(QString::fromStdU16String(MarkupReader::decode(bytes)));
  }

  // The next start element; false at the end of what could be read.
  bool nextElement()
  {
    while (!reader_.atEnd()) {
      const auto token = reader_.readNext();
      if (token == QXmlStreamReader::DTD && !reader_.entityDeclarations().isEmpty())
        throw Damaged("the document " + path_ + " declares entities, which are not read", "entities declared");
      if (token == QXmlStreamReader::StartElement)
        return true;
    }
    return false;
  }
  // The element's text, with nested markup dropped.
  std::string text() { return trimmed(reader_.readElementText(QXmlStreamReader::IncludeChildElements)); }
  // What ended the reading early; empty when the document was read to its end.
  std::string error() const
  {
    if (!reader_.hasError())
      return "";
    return reader_.errorString().toStdString() + " at line " + std::to_string(reader_.lineNumber());
  }
  const QXmlStreamReader& operator*() const { return reader_; }
  const std::string& path() const { return path_; }

private:
  QXmlStreamReader reader_;
  std::string path_;
};

std::string folderOf(const std::string& path)
{
  const auto slash = path.rfind('/');
  return slash == std::string::npos ? "" : path.substr(0, slash + 1);
}

std::string rootfilePath(ZipContainer& container)
{
  const std::string name = "META-INF/container.xml";
  if (!container.contains(name))
    throw Damaged("the book has no META-INF/container.xml", "no container");
  Document document(container.read(name), name);
  std::string first;
  while (document.nextElement()) {
    if (!is(*document, u"rootfile"))
      continue;
    const auto path = attribute(*document, u"full-path");
    const auto type = attribute(*document, u"media-type");
    if (!path.empty() && (type.empty() || type == "application/oebps-package+xml"))
      return path;
    if (first.empty())
      first = path;
  }
  if (first.empty())
    throw Damaged("META-INF/container.xml names no package document", "no package document");
  return first;
}

struct ManifestItem {
  std::string path;
  std::string mediaType;
  std::string properties;
};

// What the package document says, before the navigation and the spine's documents.
struct PackageDocument {
  std::string path;
  std::map<std::string, ManifestItem> manifest;
  std::vector<std::pair<std::string, bool>> spine; // idref, linear
  std::string ncxId;
  std::string guideCoverPath;
  std::string coverMetaId;
  std::string uniqueIdentifierId;
  std::vector<std::string> titleIds;
  std::vector<std::string> titles;
  std::vector<std::string> creatorIds;
  std::map<std::string, std::string> fileAs;   // refined id -> file-as
  std::map<std::string, std::string> titleType; // refined id -> title-type
  std::map<std::string, std::string> identifiers; // id -> value
  std::string xmlError;                           // what ended the reading early
};

std::string refinedId(const std::string& refines)
{
  return refines.starts_with("#") ? refines.substr(1) : refines;
}

void readMeta(Document& document, PackageDocument& package, PackageInfo& info)
{
  const auto property = attribute(*document, u"property");
  const auto name = attribute(*document, u"name");
  const auto refines = refinedId(attribute(*document, u"refines"));
  const auto content = attribute(*document, u"content");
  const auto value = document.text();
  const auto& key = property.empty() ? name : property;
  const auto& text = property.empty() ? content : value;
  if (key == "file-as" && !refines.empty())
    package.fileAs[refines] = text;
  else if (key == "title-type" && !refines.empty())
    package.titleType[refines] = text;
  else if (key == "dcterms:modified")
    info.modified = text;
  else if (key == "dcterms:dateCopyrighted")
    info.copyrightDate = text;
  else if (key == "rendition:layout" && refines.empty())
    info.prePaginated = text == "pre-paginated";
  else if (key.starts_with("schema:accessibilityFeature") && !text.empty())
    info.accessibilityClaims = true;
  else if (key == "cover" && property.empty())
    package.coverMetaId = content;
}

void readMetadata(Document& document, PackageDocument& package, PackageInfo& info)
{
  const auto& reader = *document;
  const auto id = attribute(reader, u"id");
  if (is(reader, u"meta")) {
    readMeta(document, package, info);
  } else if (is(reader, u"title")) {
    package.titleIds.push_back(id);
    package.titles.push_back(document.text());
    if (!document.error().empty())
      throw Damaged("the title in " + document.path() + " holds characters a document may not hold (" +
                        document.error() + ")",
                    "bad characters in the title");
  } else if (is(reader, u"creator")) {
    const auto fileAs = attribute(reader, u"file-as");
    info.creators.push_back({document.text(), fileAs});
    package.creatorIds.push_back(id);
  } else if (is(reader, u"language") && info.language.empty()) {
    info.language = document.text();
  } else if (is(reader, u"publisher") && info.publisher.empty()) {
    info.publisher = document.text();
  } else if (is(reader, u"date") && info.date.empty()) {
    info.date = document.text();
  } else if (is(reader, u"rights") && info.rights.empty()) {
    info.rights = document.text();
  } else if (is(reader, u"identifier")) {
    package.identifiers[id] = document.text();
  }
}

PackageDocument readPackageDocument(ZipContainer& container, const std::string& path, PackageInfo& info)
{
  if (!container.contains(path))
    throw Damaged("the package document " + path + " is missing", "no package document");
  PackageDocument package;
  package.path = path;
  Document document(container.read(path), path);
  bool inMetadata = false;
  while (document.nextElement()) {
    const auto& reader = *document;
    if (is(reader, u"package")) {
      info.epubVersion = attribute(reader, u"version");
      package.uniqueIdentifierId = attribute(reader, u"unique-identifier");
    } else if (is(reader, u"metadata") || is(reader, u"dc-metadata") || is(reader, u"x-metadata")) {
      inMetadata = true;
    } else if (is(reader, u"manifest") || is(reader, u"spine") || is(reader, u"guide")) {
      inMetadata = false;
      if (is(reader, u"spine"))
        package.ncxId = attribute(reader, u"toc");
    } else if (inMetadata) {
      readMetadata(document, package, info);
    } else if (is(reader, u"item")) {
      if (const auto resolved = PackageReader::resolve(path, attribute(reader, u"href")))
        package.manifest[attribute(reader, u"id")] = {*resolved, attribute(reader, u"media-type"),
                                                      attribute(reader, u"properties")};
    } else if (is(reader, u"itemref")) {
      package.spine.emplace_back(attribute(reader, u"idref"), attribute(reader, u"linear") != "no");
    } else if (is(reader, u"reference") && String::asciiLowercased(attribute(reader, u"type")) == "cover") {
      package.guideCoverPath = PackageReader::resolve(path, attribute(reader, u"href")).value_or("");
    }
  }
  package.xmlError = document.error();
  return package;
}

void completeMetadata(const PackageDocument& package, PackageInfo& info)
{
  std::size_t main = 0;
  for (std::size_t i = 0; i < package.titleIds.size(); ++i)
    if (!package.titleIds[i].empty() && package.titleType.contains(package.titleIds[i]) &&
        package.titleType.at(package.titleIds[i]) == "main") {
      main = i;
      break;
    }
  if (!package.titles.empty()) {
    info.title = package.titles[main];
    if (const auto found = package.fileAs.find(package.titleIds[main]); found != package.fileAs.end())
      info.titleFileAs = found->second;
  }
  for (std::size_t i = 0; i < info.creators.size(); ++i)
    if (const auto found = package.fileAs.find(package.creatorIds[i]);
        found != package.fileAs.end() && !package.creatorIds[i].empty())
      info.creators[i].fileAs = found->second;
  if (const auto found = package.identifiers.find(package.uniqueIdentifierId); found != package.identifiers.end())
    info.identifier = found->second;
  else if (!package.identifiers.empty())
    info.identifier = package.identifiers.begin()->second;
  if (info.copyrightDate.empty()) {
    static const std::regex year(R"((?:©|\(c\)|copyright)\s*(\d{4}))", std::regex::icase);
    std::smatch match;
    if (std::regex_search(info.rights, match, year))
      info.copyrightDate = match[1];
  }
}

void readSpine(const PackageDocument& package, PackageInfo& info)
{
  for (const auto& [idref, linear] : package.spine)
    if (const auto found = package.manifest.find(idref); found != package.manifest.end())
      info.spine.push_back({idref, found->second.path, linear});
  // A document that broke off before its spine is damaged, whatever it names.
  if (info.spine.empty() && !package.xmlError.empty())
    throw Damaged("the package document " + package.path + " is not well-formed (" + package.xmlError + ")",
                  "damaged package document");
  if (info.spine.empty())
    throw Damaged("the package document's spine names no document of the book", "spine names no document");
}

bool isImage(const ManifestItem& item)
{
  return item.mediaType.starts_with("image/");
}

void findCoverImage(const PackageDocument& package, PackageInfo& info)
{
  for (const auto& [id, item] : package.manifest)
    if (item.properties.find("cover-image") != std::string::npos)
      return void(info.coverImagePath = item.path);
  if (const auto found = package.manifest.find(package.coverMetaId); found != package.manifest.end())
    return void(info.coverImagePath = found->second.path);
  for (const auto& [id, item] : package.manifest)
    if (isImage(item) && String::asciiLowercased(id).find("cover") != std::string::npos)
      return void(info.coverImagePath = item.path);
}

std::int32_t spineIndexOf(const PackageInfo& info, const std::string& path)
{
  for (std::size_t i = 0; i < info.spine.size(); ++i)
    if (info.spine[i].path == path)
      return static_cast<std::int32_t>(i);
  return -1;
}

bool listHasWord(const std::string& list, std::string_view word)
{
  std::size_t start = 0;
  while (start < list.size()) {
    const auto end = std::min(list.find(' ', start), list.size());
    if (std::string_view(list).substr(start, end - start) == word)
      return true;
    start = end + 1;
  }
  return false;
}

// EPUB 3: the page-list and landmarks navs of the navigation document.
void readNavigationDocument(ZipContainer& container, const std::string& path, PackageInfo& info,
                            std::string& coverPage)
{
  Document document(container.read(path), path);
  std::string nav;
  int depth = 0;
  while (document.nextElement()) {
    const auto& reader = *document;
    if (is(reader, u"nav")) {
      const auto type = attribute(reader, u"type");
      nav = listHasWord(type, "page-list") ? "page-list" : listHasWord(type, "landmarks") ? "landmarks" : "";
      depth = 0;
      continue;
    }
    ++depth;
    if (nav == "page-list" && is(reader, u"a"))
      ++info.pageListEntries;
    else if (nav == "landmarks" && is(reader, u"a") && listHasWord(attribute(reader, u"type"), "cover"))
      coverPage = PackageReader::resolve(path, attribute(reader, u"href")).value_or("");
  }
}

// EPUB 2: the NCX's page list.
void readNcx(ZipContainer& container, const std::string& path, PackageInfo& info)
{
  Document document(container.read(path), path);
  while (document.nextElement())
    if (is(*document, u"pageTarget"))
      ++info.pageListEntries;
}

void readNavigation(ZipContainer& container, const PackageDocument& package, PackageInfo& info)
{
  std::string coverPage = package.guideCoverPath;
  for (const auto& [id, item] : package.manifest)
    if (listHasWord(item.properties, "nav") && container.contains(item.path))
      readNavigationDocument(container, item.path, info, coverPage);
  if (info.pageListEntries == 0)
    if (const auto ncx = package.manifest.find(package.ncxId);
        ncx != package.manifest.end() && container.contains(ncx->second.path))
      readNcx(container, ncx->second.path, info);
  info.coverSpineIndex = coverPage.empty() ? -1 : spineIndexOf(info, coverPage);
  const auto& first = info.spine.front();
  if (info.coverSpineIndex < 0 && (String::asciiLowercased(first.idref).find("cover") != std::string::npos ||
                                   String::asciiLowercased(first.path).find("cover") != std::string::npos))
    info.coverSpineIndex = 0;
}

// A <figure> holding an <img> or an <svg>; read from the bytes, so that a document that
// is not well-formed still counts.
bool holdsFigure(std::string_view text)
{
  std::size_t at = 0;
  while ((at = text.find("<figure", at)) != std::string_view::npos) {
    const auto next = at + 7 < text.size() ? text[at + 7] : '\0';
    const auto end = text.find("</figure", at);
    if (next == '>' || std::isspace(static_cast<unsigned char>(next))) {
      const auto inside = text.substr(at, end == std::string_view::npos ? std::string_view::npos : end - at);
      if (inside.find("<img") != std::string_view::npos || inside.find("<svg") != std::string_view::npos ||
          inside.find(":svg") != std::string_view::npos)
        return true;
    }
    at += 7;
  }
  return false;
}

// How a byte outside markup counts: a UTF-8 continuation byte and a stray '>' not at
// all, XML's and the C locale's white space as a space for the run, anything else as a
// character. A table, as every chapter of a side-loaded book is counted while its import
// waits.
enum class ByteCount : unsigned char { none, character, space };

constexpr std::array<ByteCount, 256> byteCounts = [] {
  std::array<ByteCount, 256> counts{};
  for (int c = 0; c < 256; ++c)
    counts[c] = (c & 0xC0) == 0x80 ? ByteCount::none : ByteCount::character;
  for (const char c : {' ', '\n', '\t', '\r', '\f', '\v'})
    counts[static_cast<unsigned char>(c)] = ByteCount::space;
  counts['>'] = ByteCount::none;
  return counts;
}();

// Characters of text outside markup, a space for each run of white space. A tag runs
// from '<' to the next '>'.
std::int64_t textLength(std::string_view text)
{
  std::int64_t characters = 0;
  bool spaced = true;
  const char* at = text.data();
  const char* const end = at + text.size();
  while (at < end) {
    const auto* open = static_cast<const char*>(std::memchr(at, '<', static_cast<std::size_t>(end - at)));
    for (const char* stop = open ? open : end; at < stop; ++at) {
      const auto count = byteCounts[static_cast<unsigned char>(*at)];
      characters += (count == ByteCount::character) | ((count == ByteCount::space) & !spaced);
      spaced = count == ByteCount::none ? spaced : count == ByteCount::space;
    }
    if (!open)
      break;
    const auto* close = static_cast<const char*>(std::memchr(open, '>', static_cast<std::size_t>(end - open)));
    if (!close)
      break;
    at = close + 1;
  }
  return characters;
}

// About the text of one page at the viewer's default settings.
constexpr std::int64_t charactersPerPage = 2200;

void scanContent(ZipContainer& container, PackageInfo& info)
{
  std::int64_t characters = 0;
  for (const auto& item : info.spine) {
    if (!container.contains(item.path))
      continue;
    const auto text = container.read(item.path);
    info.figures = info.figures || holdsFigure(text);
    characters += textLength(text);
  }
  info.estimatedPages = std::max<std::int64_t>(1, (characters + charactersPerPage - 1) / charactersPerPage);
}

// "scheme:" at the start, as in "http:", "file:" or "javascript:".
bool hasScheme(std::string_view text)
{
  const auto colon = text.find(':');
  if (colon == std::string_view::npos || colon == 0 || !std::isalpha(static_cast<unsigned char>(text[0])))
    return false;
  return std::all_of(text.begin() + 1, text.begin() + static_cast<std::ptrdiff_t>(colon), [](char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '+' || c == '.' || c == '-';
  });
}

} // namespace

namespace PackageReader {

PackageInfo read(const std::string& file)
{
  ZipContainer container(file);
  return read(container);
}

PackageInfo read(ZipContainer& container)
{
  PackageInfo info;
  const auto package = readPackageDocument(container, rootfilePath(container), info);
  completeMetadata(package, info);
  readSpine(package, info);
  findCoverImage(package, info);
  readNavigation(container, package, info);
  scanContent(container, info);
  return info;
}

std::vector<std::string> manifestPaths(ZipContainer& container)
{
  PackageInfo ignored;
  const auto package = readPackageDocument(container, rootfilePath(container), ignored);
  std::vector<std::string> paths;
  for (const auto& [id, item] : package.manifest)
    paths.push_back(item.path);
  std::ranges::sort(paths);
  return paths;
}

NavigationFiles navigationFiles(ZipContainer& container)
{
  PackageInfo ignored;
  const auto package = readPackageDocument(container, rootfilePath(container), ignored);
  NavigationFiles files;
  for (const auto& [id, item] : package.manifest)
    if (files.document.empty() && listHasWord(item.properties, "nav") && container.contains(item.path))
      files.document = item.path;
  if (const auto ncx = package.manifest.find(package.ncxId);
      ncx != package.manifest.end() && container.contains(ncx->second.path))
    files.ncx = ncx->second.path;
  return files;
}

std::optional<std::string> resolve(const std::string& base, const std::string& href)
{
  const auto withoutFragment = href.substr(0, href.find('#'));
  if (withoutFragment.empty())
    return std::nullopt;
  if (hasScheme(withoutFragment) || withoutFragment.starts_with("//"))
    return std::nullopt;
  const auto decoded = PercentEncoding::removingPercentEncoding(withoutFragment);
  if (!decoded || decoded->find('\\') != std::string::npos)
    return std::nullopt;
  const auto joined = decoded->front() == '/' ? decoded->substr(1) : folderOf(base) + *decoded;
  std::vector<std::string> parts;
  std::size_t start = 0;
  while (start <= joined.size()) {
    const auto slash = std::min(joined.find('/', start), joined.size());
    const auto part = joined.substr(start, slash - start);
    if (part == "..") {
      if (parts.empty())
        return std::nullopt;
      parts.pop_back();
    } else if (!part.empty() && part != ".") {
      parts.push_back(part);
    }
    start = slash + 1;
  }
  if (parts.empty())
    return std::nullopt;
  std::string path;
  for (const auto& part : parts)
    path += (path.empty() ? "" : "/") + part;
  return path;
}

} // namespace PackageReader
