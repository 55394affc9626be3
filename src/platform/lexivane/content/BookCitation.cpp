#include "platform/lexivane/content/BookCitation.h"

#include <cctype>
#include <vector>

namespace {

bool endsWithStop(const std::string& text)
{
  return !text.empty() && (text.back() == '.' || text.back() == '?' || text.back() == '!');
}

// "text." without doubling a stop the text already ends with.
std::string sentence(const std::string& text)
{
  return endsWithStop(text) ? text : text + ".";
}

std::string joined(const std::vector<std::string>& pieces, const std::string& separator)
{
  std::string text;
  for (const auto& piece : pieces)
    if (!piece.empty())
      text += (text.empty() ? "" : separator) + piece;
  return text;
}

// Sentences joined by a space.
std::string sentences(const std::vector<std::string>& pieces)
{
  std::vector<std::string> ended;
  for (const auto& piece : pieces)
    if (!piece.empty())
      ended.push_back(sentence(piece));
  return joined(ended, " ");
}

std::string placeAndPublisher(const BookCitation::Fields& fields)
{
  return joined({fields.place, fields.publisher}, ": ");
}

using Names = std::vector<BookCitation::Name>;

std::string givenNames(const BookCitation::Name& name) { return joined(name.given, " "); }

// "B." for "Bea", "M. A." for "Mary Ann"; with `bare`, "MA".
std::string initials(const BookCitation::Name& name, bool bare)
{
  std::vector<std::string> letters;
  for (const auto& given : name.given)
    if (!given.empty())
      letters.push_back(given.substr(0, 1) + (bare ? "" : "."));
  return joined(letters, bare ? "" : " ");
}

// "Lindgren, Marta" or "Marta Lindgren".
std::string fullName(const BookCitation::Name& name, bool familyFirst)
{
  return familyFirst ? joined({name.family, givenNames(name)}, ", ") : joined({givenNames(name), name.family}, " ");
}

// "Lindgren, M."
std::string familyAndInitials(const BookCitation::Name& name)
{
  return joined({name.family, initials(name, false)}, ", ");
}

// Lindgren, Marta. / Lindgren, Marta, and Owen Achebe. / Lindgren, Marta, et al.
std::string mlaAuthors(const Names& names)
{
  if (names.empty())
    return "";
  const auto first = fullName(names[0], true);
  if (names.size() == 1)
    return first;
  if (names.size() == 2)
    return first + ", and " + fullName(names[1], false);
  return first + ", et al";
}

// Lindgren, M. / Lindgren, M., & Achebe, O. / Lindgren, M., Achebe, O., & Lima, A.
std::string apaAuthors(const Names& names)
{
  std::string text;
  for (std::size_t i = 0; i < names.size(); ++i) {
    if (i > 0)
      text += i + 1 == names.size() ? ", & " : ", ";
    text += familyAndInitials(names[i]);
  }
  return text;
}

// Lindgren, M. / Lindgren, M. and Achebe, O. / Lindgren, M. et al.
std::string harvardAuthors(const Names& names)
{
  if (names.empty())
    return "";
  const auto first = familyAndInitials(names[0]);
  if (names.size() == 1)
    return first;
  if (names.size() == 2)
    return first + " and " + familyAndInitials(names[1]);
  return first + " et al.";
}

// Lindgren M, Achebe O, Lima A; past six names, the first six and "et al".
std::string vancouverAuthors(const Names& names)
{
  constexpr std::size_t listed = 6;
  std::vector<std::string> pieces;
  for (std::size_t i = 0; i < names.size() && i < listed; ++i)
    pieces.push_back(joined({names[i].family, initials(names[i], true)}, " "));
  if (names.size() > listed)
    pieces.push_back("et al");
  return joined(pieces, ", ");
}

// Last Name, First Name. Title of Book, Edition. City of Publication: Publisher, Year
// of Publication. Medium of Publication; a cited page follows the year.
std::string mla(const BookCitation::Fields& f)
{
  const auto page = f.pageLabel.empty() ? "" : "p. " + f.pageLabel;
  return sentences({mlaAuthors(BookCitation::namesIn(f.author)),
                    joined({f.title, BookCitation::editionText(f.edition)}, ", "),
                    joined({placeAndPublisher(f), f.year, page}, ", "), "E-book"});
}

// Last Name, First Initial. (Year of Publication). Title of Book (Edition). Retrieved from URL
std::string apa(const BookCitation::Fields& f)
{
  const auto year = "(" + (f.year.empty() ? std::string("n.d.") : f.year) + ")";
  const auto edition = BookCitation::editionText(f.edition);
  const auto title = joined({f.title, edition.empty() ? "" : "(" + edition + ")", "[Tovarin Libravo version]"}, " ");
  const auto authors = apaAuthors(BookCitation::namesIn(f.author));
  const auto lead = authors.empty() ? sentences({title, year}) : sentences({authors, year, title});
  return joined({lead, "Retrieved from " + f.url}, " ");
}

// Last Name, First Initial. (Year of Publication) Title of Book. Edition. Place of
// Publication: Publisher. Available from: URL [Accessed Date]
std::string harvard(const BookCitation::Fields& f)
{
  const auto year = "(" + (f.year.empty() ? std::string("n.d.") : f.year) + ")";
  const auto authors = harvardAuthors(BookCitation::namesIn(f.author));
  const auto lead = joined({authors.empty() ? "" : sentence(authors), year, f.title}, " ");
  return joined({sentences({lead, BookCitation::editionText(f.edition), placeAndPublisher(f)}),
                 "Available from: " + f.url},
                " ");
}

// Last Name First Initials. Title of Book [Internet]. Edition. Place of Publication:
// Publisher; Year of Publication [cited Date]. Retrieved from URL
std::string vancouver(const BookCitation::Fields& f)
{
  const auto title = f.title.empty() ? "" : f.title + " [Internet]";
  return joined({sentences({vancouverAuthors(BookCitation::namesIn(f.author)), title,
                            BookCitation::editionText(f.edition), joined({placeAndPublisher(f), f.year}, "; ")}),
                 "Retrieved from " + f.url},
                " ");
}

std::string trimmed(const std::string& text)
{
  const auto first = text.find_first_not_of(" \t");
  if (first == std::string::npos)
    return "";
  return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

std::vector<std::string> split(const std::string& text, char separator)
{
  std::vector<std::string> pieces;
  std::size_t start = 0;
  for (;;) {
    const auto end = text.find(separator, start);
    if (auto piece = trimmed(text.substr(start, end - start)); !piece.empty())
      pieces.push_back(std::move(piece));
    if (end == std::string::npos)
      return pieces;
    start = end + 1;
  }
}

} // namespace

namespace BookCitation {

std::vector<Name> namesIn(const std::string& author)
{
  std::vector<Name> names;
  for (const auto& piece : split(author, ';')) {
    Name name;
    if (const auto comma = piece.find(','); comma != std::string::npos) {
      name.family = trimmed(piece.substr(0, comma));
      name.given = split(piece.substr(comma + 1), ' ');
    } else {
      auto words = split(piece, ' ');
      name.family = words.back();
      words.pop_back();
      name.given = std::move(words);
    }
    if (!name.family.empty())
      names.push_back(std::move(name));
  }
  return names;
}

std::string editionText(std::int32_t edition)
{
  if (edition <= 0)
    return "";
  const auto lastTwo = edition % 100;
  const auto last = edition % 10;
  const char* suffix = lastTwo >= 11 && lastTwo <= 13 ? "th"
                       : last == 1                    ? "st"
                       : last == 2                    ? "nd"
                       : last == 3                    ? "rd"
                                                      : "th";
  return std::to_string(edition) + suffix + " ed.";
}

std::string yearOf(const std::string& date)
{
  if (date.size() < 4)
    return "";
  for (std::size_t i = 0; i < 4; ++i)
    if (!std::isdigit(static_cast<unsigned char>(date[i])))
      return "";
  if (date.size() > 4 && std::isdigit(static_cast<unsigned char>(date[4])))
    return "";
  return date.substr(0, 4);
}

std::string compose(const Fields& fields, JQAttributionFormatEnum format)
{
  std::string text;
  switch (format) {
  case JQAttributionFormatEnum::mla:
    text = mla(fields);
    break;
  case JQAttributionFormatEnum::apa:
    text = apa(fields);
    break;
  case JQAttributionFormatEnum::harvard:
    text = harvard(fields);
    break;
  case JQAttributionFormatEnum::vancouver:
    text = vancouver(fields);
    break;
  default:
    return fields.url;
  }
  return fields.disclaimer.empty() ? text : text + "\n" + fields.disclaimer;
}

} // namespace BookCitation
