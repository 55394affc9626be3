#pragma once

#include "platform/lexivane/library/JQCategoryKindEnum.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// A collection of the account's library (a subject, a course or the favourites). The
// framework's categories are snapshots taken when they were handed out; the system's
// fakes derive from the class.
class JQCategory {
public:
  struct Fields {
    std::string identifier; // the collection's id in the account
    std::string name;
    JQCategoryKindEnum kind = JQCategoryKindEnum::subject;
    std::int64_t bookCount = 0;
  };

  // An empty category: no name, no identifier, kind 0, no books.
  JQCategory() = default;
  explicit JQCategory(Fields fields) : fields_(std::move(fields)) {}
  virtual ~JQCategory() = default;

  virtual std::string getName() const { return fields_.name; }
  virtual JQCategoryKindEnum getKind() const { return fields_.kind; }
  // Collections have no sub-collections here.
  virtual std::vector<std::shared_ptr<JQCategory>> getSubCategories() const { return {}; }
  virtual std::int64_t getBookCount() const { return fields_.bookCount; }
  virtual std::string getIdentifier() const { return fields_.identifier; }

  bool operator==(const JQCategory& other) const { return getIdentifier() == other.getIdentifier(); }

private:
  Fields fields_;
};
