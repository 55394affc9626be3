#include "core/shared/dependencies/mocks/MockJQCategory.h"

std::string MockJQCategory::getName() const
{
  return "";
}

JQCategoryKindEnum MockJQCategory::getKind() const
{
  return JQCategoryKindEnum::favorites;
}

std::vector<std::shared_ptr<JQCategory>> MockJQCategory::getSubCategories() const
{
  return {};
}
