#pragma once

#include "platform/lexivane/store/LexivaneDatabase.h"

#include <vector>

// The framework store's migrations; entry i brings the schema to version i + 1.
namespace LexivaneSchema {

const std::vector<LexivaneDatabase::Migration>& migrations();

} // namespace LexivaneSchema
