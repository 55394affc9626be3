#include "core/shared/dependencies/mocks/MockBookMetadata.h"

#include "platform/foundation/UUID.h"

#include <algorithm>
#include <cmath>
#include <ctime>

namespace {

constexpr const char* placeholderAddress = "https://books.example.org/blob";

int daysInMonth(int year, int month)
{
  static constexpr int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
  return month == 1 && leap ? 29 : days[month];
}

Date oneMonthBefore(Date now)
{
  const auto seconds = std::floor(now.timeIntervalSince1970());
  const auto whole = static_cast<std::time_t>(seconds);
  std::tm local{};
  if (!localtime_r(&whole, &local))
    return now;
  std::tm target = local;
  target.tm_mon = local.tm_mon == 0 ? 11 : local.tm_mon - 1;
  target.tm_year = local.tm_mon == 0 ? local.tm_year - 1 : local.tm_year;
  target.tm_mday = std::min(local.tm_mday, daysInMonth(target.tm_year + 1900, target.tm_mon));
  target.tm_isdst = -1;
  const auto moved = std::mktime(&target);
  if (moved == static_cast<std::time_t>(-1))
    return now;
  return Date(static_cast<double>(moved) + (now.timeIntervalSince1970() - seconds));
}

} // namespace

std::string MockBookMetadata::getBookIdentifier() const
{
  return UUID().uuidString();
}

std::string MockBookMetadata::getURL() const
{
  return placeholderAddress;
}

std::string MockBookMetadata::getTitle() const
{
  return "The Blob Handbook, Second Edition";
}

std::string MockBookMetadata::getSortTitle() const
{
  return getTitle();
}

std::string MockBookMetadata::getTitleNoEdition() const
{
  return "The Blob Handbook";
}

std::int32_t MockBookMetadata::getEditionNumber() const
{
  return 2;
}

std::string MockBookMetadata::getAuthor() const
{
  return "Ada Blobworth; Ben Quist; Cora Lind; Dev Amani";
}

std::string MockBookMetadata::getAuthorFirstName() const
{
  return "Ada";
}

std::string MockBookMetadata::getKind() const
{
  return kind;
}

std::string MockBookMetadata::getPublicationDate() const
{
  return "2024";
}

std::string MockBookMetadata::getCopyrightDate() const
{
  return "02/04/2024";
}

std::string MockBookMetadata::getCourse() const
{
  return "blob course";
}

std::string MockBookMetadata::getCopyrightStatement() const
{
  return "© 2024 Blob Books. All rights reserved.";
}

std::string MockBookMetadata::getCodeType() const
{
  return "";
}

std::string MockBookMetadata::getPublisher() const
{
  return "Blob Books Ltd";
}

std::string MockBookMetadata::getPublicationPlace() const
{
  return "Blobford";
}

Date MockBookMetadata::getAcquiredOn() const
{
  return oneMonthBefore(date().now());
}

std::string MockBookMetadata::getLanguage() const
{
  return "en";
}
