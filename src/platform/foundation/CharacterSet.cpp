#include "platform/foundation/CharacterSet.h"

#include <QChar>
#include <QList>
#include <QString>
#include <QTextBoundaryFinder>

CharacterSet CharacterSet::alphanumerics() { return CharacterSet(Kind::alphanumerics, false); }

CharacterSet CharacterSet::whitespaces() { return CharacterSet(Kind::whitespaces, false); }

CharacterSet CharacterSet::inverted() const { return CharacterSet(kind_, !inverted_); }

bool CharacterSet::contains(char32_t character) const
{
  if (kind_ == Kind::whitespaces)
    return (character == U'\t' || QChar::category(static_cast<char32_t>(character)) == QChar::Separator_Space) !=
           inverted_;
  bool member = false;
  switch (QChar::category(static_cast<char32_t>(character))) {
  case QChar::Letter_Uppercase:
  case QChar::Letter_Lowercase:
  case QChar::Letter_Titlecase:
  case QChar::Letter_Modifier:
  case QChar::Letter_Other:
  case QChar::Mark_NonSpacing:
  case QChar::Mark_SpacingCombining:
  case QChar::Mark_Enclosing:
  case QChar::Number_DecimalDigit:
  case QChar::Number_Letter:
  case QChar::Number_Other:
    member = true;
    break;
  default:
    break;
  }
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
