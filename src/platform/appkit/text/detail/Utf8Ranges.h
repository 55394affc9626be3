#pragma once

#include "platform/appkit/graphics/AppKitTypes.h"

#include <string>

namespace detail {

// UTF-16 index of a UTF-8 byte offset; an offset inside a character or past the end
// is a programming error.
std::size_t utf16Offset(const std::string& text, std::size_t byteOffset);
// UTF-8 byte offset of a UTF-16 index (the inverse, for indices Qt answers).
std::size_t utf8Offset(const std::string& text, std::size_t utf16Index);
void checkUtf8Range(const std::string& text, NSRange range, const char* where);

} // namespace detail
