#pragma once

// The tabs of the reader preferences popup, by their place in its tab bar.
enum class ReaderPreferencesTab : int { display = 0, highlighters = 1, askwyn = 2 };
