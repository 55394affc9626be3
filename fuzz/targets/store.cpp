// The framework's store as a starting session finds it, whatever the file holds: a store
// of this version or an older one opens (upgraded) and reads, anything else is refused
// with a clear error and left byte for byte as it was.
#include "support/FuzzInput.h"

#include "platform/lexivane/base/LexivaneError.h"
#include "platform/lexivane/store/LexivaneDatabase.h"
#include "platform/lexivane/store/StorageEntity.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace fs = std::filesystem;

namespace {

// The settings tree as the application reads it, a few levels and children deep.
void readEntity(const StorageEntity& entity, int depth)
{
  (void)entity.name();
  for (const char* key : {"BookContentTextSize", "AppDirtyExit", "RecentHighlighters", ""}) {
    (void)entity.getBool(key);
    (void)entity.getInt(key);
    (void)entity.getFloat(key);
    (void)entity.getText(key);
    (void)entity.getBinary(key);
  }
  if (depth == 0)
    return;
  const auto children = std::min<std::int64_t>(entity.childCount(), 8);
  for (std::int64_t index = 0; index < children; ++index)
    if (const auto child = entity.getChild(index))
      readEntity(*child, depth - 1);
}

void readTables(LexivaneDatabase& database)
{
  for (const auto& row : database.query("SELECT name FROM sqlite_schema WHERE type = 'table' LIMIT 64"))
    if (const auto* table = std::get_if<std::string>(&row[0]))
      (void)database.queryValue("SELECT count(*) FROM \"" + *table + "\"");
}

std::string bytesOf(const fs::path& file)
{
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

} // namespace

// Set up before the first input, so that its time is not counted against the input.
extern "C" int LLVMFuzzerInitialize(int*, char***)
{
  FuzzInput::start();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
  const auto folder = fs::path(FuzzInput::folder()) / "store";
  fs::remove_all(folder);
  fs::create_directories(folder);
  const auto file = FuzzInput::asFile(data, size, "store/lexivane.sqlite");
  try {
    const auto database = std::make_shared<LexivaneDatabase>(file, true);
    readTables(*database);
    if (const auto root = StorageEntity::root(database))
      readEntity(*root, 3);
  } catch (const LexivaneError& refused) {
    if (refused.kind() != LexivaneError::Kind::storageFailure)
      std::abort();
    if (bytesOf(file) != FuzzInput::text(data, size))
      std::abort();
  }
  return 0;
}
