#pragma once

// What a collection of the library is.
enum class JQCategoryKindEnum : int { subject = 0, course = 1, favorites = 2 };
