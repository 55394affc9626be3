#pragma once

#include "platform/appkit/graphics/AppKitTypes.h"

#include <cstddef>
#include <string>

class NSAttributedString;

// range(of:options:range:) with the case-insensitive option: the first occurrence of
// `text` at or after the byte offset `from`, so that a caller can mark every occurrence,
// each search continuing after the last. NSNotFound when absent, when `text` is empty or
// when `from` is past the end; `from` must not split a character.
NSRange rangeOf(const NSAttributedString& string, const std::string& text, std::size_t from);
