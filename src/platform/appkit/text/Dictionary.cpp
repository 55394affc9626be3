#include "platform/appkit/text/Dictionary.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>

namespace {

struct PartName {
  const char* file;
  const char* shown;
};
constexpr std::array<PartName, 4> partNames = {
    {{"noun", "noun"}, {"verb", "verb"}, {"adj", "adjective"}, {"adv", "adverb"}}};

// The regular endings, as WordNet's own morphology detaches them, by part of speech.
const std::vector<std::pair<std::string, std::string>>& endings(int part)
{
  static const std::vector<std::pair<std::string, std::string>> noun = {
      {"s", ""}, {"ses", "s"}, {"xes", "x"}, {"zes", "z"}, {"ches", "ch"}, {"shes", "sh"}, {"men", "man"}, {"ies", "y"}};
  static const std::vector<std::pair<std::string, std::string>> verb = {
      {"s", ""}, {"ies", "y"}, {"es", "e"}, {"es", ""}, {"ed", "e"}, {"ed", ""}, {"ing", "e"}, {"ing", ""}};
  static const std::vector<std::pair<std::string, std::string>> adjective = {
      {"er", ""}, {"est", ""}, {"er", "e"}, {"est", "e"}};
  static const std::vector<std::pair<std::string, std::string>> none;
  switch (part) {
  case 0:
    return noun;
  case 1:
    return verb;
  case 2:
    return adjective;
  default:
    return none;
  }
}

std::string readAll(const std::filesystem::path& path)
{
  std::ifstream in(path, std::ios::binary);
  if (!in)
    return {};
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// The word as the database spells its lemmas: lower case, underscores between words.
std::string normalized(const std::string& word)
{
  std::string result;
  bool pendingSpace = false;
  for (unsigned char c : word) {
    if (std::isspace(c) || c == '_') {
      pendingSpace = !result.empty();
      continue;
    }
    if (pendingSpace)
      result += '_';
    pendingSpace = false;
    result += char(std::tolower(c));
  }
  return result;
}

std::string shownLemma(std::string lemma)
{
  std::replace(lemma.begin(), lemma.end(), '_', ' ');
  return lemma;
}

} // namespace

struct Dictionary::Part {
  std::string index;                                     // sorted lines: lemma pos ... offsets
  std::string data;                                      // synsets at byte offsets
  std::map<std::string, std::vector<std::string>> irregular; // inflected form -> base forms

  // The synset offsets of a lemma, in sense order.
  std::vector<long> offsets(const std::string& lemma) const
  {
    // Binary search over line starts; license lines begin with spaces and sort first.
    std::size_t low = 0;
    std::size_t high = index.size();
    while (low < high) {
      std::size_t middle = (low + high) / 2;
      // The start of the line holding `middle`: never before `low`, always before `high`.
      std::size_t start = middle == 0 ? std::string::npos : index.rfind('\n', middle - 1);
      start = start == std::string::npos ? 0 : start + 1;
      const std::size_t end = index.find('\n', start);
      const std::size_t space = index.find(' ', start);
      const std::string key = index.substr(start, std::min(space, end) - start);
      if (index[start] == ' ' || key < lemma)
        low = end == std::string::npos ? index.size() : end + 1;
      else if (key > lemma)
        high = start;
      else {
        std::istringstream line(index.substr(start, end - start));
        std::string word, pos;
        int synsets = 0, pointers = 0;
        line >> word >> pos >> synsets >> pointers;
        std::string skipped;
        for (int i = 0; i < pointers; ++i)
          line >> skipped;
        int senses = 0, tagged = 0;
        line >> senses >> tagged;
        std::vector<long> found;
        long offset = 0;
        for (int i = 0; i < synsets && line >> offset; ++i)
          found.push_back(offset);
        return found;
      }
    }
    return {};
  }

  std::string gloss(long offset) const
  {
    if (offset < 0 || std::size_t(offset) >= data.size())
      return {};
    const std::size_t end = data.find('\n', std::size_t(offset));
    const std::string line = data.substr(std::size_t(offset), end - std::size_t(offset));
    const std::size_t bar = line.find("| ");
    if (bar == std::string::npos)
      return {};
    std::string text = line.substr(bar + 2);
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back())))
      text.pop_back();
    return text;
  }
};

Dictionary& Dictionary::shared()
{
  static Dictionary dictionary([] {
    const char* folder = std::getenv("LEXISHELF_WORDNET_DIR");
    return std::filesystem::path(folder && *folder ? folder : "/usr/share/wordnet");
  }());
  return dictionary;
}

Dictionary::Dictionary(std::filesystem::path folder) : folder_(std::move(folder)), parts_(partNames.size()) {}

Dictionary::~Dictionary() = default;

bool Dictionary::isAvailable() const { return std::filesystem::exists(folder_ / "index.noun"); }

const Dictionary::Part& Dictionary::part(int at) const
{
  auto& slot = parts_[std::size_t(at)];
  if (!slot) {
    auto loaded = std::make_unique<Part>();
    const std::string name = partNames[std::size_t(at)].file;
    loaded->index = readAll(folder_ / ("index." + name));
    loaded->data = readAll(folder_ / ("data." + name));
    std::istringstream exceptions(readAll(folder_ / (name + ".exc")));
    std::string line;
    while (std::getline(exceptions, line)) {
      std::istringstream words(line);
      std::string inflected, base;
      words >> inflected;
      while (words >> base)
        loaded->irregular[inflected].push_back(base);
    }
    slot = std::move(loaded);
  }
  return *slot;
}

std::vector<Dictionary::Sense> Dictionary::lookup(const std::string& word) const
{
  const std::string wanted = normalized(word);
  std::vector<Sense> senses;
  if (wanted.empty() || !isAvailable())
    return senses;
  for (int at = 0; at < int(partNames.size()); ++at) {
    const Part& entries = part(at);
    // The word itself, else its base forms: irregular ones first, then by ending.
    std::vector<std::string> forms{wanted};
    if (entries.offsets(wanted).empty()) {
      if (const auto found = entries.irregular.find(wanted); found != entries.irregular.end())
        forms.insert(forms.end(), found->second.begin(), found->second.end());
      for (const auto& [ending, replacement] : endings(at))
        if (wanted.size() > ending.size() && wanted.compare(wanted.size() - ending.size(), ending.size(), ending) == 0)
          forms.push_back(wanted.substr(0, wanted.size() - ending.size()) + replacement);
    }
    std::vector<long> seen;
    for (const auto& form : forms)
      for (long offset : entries.offsets(form)) {
        if (std::find(seen.begin(), seen.end(), offset) != seen.end())
          continue;
        seen.push_back(offset);
        senses.push_back({partNames[std::size_t(at)].shown, shownLemma(form), entries.gloss(offset)});
      }
  }
  return senses;
}
