#include "platform/appkit/testing/ModalScripts.h"

#include <gtest/gtest.h>

namespace {
// Left-over modal scripts fail the test that left them.
const bool installed = [] {
  ModalScripts::setFailureReporter([](const std::string& message) { ADD_FAILURE() << message; });
  return true;
}();
} // namespace
