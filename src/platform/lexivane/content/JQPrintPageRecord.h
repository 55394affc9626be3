#pragma once

#include <string>

// One printable page of a book: the address of its picture and its page label.
struct JQPrintPageRecord {
  std::string url;
  std::string pageLabel;
};
