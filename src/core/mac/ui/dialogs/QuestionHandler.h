#pragma once

#include "core/shared/viewmodels/UserViewModel.h"
#include "platform/foundation/Task.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>

class NSImage;
struct AlertDescription;

// The system's yes-or-no questions and ordinary error reports: a small modal sheet of
// its own, centred over the main window. Each call blocks its caller inside the
// sheet's application-modal session and answers once the sheet has closed. Main
// thread only.

// True when the OK button closed the sheet, false otherwise (the cancel button,
// Escape). No falseChoice: the OK button alone; no overrideImage: "AppIcon".
bool askQuestion(const std::string& title, const std::string& question, const std::string& trueChoice,
                 const std::string& trueTooltip, const std::optional<std::string>& falseChoice = std::nullopt,
                 const std::optional<std::string>& falseToolTip = std::nullopt,
                 const std::shared_ptr<NSImage>& overrideImage = nullptr);

// The same question, telling a dismissal from the second choice: true for the OK
// button, false for the cancel button, none when the sheet closed without a button
// (Escape, or its window closed otherwise).
std::optional<bool> askQuestionAnswer(const std::string& title, const std::string& question,
                                      const std::string& trueChoice, const std::string& trueTooltip,
                                      const std::optional<std::string>& falseChoice = std::nullopt,
                                      const std::optional<std::string>& falseToolTip = std::nullopt,
                                      const std::shared_ptr<NSImage>& overrideImage = nullptr);

// The description under the title with one "OK" button ("Close error message").
// Without a description nothing is shown and nothing logged.
void presentError(const std::string& withTitle, const std::optional<std::string>& description);
// The same with the tooltip "Close Window".
void presentAlert(const std::string& withTitle, const std::optional<std::string>& description);

using AlertActionHandler = std::function<Task<>(std::optional<UserViewModel::AlertAction>)>;

// Shows an alert of up to two buttons (the first the OK button, the second the cancel
// button) and, once the sheet has closed, starts the handler in a task of its own on
// the main thread with the chosen button's action. A button's tooltip is taken out of
// alertButtonTooltips, else "Select <label>". A sheet closed without a button hands
// on no action for one button, and for two the second button's action unless that
// button is destructive. No buttons: the message (if any) with "OK", then the
// handler with no action. Three or more: logged, nothing shown, no handler call.
void alert(const AlertDescription& description, AlertActionHandler handler);

// Names the alert presenter in its log lines.
class QuestionHandler {};
