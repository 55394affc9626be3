#pragma once

#include "platform/foundation/Date.h"

#include <cstdint>
#include <string>

// What is known about a book: read from its package document and completed by the
// service's description of it. Missing texts are "". The system's fakes derive from it
// and override the getters.
class JQBookMetadata {
public:
  struct Fields {
    std::string bookIdentifier;
    std::string url;
    std::string title;
    std::string sortTitle;
    std::string titleNoEdition;
    std::int32_t editionNumber = 0; // 0: none
    std::string author;             // every author, joined by "; "
    std::string authorFirstName;
    std::string kind; // "eBook" unless the service says otherwise
    std::string publicationDate;
    std::string copyrightDate;
    std::string course;
    std::string copyrightStatement;
    std::string codeType;
    std::string publisher;
    std::string publicationPlace;
    Date acquiredOn;
    std::string language;
  };

  // Every text empty, edition 0, acquired at the epoch.
  JQBookMetadata() = default;
  explicit JQBookMetadata(Fields fields) : fields_(std::move(fields)) {}
  virtual ~JQBookMetadata() = default;

  virtual std::string getBookIdentifier() const { return fields_.bookIdentifier; }
  virtual std::string getURL() const { return fields_.url; }
  virtual std::string getTitle() const { return fields_.title; }
  virtual std::string getSortTitle() const { return fields_.sortTitle; }
  virtual std::string getTitleNoEdition() const { return fields_.titleNoEdition; }
  virtual std::int32_t getEditionNumber() const { return fields_.editionNumber; }
  virtual std::string getAuthor() const { return fields_.author; }
  virtual std::string getAuthorFirstName() const { return fields_.authorFirstName; }
  virtual std::string getKind() const { return fields_.kind; }
  virtual std::string getPublicationDate() const { return fields_.publicationDate; }
  virtual std::string getCopyrightDate() const { return fields_.copyrightDate; }
  virtual std::string getCourse() const { return fields_.course; }
  virtual std::string getCopyrightStatement() const { return fields_.copyrightStatement; }
  virtual std::string getCodeType() const { return fields_.codeType; }
  virtual std::string getPublisher() const { return fields_.publisher; }
  virtual std::string getPublicationPlace() const { return fields_.publicationPlace; }
  // When the account got the book (a side-loaded book: when it was found).
  virtual Date getAcquiredOn() const { return fields_.acquiredOn; }
  virtual std::string getLanguage() const { return fields_.language; }

private:
  Fields fields_;
};
