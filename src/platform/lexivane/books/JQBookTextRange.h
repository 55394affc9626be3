#pragma once

#include "platform/lexivane/base/JQBookLocation.h"

#include <cstdint>
#include <string>

// A stretch of a book's text from one location to another.
class JQBookTextRange {
public:
  JQBookTextRange(JQBookLocation start, JQBookLocation end, std::int32_t kind);

  const JQBookLocation& startLocation() const { return start_; }
  const JQBookLocation& endLocation() const { return end_; }
  std::int32_t kind() const { return kind_; }
  // "epubcfi(/6/<step>[<idref>]!/4,:<start>,:<end>)" within one spine item; the two
  // locations joined by "|" across items.
  std::string getCFI() const;

private:
  JQBookLocation start_;
  JQBookLocation end_;
  std::int32_t kind_;
};
