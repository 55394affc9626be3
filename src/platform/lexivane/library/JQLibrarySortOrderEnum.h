#pragma once

// How the library orders a list of books; ties go by book id.
enum class JQLibrarySortOrderEnum : int {
  title = 0,      // sort title, letter case aside
  author = 1,     // author, letter case aside
  lastOpened = 2, // most recent first, never opened after them by title
  added = 3,      // to the account or to the collection, newest first
};
