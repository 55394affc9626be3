#pragma once

#include <optional>
#include <string_view>

// What a branded tab-bar button asks for. Raw values are the brand file's texts.
enum class BrandedActionType {
  readerRequest,    // "reader"
  tocRequest,       // "contents"
  notebookRequest,  // "notebook"
  bookmarksRequest, // "bookmarks"
  figuresRequest,   // "figures"
  flashcardRequest, // "flashcards"
};

// BrandedActionType(rawValue:): exact, case-sensitive; none for any other text.
std::optional<BrandedActionType> brandedActionType(std::string_view rawValue);
std::string_view rawValue(BrandedActionType type);
