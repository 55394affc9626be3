#pragma once

// The citation style of a book's attribution text.
enum class JQAttributionFormatEnum : int { none = 0, mla = 1, apa = 2, harvard = 3, vancouver = 4 };
