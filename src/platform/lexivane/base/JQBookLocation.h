#pragma once

#include <cstdint>
#include <optional>
#include <string>

// A position in a book: the book, a spine item (by index, with the item's id for the
// text form) and a character offset in that item's plain text. The default value is
// the empty location, "no position", which lies before every other.
class JQBookLocation {
public:
  JQBookLocation() = default;
  JQBookLocation(std::string bookId, std::int32_t spineIndex, std::string idref, std::int64_t offset);

  // Reads the text form getCFI gives; none when it is malformed. Whether the position
  // exists in the book is for the book to decide.
  static std::optional<JQBookLocation> fromCFI(const std::string& bookId, const std::string& text);

  bool isEmpty() const { return bookId_.empty(); }
  const std::string& bookId() const { return bookId_; }
  std::int32_t spineIndex() const { return spineIndex_; }
  const std::string& idref() const { return idref_; }
  std::int64_t offset() const { return offset_; }

  // "epubcfi(/6/<2(i+1)>[<idref>]!/4:<offset>)"; "" for the empty location.
  std::string getCFI() const;
  // 0: this lies before `other`, 1: same position, 2: after; an absent `other` gives 2.
  // Locations of different books order by book id.
  std::int32_t compare(const std::optional<JQBookLocation>& other) const;
  // The same, without making an optional copy of the other place.
  std::int32_t compare(const JQBookLocation& other) const;
  // Same book, spine item and offset.
  bool operator==(const JQBookLocation& other) const;

private:
  std::string bookId_;
  std::int32_t spineIndex_ = 0;
  std::string idref_;
  std::int64_t offset_ = 0;
};
