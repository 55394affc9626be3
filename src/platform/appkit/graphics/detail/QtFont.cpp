#include "platform/appkit/graphics/detail/QtFont.h"

#include "platform/appkit/graphics/NSFont.h"

#include <QFontDatabase>
#include <QGuiApplication>
#include <QScreen>

#include <map>
#include <mutex>

namespace detail {

namespace {

qreal logicalDpi()
{
  QScreen* screen = QGuiApplication::primaryScreen();
  return screen ? screen->logicalDotsPerInch() : 96.0;
}

QString squashed(const QString& family) { return QString(family).remove(' ').toLower(); }

// Qt names a family installed twice (an OpenType and a Type 1 copy, say) once per
// foundry: "Nimbus Sans [urw]". The family itself is the part before the bracket.
QString withoutFoundry(const QString& family)
{
  const qsizetype bracket = family.indexOf(QLatin1String(" ["));
  return bracket >= 0 && family.endsWith(QLatin1Char(']')) ? family.left(bracket) : family;
}

} // namespace

QFont qtFont(const NSFont& font)
{
  QFont result(QString::fromStdString(font.familyName()));
  // AppKit points are device-independent pixels.
  result.setPointSizeF(font.pointSize() * 72.0 / logicalDpi());
  result.setWeight(QFont::Weight(font.cssWeight()));
  result.setItalic(font.isItalic());
  result.setKerning(true);
  return result;
}

static std::optional<std::string> findInstalledFamily(const std::string& family)
{
  static const std::map<std::string, std::string> aliases{
      {"helvetica", "Nimbus Sans"}, {"palatino", "P052"},           {"courier", "Nimbus Mono PS"},
      {"arial", "Liberation Sans"}, {"times", "Nimbus Roman"},
  };
  const QString wanted = squashed(QString::fromStdString(family));
  QString target = wanted;
  if (auto alias = aliases.find(wanted.toStdString()); alias != aliases.end())
    target = squashed(QString::fromStdString(alias->second));
  for (const QString& installed : QFontDatabase::families())
    if (squashed(withoutFoundry(installed)) == target)
      return installed.toStdString();
  return std::nullopt;
}

// Fonts are installed before the kit starts and never added at run time, so the
// answer for a name stays; the walk over every family is what a lookup costs.
std::optional<std::string> installedFamily(const std::string& family)
{
  static std::mutex mutex;
  static std::map<std::string, std::optional<std::string>> found;
  const std::lock_guard lock(mutex);
  auto known = found.find(family);
  if (known == found.end())
    known = found.emplace(family, findInstalledFamily(family)).first;
  return known->second;
}

} // namespace detail
