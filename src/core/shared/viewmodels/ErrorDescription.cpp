#include "core/shared/viewmodels/ErrorDescription.h"

#include "platform/lexivane/base/LexivaneError.h"

std::string localizedDescription(const std::exception_ptr& error)
{
  try {
    std::rethrow_exception(error);
  } catch (const LexivaneError& lexivane) {
    return lexivane.localizedDescription();
  } catch (const std::exception& other) {
    return other.what();
  } catch (...) {
  }
  return "unknown error";
}
