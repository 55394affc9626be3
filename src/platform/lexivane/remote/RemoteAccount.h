#pragma once

#include "platform/foundation/Date.h"

#include <map>
#include <optional>
#include <string>
#include <vector>

// An account as the remote service describes it: the profile the framework mirrors and
// the data a new account starts with on this device.
struct RemoteAccount {
  struct LibraryEntry {
    std::string bookId;
    std::optional<Date> acquiredOn; // none when the service does not say
  };
  struct Collection {
    std::string id; // unique within the account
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
    std::string isbn; // the book the deck belongs to; "" for none
    std::vector<Card> cards;
  };

  std::string id;
  std::string guid;
  std::string email;
  std::string firstName;
  std::string lastName;
  bool isReferenceUser = false;
  bool hasExplore = false;
  bool askwynEnabled = false;
  std::vector<LibraryEntry> books; // the account's library, in the service's order
  std::vector<Collection> collections;
  std::vector<std::string> subscribedHighlighters; // guids, in the account's order
  std::map<std::string, std::map<std::string, int>> askwynStates; // book id -> set id -> state
};
