#include "platform/foundation/CharacterSet.h"

#include <algorithm>

#include <QList>
#include <QString>
#include <QTextBoundaryFinder>

#include <unicode/uchar.h>

CharacterSet CharacterSet::alphanumerics() { return CharacterSet(Kind::alphanumerics, false); }

CharacterSet CharacterSet::whitespaces() { return CharacterSet(Kind::whitespaces, false); }

CharacterSet CharacterSet::inverted() const { return CharacterSet(kind_, !inverted_); }

// Unicode's general categories, as ICU gives them.
bool CharacterSet::contains(char32_t character) const
{
  const auto category = U_GET_GC_MASK(static_cast<UChar32>(character));
  const bool member = kind_ == Kind::whitespaces ? (character == U'\t' || (category & U_GC_ZS_MASK) != 0)
                                                 : (category & (U_GC_L_MASK | U_GC_M_MASK | U_GC_N_MASK)) != 0;
  return member != inverted_;
}

namespace String {

std::string trimmingCharacters(std::string_view text, const CharacterSet& set)
{
  const QList<uint> codePoints = QString::fromUtf8(text.data(), qsizetype(text.size())).toUcs4();
  qsizetype first = 0;
  qsizetype end = codePoints.size();
  while (first < end && set.contains(codePoints[first]))
    ++first;
  while (end > first && set.contains(codePoints[end - 1]))
    --end;
  const QList<uint> kept = codePoints.mid(first, end - first);
  return QString::fromUcs4(reinterpret_cast<const char32_t*>(kept.constData()), kept.size()).toStdString();
}

std::vector<std::string> components(std::string_view text, const CharacterSet& set)
{
  const QList<uint> codePoints = QString::fromUtf8(text.data(), qsizetype(text.size())).toUcs4();
  std::vector<std::string> pieces;
  qsizetype start = 0;
  const auto piece = [&](qsizetype end) {
    pieces.push_back(
        QString::fromUcs4(reinterpret_cast<const char32_t*>(codePoints.constData() + start), end - start)
            .toStdString());
  };
  for (qsizetype at = 0; at < codePoints.size(); ++at)
    if (set.contains(codePoints[at])) {
      piece(at);
      start = at + 1;
    }
  piece(codePoints.size());
  return pieces;
}

bool containsOnly(std::string_view text, const CharacterSet& set)
{
  const QList<uint> codePoints = QString::fromUtf8(text.data(), qsizetype(text.size())).toUcs4();
  return std::all_of(codePoints.begin(), codePoints.end(), [&](uint character) { return set.contains(character); });
}

std::size_t count(std::string_view text)
{
  const QString string = QString::fromUtf8(text.data(), qsizetype(text.size()));
  QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, string);
  std::size_t characters = 0;
  while (finder.toNextBoundary() > 0)
    ++characters;
  return characters;
}

} // namespace String
