#include "platform/foundation/PersonNameComponentsFormatter.h"

#include <unicode/brkiter.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>

#include <algorithm>
#include <memory>
#include <vector>

namespace {

std::vector<std::string> words(const std::string& name)
{
  std::vector<std::string> out;
  const icu::UnicodeString text = icu::UnicodeString::fromUTF8(name);
  int32_t start = -1;
  for (int32_t i = 0; i <= text.length(); i = text.moveIndex32(i, 1)) {
    const bool space = i == text.length() || u_isUWhiteSpace(text.char32At(i));
    if (!space && start < 0)
      start = i;
    if (space && start >= 0) {
      std::string word;
      text.tempSubStringBetween(start, i).toUTF8String(word);
      out.push_back(word);
      start = -1;
    }
    if (i == text.length())
      break;
  }
  return out;
}

std::string lowered(std::string word)
{
  std::transform(word.begin(), word.end(), word.begin(), [](unsigned char c) { return std::tolower(c); });
  if (!word.empty() && word.back() == '.')
    word.pop_back();
  return word;
}

bool isPrefix(const std::string& word)
{
  static const char* const prefixes[] = {"mr", "mrs", "ms", "miss", "dr", "prof", "sir", "dame", "rev"};
  const std::string w = lowered(word);
  return std::any_of(std::begin(prefixes), std::end(prefixes), [&](const char* p) { return w == p; });
}

bool isSuffix(const std::string& word)
{
  static const char* const suffixes[] = {"jr", "sr", "ii", "iii", "iv", "phd", "md", "esq"};
  const std::string w = lowered(word);
  return std::any_of(std::begin(suffixes), std::end(suffixes), [&](const char* s) { return w == s; });
}

bool hasLetterOrDigit(const std::string& text)
{
  const icu::UnicodeString u = icu::UnicodeString::fromUTF8(text);
  for (int32_t i = 0; i < u.length(); i = u.moveIndex32(i, 1))
    if (u_isalnum(u.char32At(i)))
      return true;
  return false;
}

std::string firstGrapheme(const std::string& word)
{
  const icu::UnicodeString text = icu::UnicodeString::fromUTF8(word);
  UErrorCode status = U_ZERO_ERROR;
  std::unique_ptr<icu::BreakIterator> graphemes(icu::BreakIterator::createCharacterInstance(icu::Locale::getRoot(), status));
  if (U_FAILURE(status) || text.isEmpty())
    return {};
  graphemes->setText(text);
  const int32_t end = graphemes->following(0);
  std::string out;
  text.tempSubStringBetween(0, end == icu::BreakIterator::DONE ? text.length() : end).toUTF8String(out);
  return out;
}

} // namespace

std::optional<PersonNameComponents> PersonNameComponentsFormatter::personNameComponents(const std::string& name) const
{
  std::vector<std::string> parts = words(name);
  parts.erase(std::remove_if(parts.begin(), parts.end(), [](const std::string& w) { return !hasLetterOrDigit(w); }),
              parts.end());
  if (parts.empty())
    return std::nullopt;
  PersonNameComponents components;
  if (parts.size() > 1 && isPrefix(parts.front())) {
    components.namePrefix = parts.front();
    parts.erase(parts.begin());
  }
  if (parts.size() > 1 && isSuffix(parts.back())) {
    components.nameSuffix = parts.back();
    parts.pop_back();
  }
  components.givenName = parts.front();
  if (parts.size() > 1)
    components.familyName = parts.back();
  if (parts.size() > 2) {
    std::string middle;
    for (std::size_t i = 1; i + 1 < parts.size(); ++i)
      middle += (middle.empty() ? "" : " ") + parts[i];
    components.middleName = middle;
  }
  return components;
}

std::string PersonNameComponentsFormatter::string(const PersonNameComponents& components) const
{
  std::string out;
  if (components.givenName)
    out += firstGrapheme(*components.givenName);
  if (components.familyName)
    out += firstGrapheme(*components.familyName);
  return out;
}
