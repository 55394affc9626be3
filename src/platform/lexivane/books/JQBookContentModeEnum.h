#pragma once

// The colours a book's content is shown in.
enum class JQBookContentModeEnum : int { day = 0, night = 1, sepia = 2, cyan = 3 };
