#pragma once

#include <map>
#include <string>
#include <vector>

// An account as the remote service describes it: the profile the framework mirrors and
// the data a new account starts with on this device.
struct RemoteAccount {
  struct Collection {
    std::string id; // unique within the account
    std::string name;
    int kind = 0; // 0 subject, 1 course, 2 favourites
    std::vector<std::string> books;
  };

  std::string id;
  std::string guid;
  std::string email;
  std::string firstName;
  std::string lastName;
  bool isReferenceUser = false;
  bool hasExplore = false;
  bool askwynEnabled = false;
  std::vector<Collection> collections;
  std::vector<std::string> subscribedHighlighters; // guids, in the account's order
  std::map<std::string, std::map<std::string, int>> askwynStates; // book id -> set id -> state
};
