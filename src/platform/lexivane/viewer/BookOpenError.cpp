#include "platform/lexivane/viewer/BookOpenError.h"

namespace {

const char* name(BookOpenError::Kind kind)
{
  switch (kind) {
  case BookOpenError::Kind::notOnDevice: return "notOnDevice";
  case BookOpenError::Kind::formatNoLongerSupported: return "formatNoLongerSupported";
  case BookOpenError::Kind::appUpdateRequired: return "appUpdateRequired";
  case BookOpenError::Kind::appVersionUpdateRequired: return "appVersionUpdateRequired";
  case BookOpenError::Kind::contentCorrupted: return "contentCorrupted";
  case BookOpenError::Kind::notOnDeviceAlternate: return "notOnDeviceAlternate";
  case BookOpenError::Kind::other: return "other";
  }
  return "other";
}

} // namespace

BookOpenError::BookOpenError(Kind kind, std::string text) : kind_(kind), text_(std::move(text))
{
  what_ = std::string("BookOpenError.") + name(kind_);
  if (!text_.empty())
    what_ += "(" + text_ + ")";
}

const char* BookOpenError::what() const noexcept
{
  return what_.c_str();
}
