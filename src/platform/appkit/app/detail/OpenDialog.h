#pragma once

#include "platform/appkit/views/NSModalSession.h"

#include <functional>
#include <memory>

class NSOpenPanel;
class QFileDialog;
class QWidget;

namespace detail {

// The live side of an open panel: Qt's file dialog, whose list asks the panel about
// every item it shows and greys out those that cannot be chosen.
class OpenDialog {
public:
  // Over `owner` (a window), when given: the window manager keeps the dialog above it.
  explicit OpenDialog(NSOpenPanel& panel, QWidget* owner = nullptr);
  ~OpenDialog();

  // Shows the dialog without blocking; `finished` gets the panel's answer.
  void open(std::function<void(NSModalResponse)> finished);
  NSModalResponse exec();
  QFileDialog& fileDialog() const { return *dialog_; }

private:
  NSModalResponse answer(bool accepted);

  NSOpenPanel& panel_;
  std::unique_ptr<QFileDialog> dialog_;
};

} // namespace detail
