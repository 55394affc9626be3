#pragma once

// Every text field of the application, of any class, loses its accessibility role
// while hidden and gets back the role of its editability when shown. Installed once
// at start-up.
void installTextFieldHiddenRule();
