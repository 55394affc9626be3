#include "platform/lexivane/content/detail/PdfFile.h"

#include "platform/lexivane/viewer/fixed/FixedLayoutBook.h"

#include <algorithm>
#include <fstream>
#include <string_view>

namespace {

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

} // namespace

namespace PdfFile {

std::unique_ptr<QPdfDocument> open(const std::string& file)
{
  if (!hasPdfFrame(file))
    throw FixedLayoutBook::Unreadable("the PDF cannot be read (" + reason(QPdfDocument::Error::InvalidFileFormat) + ")");
  auto document = std::make_unique<QPdfDocument>();
  const auto error = document->load(QString::fromStdString(file));
  if (error != QPdfDocument::Error::None)
    throw FixedLayoutBook::Unreadable("the PDF cannot be read (" + reason(error) + ")");
  if (document->pageCount() <= 0)
    throw FixedLayoutBook::Unreadable("the PDF has no pages");
  return document;
}

} // namespace PdfFile
