#include "platform/appkit/views/detail/MimeConversion.h"

#include <QBuffer>
#include <QImage>
#include <QUrl>

namespace detail::MimeConversion {

namespace {

const char* const textMime = "text/plain";
const char* const pngMime = "image/png";
const char* const tiffMime = "image/tiff";

QByteArray bytes(const std::string& data) { return QByteArray(data.data(), qsizetype(data.size())); }
std::string text(const QByteArray& data) { return std::string(data.constData(), std::size_t(data.size())); }

unsigned raw(NSDragOperation operation) { return static_cast<unsigned>(operation); }

} // namespace

std::unique_ptr<QMimeData> mimeData(const std::vector<NSPasteboard::Item>& items)
{
  auto data = std::make_unique<QMimeData>();
  QList<QUrl> urls;
  bool hasText = false, hasPng = false, hasTiff = false;
  for (const auto& item : items) {
    auto url = item.data(NSPasteboardType::fileURL);
    if (!url)
      url = item.data(NSPasteboardType::URL);
    if (url)
      urls.push_back(QUrl(QString::fromStdString(*url)));
    if (auto string = item.data(NSPasteboardType::string); string && !hasText) {
      data->setText(QString::fromStdString(*string));
      hasText = true;
    }
    if (auto png = item.data(NSPasteboardType::png); png && !hasPng) {
      data->setData(pngMime, bytes(*png));
      hasPng = true;
    }
    if (auto tiff = item.data(NSPasteboardType::tiff); tiff && !hasTiff) {
      data->setData(tiffMime, bytes(*tiff));
      hasTiff = true;
    }
  }
  if (!urls.isEmpty())
    data->setUrls(urls);
  return data;
}

std::vector<NSPasteboard::Item> items(const QMimeData& data)
{
  std::vector<NSPasteboard::Item> result;
  if (data.hasUrls())
    for (const QUrl& url : data.urls()) {
      if (!url.isValid())
        continue;
      const std::string encoded = url.toString(QUrl::FullyEncoded).toStdString();
      NSPasteboard::Item item;
      if (url.isLocalFile())
        item.representations.emplace_back(NSPasteboardType::fileURL, encoded);
      item.representations.emplace_back(NSPasteboardType::URL, encoded);
      result.push_back(std::move(item));
    }
  auto first = [&]() -> NSPasteboard::Item& {
    if (result.empty())
      result.emplace_back();
    return result.front();
  };
  if (data.hasText())
    first().representations.emplace_back(NSPasteboardType::string, data.text().toStdString());
  if (data.hasFormat(pngMime)) {
    first().representations.emplace_back(NSPasteboardType::png, text(data.data(pngMime)));
  } else if (data.hasImage()) {
    // An image offered only as a picture object: the kit's images travel as PNG.
    const QImage image = qvariant_cast<QImage>(data.imageData());
    QByteArray png;
    QBuffer buffer(&png);
    if (!image.isNull() && buffer.open(QIODevice::WriteOnly) && image.save(&buffer, "PNG"))
      first().representations.emplace_back(NSPasteboardType::png, text(png));
  }
  if (data.hasFormat(tiffMime))
    first().representations.emplace_back(NSPasteboardType::tiff, text(data.data(tiffMime)));
  return result;
}

std::shared_ptr<NSPasteboard> pasteboard(const QMimeData& data)
{
  auto board = std::make_shared<NSPasteboard>();
  std::vector<NSPasteboardWriting> writers;
  for (auto& item : items(data))
    writers.emplace_back(std::move(item));
  if (!writers.empty())
    board->writeObjects(writers);
  return board;
}

NSDragOperation operations(Qt::DropActions actions)
{
  unsigned mask = 0;
  if (actions & Qt::CopyAction)
    mask |= raw(NSDragOperation::copy) | raw(NSDragOperation::generic);
  if (actions & Qt::MoveAction)
    mask |= raw(NSDragOperation::move) | raw(NSDragOperation::generic);
  if (actions & Qt::LinkAction)
    mask |= raw(NSDragOperation::link);
  return NSDragOperation(mask);
}

Qt::DropActions dropActions(NSDragOperation mask)
{
  Qt::DropActions actions;
  const unsigned bits = raw(mask);
  if (bits & (raw(NSDragOperation::copy) | raw(NSDragOperation::generic)))
    actions |= Qt::CopyAction;
  if (bits & raw(NSDragOperation::move))
    actions |= Qt::MoveAction;
  if (bits & raw(NSDragOperation::link))
    actions |= Qt::LinkAction;
  return actions;
}

Qt::DropAction dropAction(NSDragOperation operation, Qt::DropActions allowed)
{
  const unsigned bits = raw(operation);
  if ((bits & raw(NSDragOperation::copy)) && (allowed & Qt::CopyAction))
    return Qt::CopyAction;
  if ((bits & raw(NSDragOperation::move)) && (allowed & Qt::MoveAction))
    return Qt::MoveAction;
  if ((bits & raw(NSDragOperation::link)) && (allowed & Qt::LinkAction))
    return Qt::LinkAction;
  if (bits & raw(NSDragOperation::generic)) {
    if (allowed & Qt::CopyAction)
      return Qt::CopyAction;
    if (allowed & Qt::MoveAction)
      return Qt::MoveAction;
  }
  return Qt::IgnoreAction;
}

NSDragOperation operation(Qt::DropAction action)
{
  switch (action) {
  case Qt::CopyAction:
    return NSDragOperation::copy;
  case Qt::MoveAction:
  case Qt::TargetMoveAction:
    return NSDragOperation::move;
  case Qt::LinkAction:
    return NSDragOperation::link;
  default:
    return NSDragOperation::none;
  }
}

} // namespace detail::MimeConversion
