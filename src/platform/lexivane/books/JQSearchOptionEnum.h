#pragma once

// What a search looks at. Library search: 0 titles and authors, 1 the books' text.
// In-book search always searches the text; the figures and annotations bits add those.
enum class JQSearchOptionEnum : int { titlesAndAuthors = 0, content = 1, figures = 2, annotations = 4 };

constexpr JQSearchOptionEnum operator|(JQSearchOptionEnum a, JQSearchOptionEnum b)
{
  return JQSearchOptionEnum{static_cast<int>(a) | static_cast<int>(b)};
}

constexpr bool includesOption(JQSearchOptionEnum options, JQSearchOptionEnum option)
{
  return (static_cast<int>(options) & static_cast<int>(option)) == static_cast<int>(option);
}
