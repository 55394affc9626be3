#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// Pasteboard type identifiers.
namespace NSPasteboardType {
inline const std::string string = "public.utf8-plain-text";
inline const std::string URL = "public.url";
inline const std::string fileURL = "public.file-url";
inline const std::string png = "public.png";
inline const std::string tiff = "public.tiff";
} // namespace NSPasteboardType

// A pasteboard held in memory: the dragging pasteboard of drops and, under test, the
// general one. Items are lists of typed byte strings.
class NSPasteboard {
public:
  struct Item {
    std::vector<std::pair<std::string, std::string>> representations;
    std::optional<std::string> data(const std::string& type) const;
  };

  static std::shared_ptr<NSPasteboard> general();
  NSPasteboard() = default;

  long clearContents();
  bool setString(const std::string& string, const std::string& type);
  bool setData(const std::string& data, const std::string& type);
  // Each URL (or file path as a file URL) becomes an item of its own.
  bool writeURLs(const std::vector<std::string>& urls);
  bool writeStrings(const std::vector<std::string>& strings);

  std::optional<std::string> string(const std::string& type) const;
  std::optional<std::string> data(const std::string& type) const;
  std::vector<std::string> types() const;
  const std::vector<Item>& items() const { return items_; }
  long changeCount() const { return changeCount_; }

  // URLs of the items; fileURLsOnly keeps only file URLs, and conformingTo (a content
  // type such as "org.idpf.epub-container") keeps only files of that type.
  std::vector<std::string> readURLs(bool fileURLsOnly, const std::vector<std::string>& conformingTo = {}) const;
  bool canReadURLs(bool fileURLsOnly, const std::vector<std::string>& conformingTo = {}) const;

  // The MIME type a content type names, decided from a file's name and contents for
  // files; none for unknown identifiers.
  static std::optional<std::string> mimeTypeForContentType(const std::string& contentType);
  static bool fileConforms(const std::string& path, const std::string& contentType);

private:
  Item& firstItem();

  std::vector<Item> items_;
  long changeCount_ = 0;
};
