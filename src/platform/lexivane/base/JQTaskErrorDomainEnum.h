#pragma once

// Where a failed framework task went wrong; the raw values are the framework's own.
enum class JQTaskErrorDomainEnum : int {
  none = 0,
  network = 1,
  storage = 2,
  content = 3,
  authentication = 4,
  service = 5,
};
