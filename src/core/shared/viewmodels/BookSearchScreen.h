#pragma once

// What the in-book Search panel shows.
enum class BookSearchScreen {
  intro,
  tocSearches,
  recentSearches,
  bookContentResults,
  figuresResults,
  workbookResults,
  nullResults
};
