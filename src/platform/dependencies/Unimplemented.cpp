#include "platform/dependencies/Unimplemented.h"

#include "platform/dependencies/IssueReporting.h"

#include <cstring>

void reportUnimplemented(const Declaration& endpoint)
{
  reportIssue(std::string("Unimplemented: '") + endpoint.name + "'", endpoint.file, endpoint.line);
}

namespace unimplementeddetail {

void reportCallback(const Declaration& callback, const std::string& arguments)
{
  std::string message = "Unimplemented callback";
  if (callback.name && *callback.name)
    message += std::string(" '") + callback.name + "'";
  message += std::string(" declared at ") + callback.file + ":" + std::to_string(callback.line) +
             ", called with (" + arguments + ")";
  reportIssue(message, callback.file, callback.line);
}

std::string endpointName(const char* qualified)
{
  const char* dot = std::strrchr(qualified, '.');
  return dot ? dot + 1 : qualified;
}

} // namespace unimplementeddetail
