#pragma once

#include "platform/dependencies/DependencyValues.h"

// A dependency field. It keeps the override scope active when its holder is created;
// each read merges that scope with the one active at the read, the read's overrides
// winning for the keys they set. Declare it with DEPENDENCY so that the declaration's
// place is recorded (std::source_location reports the constructor's line in a default
// member initialiser on g++ 12).
template <class Client>
class Dependency {
public:
  Dependency(const char* file, int line)
      : captured_(DependencyValues::current()), file_(file), line_(line)
  {
  }

  // The reference stays valid until the next read of this field.
  const Client& operator()() const
  {
    lastRead_ = DependencyValues::current().template resolveOver<Client>(captured_);
    return *static_cast<const Client*>(lastRead_.get());
  }

  const char* file() const { return file_; }
  int line() const { return line_; }

private:
  DependencyValues captured_;
  mutable DependencyValues::Stored lastRead_;
  const char* file_;
  int line_;
};

#define DEPENDENCY(Client, name) Dependency<Client> name{__FILE__, __LINE__}
