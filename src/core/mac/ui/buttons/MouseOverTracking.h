#pragma once

#include "platform/reactive/AnyCancellable.h"

#include <functional>

class BasicButton;

// Follows the pointer over a button, anew: drops what `subscriptions` held, runs
// `entered` and `left` as the pointer enters and leaves the button (while it lives),
// and remakes the button's tracking area for its delegate. Main thread only.
void followMouseOver(BasicButton& button, Cancellables& subscriptions, std::function<void()> entered,
                     std::function<void()> left);
