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

std::string mla(const BookCitation::Fields& f)
{
  const auto page = f.pageLabel.empty() ? "" : "p. " + f.pageLabel;
  return sentences({f.author, f.title, joined({BookCitation::editionText(f.edition), f.publisher, f.year, page}, ", ")});
}

std::string apa(const BookCitation::Fields& f)
{
  const auto year = "(" + (f.year.empty() ? std::string("n.d.") : f.year) + ")";
  const auto edition = BookCitation::editionText(f.edition);
  const auto title = joined({f.title, edition.empty() ? "" : "(" + edition + ")", "[Tovarin Libravo version]"}, " ");
  const auto lead = f.author.empty() ? sentences({title, year}) : sentences({f.author + " " + year, title});
  return joined({lead, sentences({f.publisher}), "Retrieved from " + f.url}, " ");
}

std::string harvard(const BookCitation::Fields& f)
{
  const auto year = "(" + (f.year.empty() ? std::string("n.d.") : f.year) + ")";
  const auto lead = joined({f.author, year, f.title}, " ");
  return joined({sentences({lead, BookCitation::editionText(f.edition), placeAndPublisher(f)}),
                 "Available from: " + f.url},
                " ");
}

std::string vancouver(const BookCitation::Fields& f)
{
  return joined({sentences({f.author, f.title, BookCitation::editionText(f.edition),
                            joined({placeAndPublisher(f), f.year}, "; ")}),
                 "Retrieved from " + f.url},
                " ");
}

} // namespace

namespace BookCitation {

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
