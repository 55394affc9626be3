#pragma once

// The state of a check box, radio button or menu item.
enum class NSControlStateValue : long { mixed = -1, off = 0, on = 1 };
