#pragma once

// The texts that introduce a shelf, the same on its empty screens and its banner; each
// is the English text and its own localisation key.
namespace EmptyShelfTexts {

inline constexpr const char* libraryTitle = "Quickly Access Your Content";
inline constexpr const char* favoritesTitle = "Organize Your Content for Quick Access";
inline constexpr const char* libraryDescription = "All items that you add to your account will show up here.";
inline constexpr const char* favoritesDescription =
    "Add any title to your Favorites folder for quick reference or to save it for later. Simply select the more "
    "options icon and choose “Add to Favorites.”";
inline constexpr const char* accountHint =
    "Not seeing the titles you expected? Check that you signed in with the e-mail address your account uses.";

} // namespace EmptyShelfTexts
