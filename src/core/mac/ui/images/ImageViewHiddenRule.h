#pragma once

// Every image view of the application, of any class, leaves the accessibility tree
// while it is hidden and returns when shown. Installed once at start-up.
void installImageViewHiddenRule();
