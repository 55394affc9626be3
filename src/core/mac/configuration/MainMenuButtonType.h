#pragma once

// The kinds of main-menu button.
enum class MainMenuButtonType { updateLibrary, help, rateApp, myAccount, signOut };
