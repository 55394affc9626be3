#pragma once

#include "core/shared/dependencies/DateClient.h"
#include "platform/dependencies/Dependency.h"
#include "platform/lexivane/books/JQBookMetadata.h"

#include <string>

// Fixed book metadata for previews and tests: a new random identifier on every call,
// a second-edition title, four authors, and an acquisition a month before now.
class MockBookMetadata : public JQBookMetadata {
public:
  MockBookMetadata() = default;

  std::string getBookIdentifier() const override;
  std::string getURL() const override;
  std::string getTitle() const override;
  // Whatever getTitle answers, also in a further specialisation.
  std::string getSortTitle() const override;
  std::string getTitleNoEdition() const override;
  std::int32_t getEditionNumber() const override;
  std::string getAuthor() const override;
  std::string getAuthorFirstName() const override;
  std::string getKind() const override;
  std::string getPublicationDate() const override;
  std::string getCopyrightDate() const override;
  std::string getCourse() const override;
  std::string getCopyrightStatement() const override;
  std::string getCodeType() const override;
  std::string getPublisher() const override;
  std::string getPublicationPlace() const override;
  // Now moved back one calendar month (31 March gives the last day of February); now
  // itself when that date cannot be formed.
  Date getAcquiredOn() const override;
  std::string getLanguage() const override;

  std::string kind = "ebook";

private:
  DEPENDENCY(DateClient, date);
};
