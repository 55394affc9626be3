#include "platform/appkit/views/NSPasteboard.h"

#include "platform/foundation/MainThread.h"
#include "platform/foundation/TestHooks.h"

#include <QMimeDatabase>
#include <QUrl>

#include <algorithm>
#include <map>

std::optional<std::string> NSPasteboard::Item::data(const std::string& type) const
{
  for (const auto& [itemType, bytes] : representations)
    if (itemType == type)
      return bytes;
  return std::nullopt;
}

std::shared_ptr<NSPasteboard> NSPasteboard::general()
{
  static auto& board = TestHooks::clearedBeforeEachTest(
      *new std::shared_ptr<NSPasteboard>(std::make_shared<NSPasteboard>()),
      [](std::shared_ptr<NSPasteboard>& b) { b = std::make_shared<NSPasteboard>(); });
  return board;
}

long NSPasteboard::clearContents()
{
  assertMainThread("NSPasteboard::clearContents");
  items_.clear();
  return ++changeCount_;
}

NSPasteboard::Item& NSPasteboard::firstItem()
{
  if (items_.empty())
    items_.emplace_back();
  return items_.front();
}

bool NSPasteboard::setData(const std::string& data, const std::string& type)
{
  auto& representations = firstItem().representations;
  std::erase_if(representations, [&](const auto& r) { return r.first == type; });
  representations.emplace_back(type, data);
  ++changeCount_;
  return true;
}

bool NSPasteboard::setString(const std::string& string, const std::string& type) { return setData(string, type); }

bool NSPasteboard::writeURLs(const std::vector<std::string>& urls)
{
  for (const auto& text : urls) {
    QUrl url(QString::fromStdString(text));
    if (url.isRelative())
      url = QUrl::fromLocalFile(QString::fromStdString(text));
    const std::string encoded = url.toString(QUrl::FullyEncoded).toStdString();
    // A file URL is a URL too, so views registered for URLs take file drags.
    Item item;
    if (url.isLocalFile())
      item.representations.emplace_back(NSPasteboardType::fileURL, encoded);
    item.representations.emplace_back(NSPasteboardType::URL, encoded);
    items_.push_back(std::move(item));
  }
  ++changeCount_;
  return true;
}

bool NSPasteboard::writeStrings(const std::vector<std::string>& strings)
{
  for (const auto& text : strings)
    items_.push_back(Item{{{NSPasteboardType::string, text}}});
  ++changeCount_;
  return true;
}

std::optional<std::string> NSPasteboard::string(const std::string& type) const { return data(type); }

std::optional<std::string> NSPasteboard::data(const std::string& type) const
{
  return items_.empty() ? std::nullopt : items_.front().data(type);
}

std::vector<std::string> NSPasteboard::types() const
{
  std::vector<std::string> result;
  for (const auto& item : items_)
    for (const auto& [type, bytes] : item.representations)
      if (std::find(result.begin(), result.end(), type) == result.end())
        result.push_back(type);
  return result;
}

std::vector<std::string> NSPasteboard::readURLs(bool fileURLsOnly, const std::vector<std::string>& conformingTo) const
{
  std::vector<std::string> result;
  for (const auto& item : items_) {
    auto file = item.data(NSPasteboardType::fileURL);
    auto remote = item.data(NSPasteboardType::URL);
    if (file) {
      const std::string path = QUrl(QString::fromStdString(*file)).toLocalFile().toStdString();
      const bool conforms = conformingTo.empty() || std::any_of(conformingTo.begin(), conformingTo.end(),
                                                                 [&](const auto& t) { return fileConforms(path, t); });
      if (conforms)
        result.push_back(*file);
    } else if (remote && !fileURLsOnly && conformingTo.empty()) {
      result.push_back(*remote);
    }
  }
  return result;
}

bool NSPasteboard::canReadURLs(bool fileURLsOnly, const std::vector<std::string>& conformingTo) const
{
  return !readURLs(fileURLsOnly, conformingTo).empty();
}

std::optional<std::string> NSPasteboard::mimeTypeForContentType(const std::string& contentType)
{
  static const std::map<std::string, std::string> table = {
      {"org.idpf.epub-container", "application/epub+zip"},
      {"public.png", "image/png"},
      {"public.jpeg", "image/jpeg"},
      {"public.tiff", "image/tiff"},
      {"com.adobe.pdf", "application/pdf"},
      {"public.plain-text", "text/plain"},
      {"public.utf8-plain-text", "text/plain"},
  };
  auto found = table.find(contentType);
  return found == table.end() ? std::nullopt : std::optional(found->second);
}

// The name decides, as on the platform, but a file whose content says otherwise (a
// text renamed to .epub, an empty or unreadable file) does not conform. Content of a
// broader type that the named one builds on (a zip for a book) does not contradict.
bool NSPasteboard::fileConforms(const std::string& path, const std::string& contentType)
{
  auto mime = mimeTypeForContentType(contentType);
  if (!mime)
    return false;
  const QString wanted = QString::fromStdString(*mime);
  const QString file = QString::fromStdString(path);
  const QMimeDatabase database;
  if (!database.mimeTypeForFile(file, QMimeDatabase::MatchExtension).inherits(wanted))
    return false;
  const QMimeType content = database.mimeTypeForFile(file, QMimeDatabase::MatchContent);
  if (content.inherits(wanted))
    return true;
  return !content.isDefault() && database.mimeTypeForName(wanted).inherits(content.name());
}
