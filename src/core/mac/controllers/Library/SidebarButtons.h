#pragma once

// The five action buttons at the foot of the library sidebar, top to bottom. Their
// titles, icons and actions come with the sidebar.
enum class SidebarButtons { store, myAccount, help, feedback, signOut };
