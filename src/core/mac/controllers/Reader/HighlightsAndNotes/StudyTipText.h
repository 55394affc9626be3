#pragma once

#include "platform/appkit/text/NSAttributedString.h"

#include <string>

class BasicButton;

// The Study Tip of the empty screens as the title of its button: the localised tip on
// one line feed, with "Reader Preferences (Aa)" in the brand colour and, when asked,
// the first "+" shown as the 12-point "add" picture. The tooltip keeps the plain text.
void setStudyTip(BasicButton& button, const std::string& localizedTip, bool addPicture);
