#pragma once

#include "core/mac/ui/dialogs/AskQuestionViewController.h"
#include "core/mac/ui/text/BasicTextField.h"
#include "platform/appkit/testing/ModalScripts.h"
#include "platform/appkit/testing/TestEvents.h"
#include "platform/appkit/views/NSWindow.h"

#include <memory>
#include <string>
#include <vector>

// The error sheets shown in a test, each as "title | message", answered with OK.
struct ErrorSheets {
  // Answers the next sheet, noting what it said.
  void expectOne()
  {
    ModalScripts::push([this](NSWindow& window) {
      const auto sheet = std::dynamic_pointer_cast<AskQuestionViewController>(window.contentViewController());
      seen.push_back(sheet ? sheet->headerLabel()->stringValue() + " | " + sheet->questionLabel()->stringValue()
                           : "(not a question sheet)");
      TestEvents::pressKey(window, 36); // Return: OK
    });
  }
  std::vector<std::string> seen;
};
