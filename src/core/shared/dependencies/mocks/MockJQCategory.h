#pragma once

#include "platform/lexivane/library/JQCategory.h"

#include <memory>
#include <string>
#include <vector>

// The sample favourites collection of the mock library service: no name, kind 2, no
// sub-collections; everything else is the base category's.
class MockJQCategory : public JQCategory {
public:
  MockJQCategory() = default;

  std::string getName() const override;
  JQCategoryKindEnum getKind() const override;
  std::vector<std::shared_ptr<JQCategory>> getSubCategories() const override;
};
