#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class NSImage;
class NSPasteboardWriting;
class URL;

// Pasteboard type identifiers.
namespace NSPasteboardType {
inline const std::string string = "public.utf8-plain-text";
inline const std::string URL = "public.url";
inline const std::string fileURL = "public.file-url";
inline const std::string png = "public.png";
inline const std::string tiff = "public.tiff";
} // namespace NSPasteboardType

// Items of typed byte strings. The general pasteboard of the running application is
// the desktop's clipboard (read afresh after another program changed it, written
// through at every change); under test, and for drags, a pasteboard lives in memory.
class NSPasteboard {
public:
  struct Item {
    std::vector<std::pair<std::string, std::string>> representations;
    std::optional<std::string> data(const std::string& type) const;
  };

  static std::shared_ptr<NSPasteboard> general();
  NSPasteboard();
  ~NSPasteboard();
  NSPasteboard(const NSPasteboard&) = delete;
  NSPasteboard& operator=(const NSPasteboard&) = delete;

  long clearContents();
  bool setString(const std::string& string, const std::string& type);
  bool setData(const std::string& data, const std::string& type);
  // Each object (a text, a URL, an image or an item of typed data) becomes an item.
  bool writeObjects(const std::vector<NSPasteboardWriting>& objects);
  // Each URL (or file path as a file URL) becomes an item of its own.
  bool writeURLs(const std::vector<std::string>& urls);
  bool writeStrings(const std::vector<std::string>& strings);

  std::optional<std::string> string(const std::string& type) const;
  std::optional<std::string> data(const std::string& type) const;
  std::vector<std::string> types() const;
  const std::vector<Item>& items() const;
  // Counts every change, also those other programs make to the desktop's clipboard.
  long changeCount() const;

  // URLs of the items; fileURLsOnly keeps only file URLs, and conformingTo (a content
  // type such as "org.idpf.epub-container") keeps only files of that type.
  std::vector<std::string> readURLs(bool fileURLsOnly, const std::vector<std::string>& conformingTo = {}) const;
  bool canReadURLs(bool fileURLsOnly, const std::vector<std::string>& conformingTo = {}) const;

  // The MIME type a content type names, decided from a file's name and contents for
  // files; none for unknown identifiers.
  static std::optional<std::string> mimeTypeForContentType(const std::string& contentType);
  static bool fileConforms(const std::string& path, const std::string& contentType);

private:
  friend std::shared_ptr<NSPasteboard> makeDesktopPasteboard();
  struct Desktop;

  Item& firstItem();
  // The desktop's clipboard: read again once it changed elsewhere; written after ours.
  void refresh() const;
  void publish();

  mutable std::vector<Item> items_;
  mutable long changeCount_ = 0;
  std::unique_ptr<Desktop> desktop_;
};

// A pasteboard over the desktop's clipboard (the general one of the running
// application; tests make their own to check the binding).
std::shared_ptr<NSPasteboard> makeDesktopPasteboard();

// What can be written to a pasteboard: a text, a URL (a file URL is a URL too), an
// image (as PNG) or an item of typed data.
class NSPasteboardWriting {
public:
  explicit NSPasteboardWriting(std::string string);
  NSPasteboardWriting(const URL& url);
  NSPasteboardWriting(const std::shared_ptr<NSImage>& image);
  NSPasteboardWriting(NSPasteboard::Item item) : item_(std::move(item)) {}

  const NSPasteboard::Item& pasteboardItem() const { return item_; }
  std::vector<std::string> writableTypes() const;
  // The image written, for a drag's picture.
  const std::shared_ptr<NSImage>& image() const { return image_; }

private:
  NSPasteboard::Item item_;
  std::shared_ptr<NSImage> image_;
};
