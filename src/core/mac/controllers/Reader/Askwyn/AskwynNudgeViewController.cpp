#include "core/mac/controllers/Reader/Askwyn/AskwynNudgeViewController.h"

AskwynNudgeViewController::AskwynNudgeViewController() = default;
