#pragma once

// What a book offers the reader; an online resource offers no e-book.
enum class ResourceKind { eBook };
