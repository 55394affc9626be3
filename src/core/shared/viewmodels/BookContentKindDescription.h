#pragma once

#include <string>

class BookViewModel;

// The book's kind for log lines: "PDF", "EPUB", "Sideloaded EPUB", the localised
// "Other" and "Deprecated", "Undetermined"; empty for an unknown kind.
std::string contentKindDescription(const BookViewModel& bookViewModel);
