#pragma once

// The two tabs of the library search results.
enum class ResultsTabs { Titles = 0, Content = 1 };

// The height the results' tab bar adds above a tab's content.
inline constexpr double resultsTabBarHeight = 43.0;
