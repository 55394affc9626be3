#include "platform/foundation/NSError.h"

#include <charconv>
#include <type_traits>
#include <variant>

namespace {

const std::string* textUnder(const NSError::UserInfo& userInfo, const char* key)
{
  const auto it = userInfo.find(key);
  return it == userInfo.end() ? nullptr : it->second.getIf<std::string>();
}

std::string shortestText(double value)
{
  char buffer[32];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  return std::string(buffer, result.ptr);
}

void describe(const DefaultsValue& value, std::string& out)
{
  std::visit(
      [&](const auto& v) {
        using T = std::decay_t<decltype(v)>;
        if constexpr (std::is_same_v<T, bool>)
          out += v ? "1" : "0";
        else if constexpr (std::is_same_v<T, std::int64_t>)
          out += std::to_string(v);
        else if constexpr (std::is_same_v<T, double>)
          out += shortestText(v);
        else if constexpr (std::is_same_v<T, std::string>)
          out += v;
        else if constexpr (std::is_same_v<T, DefaultsValue::Bytes>)
          out += "{length = " + std::to_string(v.size()) + "}";
        else if constexpr (std::is_same_v<T, DefaultsValue::Array>) {
          out += "(";
          for (std::size_t i = 0; i < v.size(); ++i) {
            out += i ? ", " : "";
            describe(v[i], out);
          }
          out += ")";
        } else {
          out += "{";
          bool first = true;
          for (const auto& [key, item] : v) {
            out += first ? "" : ", ";
            first = false;
            out += key + "=";
            describe(item, out);
          }
          out += "}";
        }
      },
      value.storage());
}

} // namespace

NSError::NSError(std::string domain, long code, std::string localizedDescription)
    : NSError(std::move(domain), code, UserInfo{{NSLocalizedDescriptionKey, std::move(localizedDescription)}})
{
}

NSError::NSError(std::string domain, long code, UserInfo userInfo)
    : domain_(std::move(domain)), code_(code), userInfo_(std::move(userInfo))
{
  if (const auto* text = textUnder(userInfo_, NSLocalizedDescriptionKey))
    description_ = *text;
  else if (const auto* reason = textUnder(userInfo_, NSLocalizedFailureReasonErrorKey))
    description_ = "The operation couldn\u2019t be completed. " + *reason;
  else
    description_ = "The operation couldn\u2019t be completed. (" + domain_ + " error " + std::to_string(code_) + ".)";
}

NSError::NSError(std::string domain, long code, std::string localizedDescription, UserInfo userInfo)
    : domain_(std::move(domain)), code_(code), userInfo_(std::move(userInfo)),
      description_(std::move(localizedDescription))
{
}

std::optional<std::string> NSError::localizedFailureReason() const
{
  const auto* reason = textUnder(userInfo_, NSLocalizedFailureReasonErrorKey);
  return reason ? std::optional(*reason) : std::nullopt;
}

std::string NSError::description() const
{
  std::string text = "Error Domain=" + domain_ + " Code=" + std::to_string(code_) + " \"" + description_ + "\"";
  if (!userInfo_.empty()) {
    text += " UserInfo=";
    describe(DefaultsValue(userInfo_), text);
  }
  return text;
}
