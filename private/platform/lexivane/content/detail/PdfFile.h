#pragma once

#include <QPdfDocument>

#include <memory>
#include <string>

namespace PdfFile {

// The PDF at `file`, loaded; throws FixedLayoutBook::Unreadable saying why it cannot be
// read (also for a PDF without pages). Loading reads the file's structure, not its pages.
std::unique_ptr<QPdfDocument> open(const std::string& file);

} // namespace PdfFile
