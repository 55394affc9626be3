#pragma once

// The state of an in-book search run.
enum class BookSearchState { off, initial, searching, finishedSearching, selectedASearchResult, browsing };
