#include "core/mac/app/InstantiateControllerOrFail.h"

#include "core/mac/app/PresentFatalError.h"
#include "platform/foundation/Localization.h"
#include "platform/foundation/MainThread.h"
#include "platform/foundation/StringFormat.h"

#include <cxxabi.h>

#include <cstdlib>

namespace detail {

std::string plainTypeName(const std::type_info& type)
{
  int status = 0;
  std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status),
                                                    std::free);
  const std::string name = status == 0 && demangled ? demangled.get() : type.name();
  // The last component outside template arguments.
  std::size_t start = 0;
  int depth = 0;
  for (std::size_t i = 0; i < name.size(); ++i) {
    if (name[i] == '<')
      ++depth;
    else if (name[i] == '>')
      --depth;
    else if (depth == 0 && name.compare(i, 2, "::") == 0)
      start = ++i + 1;
  }
  return name.substr(start);
}

std::shared_ptr<NSObject> instantiateController(NSStoryboard& storyboard, const std::string& identifier)
{
  assertMainThread("instantiateControllerOrFail");
  return storyboard.instantiateController(identifier);
}

void controllerNotInstantiated(const std::string& identifier)
{
  presentFatalError(NSLocalizedString("Fatal Error"),
                    String::format(NSLocalizedString("Couldn't instantiate view controller with identifier %@"),
                                   identifier));
}

} // namespace detail
