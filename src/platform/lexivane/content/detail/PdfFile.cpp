#include "platform/lexivane/content/detail/PdfFile.h"

#include "platform/lexivane/viewer/fixed/FixedLayoutBook.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

namespace {

constexpr std::uintmax_t bytesPerPageAtLeast = 8;

std::string reason(QPdfDocument::Error error)
{
  switch (error) {
  case QPdfDocument::Error::FileNotFound:
    return "no such file";
  case QPdfDocument::Error::InvalidFileFormat:
    return "not a PDF, or a damaged one";
  case QPdfDocument::Error::IncorrectPassword:
    return "it is protected by a password";
  case QPdfDocument::Error::UnsupportedSecurityScheme:
    return "its protection is not supported";
  default:
    return "error " + std::to_string(static_cast<int>(error));
  }
}

bool contains(std::string_view text, std::string_view part) { return text.find(part) != std::string_view::npos; }

// Whether the file has the frame of a whole PDF: the header within its first
// kilobyte, the end marker within its last, and a document catalogue somewhere (the
// trailer's /Root, or the catalogue object that a repair would find). Qt PDF keeps
// what it allocated for a file it then fails to open, so a file that cannot be a
// whole PDF never reaches it. A file that cannot be read is left to Qt to report.
bool hasPdfFrame(const std::string& file)
{
  std::ifstream in(file, std::ios::binary | std::ios::ate);
  if (!in)
    return true;
  const std::streamoff size = in.tellg();
  const auto read = [&in](std::streamoff from, std::streamoff length) {
    std::string bytes(static_cast<std::size_t>(length), '\0');
    in.seekg(from);
    in.read(bytes.data(), length);
    bytes.resize(static_cast<std::size_t>(in.gcount()));
    in.clear();
    return bytes;
  };
  constexpr std::streamoff edge = 1024;
  if (!contains(read(0, std::min(size, edge)), "%PDF-") ||
      !contains(read(std::max<std::streamoff>(0, size - edge), std::min(size, edge)), "%%EOF"))
    return false;
  // From the end, where the trailer is, in overlapping chunks.
  constexpr std::streamoff chunk = 1 << 20;
  for (std::streamoff end = size; end > 0; end -= chunk) {
    const std::streamoff from = std::max<std::streamoff>(0, end - chunk);
    const auto bytes = read(from, end - from + 16);
    if (contains(bytes, "/Root") || contains(bytes, "/Catalog"))
      return true;
  }
  return false;
}

std::string wholeFile(const std::string& file)
{
  std::ifstream in(file, std::ios::binary | std::ios::ate);
  if (!in)
    return {};
  std::string bytes(static_cast<std::size_t>(std::max<std::streamoff>(0, in.tellg())), '\0');
  in.seekg(0);
  in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  bytes.resize(static_cast<std::size_t>(in.gcount()));
  return bytes;
}

bool isPdfSpace(char c) { return c == ' ' || c == '\n' || c == '\r' || c == '\t' || c == '\f' || c == '\0'; }

// The number before `at` (skipping white space), and where it starts; none without one.
std::optional<std::pair<long, std::size_t>> numberBefore(std::string_view text, std::size_t at)
{
  while (at > 0 && isPdfSpace(text[at - 1]))
    --at;
  std::size_t start = at;
  while (start > 0 && text[start - 1] >= '0' && text[start - 1] <= '9' && at - start < 9)
    --start;
  if (start == at)
    return std::nullopt;
  return std::pair{std::stol(std::string(text.substr(start, at - start))), start};
}

// The object numbers that "/Kids [...]" names in an object's text.
std::vector<long> kidsOf(std::string_view object)
{
  std::vector<long> kids;
  const auto key = object.find("/Kids");
  const auto open = key == std::string_view::npos ? key : object.find('[', key);
  const auto close = open == std::string_view::npos ? open : object.find(']', open);
  if (close == std::string_view::npos)
    return kids;
  const auto list = object.substr(open + 1, close - open - 1);
  for (auto r = list.find('R'); r != std::string_view::npos; r = list.find('R', r + 1))
    if (const auto generation = numberBefore(list, r))
      if (const auto number = numberBefore(list, generation->second))
        kids.push_back(number->first);
  return kids;
}

// Whether the page tree, as the file's own text writes its objects, holds a node that is
// its own descendant. Qt PDF loops for ever on such a tree while it loads the file, so
// the file must never reach it. Objects packed into compressed streams are not seen.
bool hasCyclicPageTree(const std::string& file)
{
  const auto bytes = wholeFile(file);
  const std::string_view text(bytes);
  // Every definition of an object counts: Qt PDF may take the one the cross-reference
  // table points at or, rebuilding a damaged table, another, and either may loop.
  std::map<long, std::vector<long>> kids;
  for (auto at = text.find("obj"); at != std::string_view::npos; at = text.find("obj", at + 3)) {
    if (at > 0 && text[at - 1] == 'd') // endobj
      continue;
    const auto generation = numberBefore(text, at);
    const auto number = generation ? numberBefore(text, generation->second) : std::nullopt;
    if (!number)
      continue;
    const auto end = text.find("endobj", at);
    const auto defined = kidsOf(text.substr(at, end == std::string_view::npos ? end : end - at));
    // A node without kids cannot close a loop: most objects are left out of the walk.
    if (defined.empty())
      continue;
    auto& all = kids[number->first];
    all.insert(all.end(), defined.begin(), defined.end());
  }
  // Depth first, each node once: grey on the path being walked, black when done.
  std::map<long, int> colour;
  for (const auto& [root, unused] : kids) {
    if (colour[root] != 0)
      continue;
    std::vector<std::pair<long, std::size_t>> path{{root, 0}};
    colour[root] = 1;
    while (!path.empty()) {
      auto& [node, next] = path.back();
      const auto found = kids.find(node);
      if (found == kids.end() || next >= found->second.size()) {
        colour[node] = 2;
        path.pop_back();
        continue;
      }
      const long kid = found->second[next++];
      if (colour[kid] == 1)
        return true;
      if (colour[kid] == 0) {
        colour[kid] = 1;
        path.emplace_back(kid, 0);
      }
    }
  }
  return false;
}

} // namespace

namespace PdfFile {

std::unique_ptr<QPdfDocument> open(const std::string& file)
{
  if (!hasPdfFrame(file))
    throw FixedLayoutBook::Unreadable("the PDF cannot be read (" + reason(QPdfDocument::Error::InvalidFileFormat) + ")");
  if (hasCyclicPageTree(file))
    throw FixedLayoutBook::Unreadable("the PDF cannot be read (its page tree contains itself)");
  auto document = std::make_unique<QPdfDocument>();
  const auto error = document->load(QString::fromStdString(file));
  if (error != QPdfDocument::Error::None)
    throw FixedLayoutBook::Unreadable("the PDF cannot be read (" + reason(error) + ")");
  if (document->pageCount() <= 0)
    throw FixedLayoutBook::Unreadable("the PDF has no pages");
  // Each page takes some bytes of the file, its object compressed or not: a count far
  // above what the file holds comes from a damaged page tree, whose millions of pages
  // would each be loaded in vain (the text of a book is read page by page).
  std::error_code sizeError;
  const auto bytes = std::filesystem::file_size(file, sizeError);
  if (!sizeError && static_cast<std::uintmax_t>(document->pageCount()) > bytes / bytesPerPageAtLeast + 1)
    throw FixedLayoutBook::Unreadable("the PDF names " + std::to_string(document->pageCount()) +
                                      " pages, more than its file of " + std::to_string(bytes) + " bytes holds");
  return document;
}

} // namespace PdfFile
