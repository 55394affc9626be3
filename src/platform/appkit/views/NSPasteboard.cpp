#include "platform/appkit/views/NSPasteboard.h"

#include "platform/appkit/graphics/NSImage.h"
#include "platform/appkit/views/detail/MimeConversion.h"
#include "platform/foundation/MainThread.h"
#include "platform/foundation/TestHooks.h"
#include "platform/foundation/URL.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeDatabase>
#include <QUrl>

#include <algorithm>
#include <map>

// The binding to the desktop's clipboard: a change made elsewhere marks the items
// stale and counts as a change; our own writes do not come back as one.
struct NSPasteboard::Desktop {
  QMetaObject::Connection connection;
  bool stale = true;
  bool publishing = false;
};

std::optional<std::string> NSPasteboard::Item::data(const std::string& type) const
{
  for (const auto& [itemType, bytes] : representations)
    if (itemType == type)
      return bytes;
  return std::nullopt;
}

NSPasteboard::NSPasteboard() = default;

NSPasteboard::~NSPasteboard()
{
  if (desktop_)
    QObject::disconnect(desktop_->connection);
}

std::shared_ptr<NSPasteboard> makeDesktopPasteboard()
{
  assertMainThread("makeDesktopPasteboard");
  auto board = std::make_shared<NSPasteboard>();
  board->desktop_ = std::make_unique<NSPasteboard::Desktop>();
  if (QClipboard* clipboard = QGuiApplication::clipboard()) {
    NSPasteboard::Desktop* desktop = board->desktop_.get();
    NSPasteboard* raw = board.get();
    desktop->connection = QObject::connect(clipboard, &QClipboard::changed, [desktop, raw](QClipboard::Mode mode) {
      if (mode != QClipboard::Clipboard || desktop->publishing)
        return;
      desktop->stale = true;
      ++raw->changeCount_;
    });
  }
  return board;
}

void NSPasteboard::refresh() const
{
  if (!desktop_ || !desktop_->stale)
    return;
  desktop_->stale = false;
  items_.clear();
  if (QClipboard* clipboard = QGuiApplication::clipboard())
    if (const QMimeData* data = clipboard->mimeData(QClipboard::Clipboard))
      items_ = detail::MimeConversion::items(*data);
}

void NSPasteboard::publish()
{
  if (!desktop_)
    return;
  QClipboard* clipboard = QGuiApplication::clipboard();
  if (!clipboard)
    return;
  desktop_->publishing = true;
  if (items_.empty())
    clipboard->clear(QClipboard::Clipboard);
  else
    clipboard->setMimeData(detail::MimeConversion::mimeData(items_).release(), QClipboard::Clipboard);
  desktop_->publishing = false;
  desktop_->stale = false;
}

std::shared_ptr<NSPasteboard> NSPasteboard::general()
{
  if (runContext() == RunContext::live) {
    static auto& desktop = *new std::shared_ptr<NSPasteboard>(makeDesktopPasteboard());
    return desktop;
  }
  static auto& board = TestHooks::clearedBeforeEachTest(
      *new std::shared_ptr<NSPasteboard>(std::make_shared<NSPasteboard>()),
      [](std::shared_ptr<NSPasteboard>& b) { b = std::make_shared<NSPasteboard>(); });
  return board;
}

long NSPasteboard::clearContents()
{
  assertMainThread("NSPasteboard::clearContents");
  items_.clear();
  ++changeCount_;
  publish();
  return changeCount_;
}

NSPasteboard::Item& NSPasteboard::firstItem()
{
  refresh();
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
  publish();
  return true;
}

bool NSPasteboard::setString(const std::string& string, const std::string& type) { return setData(string, type); }

bool NSPasteboard::writeObjects(const std::vector<NSPasteboardWriting>& objects)
{
  assertMainThread("NSPasteboard::writeObjects");
  refresh();
  for (const auto& object : objects)
    items_.push_back(object.pasteboardItem());
  ++changeCount_;
  publish();
  return true;
}

bool NSPasteboard::writeURLs(const std::vector<std::string>& urls)
{
  refresh();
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
  publish();
  return true;
}

bool NSPasteboard::writeStrings(const std::vector<std::string>& strings)
{
  refresh();
  for (const auto& text : strings)
    items_.push_back(Item{{{NSPasteboardType::string, text}}});
  ++changeCount_;
  publish();
  return true;
}

std::optional<std::string> NSPasteboard::string(const std::string& type) const { return data(type); }

std::optional<std::string> NSPasteboard::data(const std::string& type) const
{
  refresh();
  return items_.empty() ? std::nullopt : items_.front().data(type);
}

const std::vector<NSPasteboard::Item>& NSPasteboard::items() const
{
  refresh();
  return items_;
}

long NSPasteboard::changeCount() const { return changeCount_; }

std::vector<std::string> NSPasteboard::types() const
{
  refresh();
  std::vector<std::string> result;
  for (const auto& item : items_)
    for (const auto& [type, bytes] : item.representations)
      if (std::find(result.begin(), result.end(), type) == result.end())
        result.push_back(type);
  return result;
}

std::vector<std::string> NSPasteboard::readURLs(bool fileURLsOnly, const std::vector<std::string>& conformingTo) const
{
  refresh();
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

// Writers

NSPasteboardWriting::NSPasteboardWriting(std::string string)
    : item_{{{NSPasteboardType::string, std::move(string)}}}
{
}

NSPasteboardWriting::NSPasteboardWriting(const URL& url)
{
  const std::string text = url.absoluteString();
  if (url.scheme() == "file")
    item_.representations.emplace_back(NSPasteboardType::fileURL, text);
  item_.representations.emplace_back(NSPasteboardType::URL, text);
}

NSPasteboardWriting::NSPasteboardWriting(const std::shared_ptr<NSImage>& image) : image_(image)
{
  if (!image || !image->isValid())
    return;
  const auto png = image->tiffRepresentation(); // the kit's images travel as PNG
  item_.representations.emplace_back(NSPasteboardType::png, std::string(png.begin(), png.end()));
}

std::vector<std::string> NSPasteboardWriting::writableTypes() const
{
  std::vector<std::string> types;
  for (const auto& [type, bytes] : item_.representations)
    types.push_back(type);
  return types;
}
