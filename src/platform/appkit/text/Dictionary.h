#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// An English dictionary over WordNet's database files (index.<pos>, data.<pos> and the
// exception lists <pos>.exc), read directly. A word is found as written, else by its
// base form: an irregular form from the exception lists, or a regular one by the usual
// endings (geese → goose, running → run, tides → tide).
class Dictionary {
public:
  struct Sense {
    std::string partOfSpeech; // "noun", "verb", "adjective", "adverb"
    std::string lemma;        // the form the sense was found under, spaces for underscores
    std::string gloss;
  };

  // The system's database, in WordNet's Debian folder unless LEXISHELF_WORDNET_DIR names
  // another.
  static Dictionary& shared();
  explicit Dictionary(std::filesystem::path folder);
  ~Dictionary();

  // Every sense of the word, nouns first, then verbs, adjectives, adverbs; empty for a
  // word the dictionary lacks or when the database is missing.
  std::vector<Sense> lookup(const std::string& word) const;
  bool isAvailable() const;

private:
  struct Part;
  const Part& part(int index) const;

  std::filesystem::path folder_;
  mutable std::vector<std::unique_ptr<Part>> parts_;
};
