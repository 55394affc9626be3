#include "platform/lexivane/base/StorageReason.h"

#include <sqlite3.h>

#include <cerrno>

namespace StorageReason {

namespace {

const std::string diskFull = "The disk is full.";
const std::string readOnly = "The data folder cannot be written.";
const std::string diskFailed = "The disk could not be read or written.";

} // namespace

std::string ofSQLite(int code)
{
  switch (code & 0xff) {
  case SQLITE_FULL:
    return diskFull;
  case SQLITE_READONLY:
  case SQLITE_PERM:
  case SQLITE_CANTOPEN:
    return readOnly;
  case SQLITE_IOERR:
    return diskFailed;
  case SQLITE_CORRUPT:
  case SQLITE_NOTADB:
    return "The stored data is damaged.";
  case SQLITE_BUSY:
  case SQLITE_LOCKED:
    return "Another program is using the stored data.";
  case SQLITE_NOMEM:
    return "The computer is out of memory.";
  default:
    return "";
  }
}

std::string ofErrno(int error)
{
  switch (error) {
  case ENOSPC:
  case EDQUOT:
    return diskFull;
  case EROFS:
  case EACCES:
  case EPERM:
    return readOnly;
  case EIO:
    return diskFailed;
  case ENOMEM:
    return "The computer is out of memory.";
  default:
    return "";
  }
}

} // namespace StorageReason
