#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// What the library keeps of an EPUB package: its metadata, the shape of its spine and
// what its content holds, read once and cached (in memory and in the store) until the
// file changes. Paths are container paths, resolved against the package document.
struct PackageInfo {
  // Bump when reading changes what is kept, so that cached copies are read again.
  static constexpr int readerVersion = 3;

  struct Creator {
    std::string name;
    std::string fileAs;
  };
  struct SpineItem {
    std::string idref;
    std::string path;
    bool linear = true;
  };

  std::string epubVersion;
  std::string identifier;
  std::string title;
  std::string titleFileAs;
  std::vector<Creator> creators;
  std::string language;
  std::string publisher;
  std::string date;
  std::string modified;
  std::string rights;
  std::string copyrightDate;
  bool accessibilityClaims = false;
  std::int64_t pageListEntries = 0;
  bool figures = false;
  std::int64_t estimatedPages = 0;
  std::string coverImagePath; // "" without a cover image
  std::int32_t coverSpineIndex = -1;
  // rendition:layout is pre-paginated: pages of fixed size, not reflowing text.
  bool prePaginated = false;
  std::vector<SpineItem> spine;

  std::string toJson() const;
  // None for text that is not what toJson wrote.
  static std::optional<PackageInfo> fromJson(const std::string& text);
};
