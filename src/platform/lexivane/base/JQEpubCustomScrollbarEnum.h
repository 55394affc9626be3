#pragma once

// Which scroll bar e-books use.
enum class JQEpubCustomScrollbarEnum : int { none = 0, custom = 1 };
