#pragma once

#include <map>
#include <string>
#include <vector>

// One account of the demo service with the library, collections and study data it
// starts with.
struct DemoAccount {
  struct LibraryEntry {
    std::string id;
    std::string acquiredOn; // ISO 8601 date or date-time; may be empty
  };
  struct Collection {
    std::string id;
    std::string name;
    int kind = 0; // 0 subject, 1 course, 2 favourites
    std::vector<std::string> books;
  };
  struct FlashcardDeck {
    struct Card {
      std::string front;
      std::string back;
    };
    std::string title;
    std::string isbn;
    std::vector<Card> cards;
  };

  static constexpr int favoritesKind = 2;

  std::string id;
  std::string guid;
  std::string email;
  std::string firstName;
  std::string lastName;
  bool isReferenceUser = false;
  bool hasExplore = false;
  bool askwynEnabled = false;
  std::vector<LibraryEntry> books;
  std::vector<Collection> collections; // always holds a kind-2 "Favorites" first among kind 2
  std::vector<std::string> subscribedHighlighters;
  std::vector<FlashcardDeck> flashcardDecks;
  std::map<std::string, std::map<std::string, int>> askwynStates; // book id -> set id -> state
};
