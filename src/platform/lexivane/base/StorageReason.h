#pragma once

#include <string>

// Why data could not be kept, said for the person in one sentence ("The disk is full.")
// from what the store or the file system answered; empty when the answer names no
// cause a person could act on.
namespace StorageReason {

// An SQLite result code, primary or extended.
std::string ofSQLite(int code);
// An errno value of a failed file operation.
std::string ofErrno(int error);

} // namespace StorageReason
