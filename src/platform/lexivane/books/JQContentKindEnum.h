#pragma once

// A book's format. The framework makes PDF and EPUB books only: a file it cannot read
// never becomes a book.
enum class JQContentKindEnum : int { pdf = 0, epub = 1, other = 2, deprecated = 3, undetermined = 4 };
