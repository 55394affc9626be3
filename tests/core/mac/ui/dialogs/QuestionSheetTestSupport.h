#pragma once

#include "core/mac/ui/UIKitScenes.h"
#include "core/mac/ui/buttons/BasicButton.h"
#include "platform/appkit/testing/ModalScripts.h"
#include "platform/appkit/testing/TestEvents.h"
#include "platform/appkit/views/NSModalSession.h"
#include "platform/appkit/views/NSView.h"
#include "platform/appkit/views/NSViewController.h"
#include "platform/appkit/views/NSWindow.h"

#include <functional>
#include <memory>
#include <string>

// The controller a modal sheet shows.
template <class Controller>
std::shared_ptr<Controller> sheetController(NSWindow& window)
{
  return std::dynamic_pointer_cast<Controller>(window.contentViewController());
}

// A script that looks at the sheet first, then answers it as the next script does.
inline void inspectThen(std::function<void(NSWindow&)> inspect, std::function<void(NSWindow&)> answer)
{
  ModalScripts::push([inspect = std::move(inspect), answer = std::move(answer)](NSWindow& window) {
    inspect(window);
    answer(window);
  });
}

inline void clickButton(BasicButton& button)
{
  TestEvents::click(button, {button.bounds().midX(), button.bounds().midY()}, 1);
}

inline void pressKey(NSWindow& window, std::uint16_t keyCode) { TestEvents::pressKey(window, keyCode); }
