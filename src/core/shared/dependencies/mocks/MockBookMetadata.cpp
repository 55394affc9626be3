#include "core/shared/dependencies/mocks/MockBookMetadata.h"

#include "platform/foundation/Calendar.h"
#include "platform/foundation/UUID.h"

namespace {

constexpr const char* placeholderAddress = "https://books.example.org/blob";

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
  const Date now = date().now();
  return Calendar::current().dateByAddingMonths(-1, now).value_or(now);
}

std::string MockBookMetadata::getLanguage() const
{
  return "en";
}
