#include "platform/lexivane/demo/DemoServiceError.h"

#include <utility>

namespace {

std::string describe(const std::string& field, const std::string& problem)
{
  if (field.empty())
    return "service.json: " + problem;
  return "service.json: " + field + ": " + problem;
}

} // namespace

DemoServiceError::DemoServiceError(std::string field, const std::string& problem)
    : std::runtime_error(describe(field, problem)), field_(std::move(field))
{
}

const std::string& DemoServiceError::field() const noexcept
{
  return field_;
}
