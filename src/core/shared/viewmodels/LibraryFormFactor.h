#pragma once

// The library's form factor, which the flashcard models carry.
enum class LibraryFormFactor { phone, landscapeTablet, portraitTablet };
