#include "platform/update/Appcast.h"

#include <QXmlStreamReader>

namespace {

std::string text(QStringView view) { return view.toString().trimmed().toStdString(); }

std::string attribute(const QXmlStreamAttributes& attributes, const char* localName)
{
  for (const auto& entry : attributes)
    if (entry.name() == QLatin1String(localName))
      return text(entry.value());
  return {};
}

} // namespace

std::optional<Appcast> Appcast::parse(const Data& data)
{
  QXmlStreamReader reader(QByteArray(reinterpret_cast<const char*>(data.data()), static_cast<qsizetype>(data.size())));
  Appcast appcast;
  bool sawRoot = false;
  std::optional<AppcastItem> item;
  std::optional<std::string> version;
  while (!reader.atEnd()) {
    const auto token = reader.readNext();
    if (token == QXmlStreamReader::DTD)
      return std::nullopt; // no entity tricks in a feed
    if (token == QXmlStreamReader::StartElement) {
      const auto name = reader.name();
      if (!sawRoot) {
        if (name != QLatin1String("rss") && name != QLatin1String("channel"))
          return std::nullopt;
        sawRoot = true;
        continue;
      }
      if (name == QLatin1String("item")) {
        item.emplace();
        version.reset();
        continue;
      }
      if (!item)
        continue;
      if (name == QLatin1String("enclosure")) {
        const auto attributes = reader.attributes();
        if (auto v = attribute(attributes, "version"); !v.empty() && item->versionString.empty())
          item->versionString = v;
        if (auto d = attribute(attributes, "shortVersionString"); !d.empty() && item->displayVersionString.empty())
          item->displayVersionString = d;
        continue;
      }
      const std::string value = text(reader.readElementText(QXmlStreamReader::SkipChildElements));
      if (name == QLatin1String("version"))
        item->versionString = value;
      else if (name == QLatin1String("shortVersionString"))
        item->displayVersionString = value;
      else if (name == QLatin1String("pubDate") && !value.empty())
        item->dateString = value;
      else if ((name == QLatin1String("link") || name == QLatin1String("releaseNotesLink")) && !item->infoURL) {
        auto url = URL::parse(value);
        if (url && url->scheme() == "https")
          item->infoURL = url;
      }
    } else if (token == QXmlStreamReader::EndElement && reader.name() == QLatin1String("item") && item) {
      if (!item->versionString.empty()) {
        if (item->displayVersionString.empty())
          item->displayVersionString = item->versionString;
        appcast.items.push_back(std::move(*item));
      }
      item.reset();
    }
  }
  if (reader.hasError() || !sawRoot)
    return std::nullopt;
  return appcast;
}
