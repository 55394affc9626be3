#include "core/mac/ui/dialogs/QuestionHandler.h"

#include "core/mac/app/InstantiateControllerOrFail.h"
#include "core/shared/viewmodels/AlertButtonTooltips.h"
#include "core/shared/viewmodels/AlertDescription.h"
#include "core/mac/ui/dialogs/AskQuestionViewController.h"
#include "core/mac/ui/dialogs/QuestionSheet.h"
#include "core/mac/ui/popups/PopupWindows.h"
#include "platform/appkit/app/NSStoryboard.h"
#include "platform/appkit/views/make.h"
#include "platform/foundation/Localization.h"
#include "platform/foundation/MainThread.h"
#include "platform/foundation/StringFormat.h"
#include "platform/foundation/TaskHandle.h"
#include "platform/logging/LogDebug.h"

namespace {

void presentMessage(const char* logName, const std::string& title, const std::optional<std::string>& description,
                    const std::string& tooltip)
{
  if (!description)
    return;
  logDebug(std::string(logName) + ": " + title + " " + *description);
  (void)askQuestion(title, *description, NSLocalizedString("OK"), NSLocalizedString(tooltip));
}

// The registered tooltip, taken out of the map, else "Select <label>".
std::string takeTooltip(const AlertButton& button, const std::string& label)
{
  auto& tooltips = alertButtonTooltips();
  if (auto found = tooltips.find(button.id); found != tooltips.end()) {
    std::string tooltip = std::move(found->second);
    tooltips.erase(found);
    return tooltip;
  }
  return String::format(NSLocalizedString("Select %@"), label);
}

Task<> runHandler(AlertActionHandler handler, std::optional<UserViewModel::AlertAction> action)
{
  auto task = handler(std::move(action));
  co_await task;
}

void startHandler(const AlertActionHandler& handler, std::optional<UserViewModel::AlertAction> action)
{
  if (handler)
    (void)spawn(runHandler, handler, std::move(action));
}

} // namespace

std::optional<bool> askQuestionAnswer(const std::string& title, const std::string& question,
                                      const std::string& trueChoice, const std::string& trueTooltip,
                                      const std::optional<std::string>& falseChoice,
                                      const std::optional<std::string>& falseToolTip,
                                      const std::shared_ptr<NSImage>& overrideImage)
{
  assertMainThread("askQuestion");
  logDebug("askQuestion: " + title + " " + question);
  auto storyboard = make<NSStoryboard>("Common");
  auto controller = instantiateControllerOrFail<AskQuestionViewController>(*storyboard);
  controller->loadViewIfNeeded();
  controller->configure(title, question, trueChoice, trueTooltip, falseChoice, falseToolTip, overrideImage);
  auto presenter = QuestionSheet::present(controller, title);
  const std::optional<bool> answer = controller->confirmed();
  presenter->close();
  logDebug("askQuestion: " + title + " " + question +
           (answer.value_or(false) ? " - returning true" : " - returning false"));
  return answer;
}

bool askQuestion(const std::string& title, const std::string& question, const std::string& trueChoice,
                 const std::string& trueTooltip, const std::optional<std::string>& falseChoice,
                 const std::optional<std::string>& falseToolTip, const std::shared_ptr<NSImage>& overrideImage)
{
  return askQuestionAnswer(title, question, trueChoice, trueTooltip, falseChoice, falseToolTip, overrideImage)
      .value_or(false);
}

void presentError(const std::string& withTitle, const std::optional<std::string>& description)
{
  presentMessage("presentError", withTitle, description, "Close error message");
}

void presentAlert(const std::string& withTitle, const std::optional<std::string>& description)
{
  presentMessage("presentAlert", withTitle, description, "Close Window");
}

void alert(const AlertDescription& description, AlertActionHandler handler)
{
  assertMainThread("alert");
  const std::string title = description.title.resolved();
  const auto& buttons = description.buttons;
  switch (buttons.size()) {
  case 0: {
    std::optional<std::string> message;
    if (description.message)
      message = description.message->resolved();
    presentAlert(title, message);
    startHandler(handler, std::nullopt);
    return;
  }
  case 1: {
    const std::string label = buttons[0].label.resolved();
    const std::string tooltip = takeTooltip(buttons[0], label);
    const std::string message = description.message ? description.message->resolved() : "";
    const bool confirmed = askQuestion(title, message, label, tooltip);
    startHandler(handler, confirmed ? buttons[0].action : std::nullopt);
    return;
  }
  case 2: {
    const std::string firstLabel = buttons[0].label.resolved();
    const std::string firstTooltip = takeTooltip(buttons[0], firstLabel);
    const std::string secondLabel = buttons[1].label.resolved();
    const std::string secondTooltip = takeTooltip(buttons[1], secondLabel);
    const std::string message = description.message ? description.message->resolved() : "";
    const auto answer =
        askQuestionAnswer(title, message, firstLabel, firstTooltip, secondLabel, secondTooltip, nullptr);
    if (answer == true) {
      startHandler(handler, buttons[0].action);
      return;
    }
    // A sheet closed without a button (Escape) never runs a destructive second
    // button's action (quitting); its own press still does.
    const bool dismissed = !answer.has_value();
    const bool destructive = buttons[1].role == AlertButtonRole::destructive;
    startHandler(handler, dismissed && destructive ? std::nullopt : buttons[1].action);
    return;
  }
  default:
    logDebug("QuestionHandler.alert: AlertState showing " + title + " - contains too many buttons, bailing ...");
    return;
  }
}
