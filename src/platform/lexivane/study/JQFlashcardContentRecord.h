#pragma once

#include <cstdint>
#include <map>
#include <string>

// One side of a flashcard: a text, or an image of the book named by its path.
struct JQFlashcardContentRecord {
  static constexpr std::int32_t textKind = 0;
  static constexpr std::int32_t imageKind = 1;
  // Keys of an image side's metadata.
  static constexpr std::int32_t altTextKey = 0;
  static constexpr std::int32_t captionTitleKey = 1;
  static constexpr std::int32_t captionBodyKey = 2;

  JQFlashcardContentRecord() = default;
  JQFlashcardContentRecord(std::int32_t kind, std::string value, std::map<std::int32_t, std::string> metadata = {})
      : kind(kind), value(std::move(value)), metadata(std::move(metadata))
  {
  }

  std::int32_t kind = textKind;
  std::string value; // the text, or the image's path in the book
  std::map<std::int32_t, std::string> metadata;

  bool operator==(const JQFlashcardContentRecord&) const = default;
};
