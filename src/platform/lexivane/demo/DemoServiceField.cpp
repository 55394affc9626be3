#include "platform/lexivane/demo/DemoServiceField.h"

#include "platform/lexivane/demo/DemoServiceError.h"

#include <nlohmann/json.hpp>

#include <cmath>

DemoServiceField::DemoServiceField(const nlohmann::json& value, std::string path)
    : value_(&value), path_(std::move(path))
{
}

const std::string& DemoServiceField::path() const
{
  return path_;
}

void DemoServiceField::fail(const std::string& problem) const
{
  throw DemoServiceError(path_, problem);
}

std::optional<DemoServiceField> DemoServiceField::optional(const char* key) const
{
  if (!value_->is_object())
    fail("expected an object");
  const auto found = value_->find(key);
  if (found == value_->end() || found->is_null())
    return std::nullopt;
  return DemoServiceField(*found, path_.empty() ? key : path_ + "." + key);
}

DemoServiceField DemoServiceField::operator[](const char* key) const
{
  if (auto member = optional(key))
    return *member;
  throw DemoServiceError(path_.empty() ? key : path_ + "." + key, "missing");
}

std::string DemoServiceField::text() const
{
  if (!value_->is_string())
    fail("expected text");
  return value_->get<std::string>();
}

std::string DemoServiceField::nonEmptyText() const
{
  auto value = text();
  if (value.empty())
    fail("must not be empty");
  return value;
}

long long DemoServiceField::integer(long long min, long long max) const
{
  if (!value_->is_number_integer())
    fail("expected a whole number");
  if (value_->is_number_unsigned() && value_->get<unsigned long long>() > static_cast<unsigned long long>(max))
    fail("must be at most " + std::to_string(max));
  const auto value = value_->get<long long>();
  if (value < min || value > max)
    fail("must be between " + std::to_string(min) + " and " + std::to_string(max));
  return value;
}

double DemoServiceField::number() const
{
  if (!value_->is_number())
    fail("expected a number");
  const auto value = value_->get<double>();
  if (!std::isfinite(value))
    fail("expected a finite number");
  return value;
}

bool DemoServiceField::boolean() const
{
  if (!value_->is_boolean())
    fail("expected true or false");
  return value_->get<bool>();
}

std::vector<DemoServiceField> DemoServiceField::elements() const
{
  if (!value_->is_array())
    fail("expected a list");
  std::vector<DemoServiceField> result;
  for (std::size_t index = 0; index < value_->size(); ++index)
    result.emplace_back((*value_)[index], path_ + "[" + std::to_string(index) + "]");
  return result;
}

std::vector<std::pair<std::string, DemoServiceField>> DemoServiceField::members() const
{
  if (!value_->is_object())
    fail("expected an object");
  std::vector<std::pair<std::string, DemoServiceField>> result;
  for (const auto& [key, value] : value_->items())
    result.emplace_back(key, DemoServiceField(value, path_ + "." + key));
  return result;
}

std::string DemoServiceField::text(const char* key, const std::string& fallback) const
{
  const auto member = optional(key);
  return member ? member->text() : fallback;
}

bool DemoServiceField::boolean(const char* key, bool fallback) const
{
  const auto member = optional(key);
  return member ? member->boolean() : fallback;
}

std::vector<DemoServiceField> DemoServiceField::elements(const char* key) const
{
  const auto member = optional(key);
  return member ? member->elements() : std::vector<DemoServiceField>{};
}
