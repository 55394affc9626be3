#pragma once

// The tab the book information panel opens on: the details (index 0) or the
// accessibility information (index 1).
enum class BookDetailTabType { info, other };
