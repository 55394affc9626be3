#include "platform/lexivane/content/detail/PdfFile.h"

#include "platform/lexivane/viewer/fixed/FixedLayoutBook.h"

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

} // namespace

namespace PdfFile {

std::unique_ptr<QPdfDocument> open(const std::string& file)
{
  auto document = std::make_unique<QPdfDocument>();
  const auto error = document->load(QString::fromStdString(file));
  if (error != QPdfDocument::Error::None)
    throw FixedLayoutBook::Unreadable("the PDF cannot be read (" + reason(error) + ")");
  if (document->pageCount() <= 0)
    throw FixedLayoutBook::Unreadable("the PDF has no pages");
  return document;
}

} // namespace PdfFile
