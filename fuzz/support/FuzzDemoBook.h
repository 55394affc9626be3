#pragma once

#include "platform/lexivane/content/BookText.h"

#include <string>

// The targets that read locations place them in one of the demo service's books (an EPUB
// with a table of contents and a page list), read once for the whole run. The including
// target names the resources folder.
namespace FuzzInput {

inline const BookText& demoBook()
{
  static const auto book = BookTextReader::read(
      std::string(LEXISHELF_RESOURCES_DIR) + "/demo-service/books/9780000000033.epub", "9780000000033", nullptr);
  return *book;
}

} // namespace FuzzInput
