#include "platform/appkit/app/NSOpenPanel.h"

#include "platform/appkit/app/NSApplication.h"
#include "platform/appkit/app/detail/OpenDialog.h"
#include "platform/appkit/app/detail/OpenPanelAnswers.h"
#include "platform/appkit/views/NSPasteboard.h"
#include "platform/appkit/views/NSWindow.h"
#include "platform/appkit/views/detail/WindowHost.h"
#include "platform/foundation/FatalError.h"
#include "platform/foundation/FileManager.h"
#include "platform/foundation/MainScheduler.h"
#include "platform/foundation/MainThread.h"
#include "platform/foundation/TestHooks.h"

#include <QCoreApplication>
#include <QFileDialog>

#include <algorithm>

namespace {

// The window the panel opens over: the key window, else the main one.
QWidget* ownerWindow()
{
  const auto application = NSApplication::shared();
  auto window = application ? application->keyWindow() : nullptr;
  if (!window && application)
    window = application->mainWindow();
  return window ? window->host().QWidget::window() : nullptr;
}

} // namespace

NSOpenPanel::NSOpenPanel() = default;

NSOpenPanel::~NSOpenPanel() = default;

std::shared_ptr<NSOpenPanel> NSOpenPanel::self()
{
  return std::static_pointer_cast<NSOpenPanel>(shared_from_this());
}

std::optional<URL> NSOpenPanel::url() const
{
  if (urls_.empty())
    return std::nullopt;
  return urls_.front();
}

bool NSOpenPanel::canChoose(const URL& url)
{
  if (!url.isFileURL())
    return false;
  bool isDirectory = url.hasDirectoryPath();
  if (!isDirectory) {
    bool onDisk = false;
    if (FileManager::default_().fileExists(url.path(), &onDisk))
      isDirectory = onDisk;
  }
  if (isDirectory ? !canChooseDirectories_ : !canChooseFiles_)
    return false;
  if (!isDirectory && !allowedContentTypes_.empty() &&
      std::none_of(allowedContentTypes_.begin(), allowedContentTypes_.end(),
                   [&](const std::string& type) { return NSPasteboard::fileConforms(url.path(), type); }))
    return false;
  if (auto d = delegate())
    return d->panel(*this, url);
  return true;
}

NSModalResponse NSOpenPanel::finish(std::optional<std::vector<URL>> chosen)
{
  urls_.clear();
  if (!chosen)
    return NSModalResponseCancel;
  for (const auto& url : *chosen)
    if (canChoose(url))
      urls_.push_back(url);
  if (!allowsMultipleSelection_ && urls_.size() > 1)
    urls_.erase(urls_.begin() + 1, urls_.end());
  return urls_.empty() ? NSModalResponseCancel : NSModalResponseOK;
}

std::optional<std::optional<std::vector<URL>>> NSOpenPanel::scriptedAnswer(bool modal)
{
  detail::OpenPanelAnswers::Request asked;
  asked.allowsMultipleSelection = allowsMultipleSelection_;
  asked.canChooseFiles = canChooseFiles_;
  asked.canChooseDirectories = canChooseDirectories_;
  asked.allowedContentTypes = allowedContentTypes_;
  asked.hasDelegate = delegate() != nullptr;
  asked.modal = modal;
  return detail::OpenPanelAnswers::next(asked);
}

NSModalResponse NSOpenPanel::runModal()
{
  assertMainThread("NSOpenPanel.runModal");
  if (runContext() != RunContext::live) {
    auto answer = scriptedAnswer(true);
    if (!answer)
      fatalError("open panel without a script");
    return finish(std::move(*answer));
  }
  dialog_ = std::make_unique<detail::OpenDialog>(*this, ownerWindow());
  const NSModalResponse response = dialog_->exec();
  dialog_.reset();
  return response;
}

void NSOpenPanel::begin(std::function<void(NSModalResponse)> completionHandler)
{
  assertMainThread("NSOpenPanel.begin");
  if (running_) {
    qWarning("NSOpenPanel: begun while it is up already");
    return;
  }
  running_ = self();
  if (runContext() != RunContext::live) {
    auto answer = scriptedAnswer(false);
    if (!answer) {
      running_.reset();
      fatalError("open panel without a script");
    }
    MainScheduler::main().post([self = running_, answer = std::move(*answer), completionHandler]() mutable {
      const NSModalResponse response = self->finish(std::move(answer));
      self->running_.reset();
      if (completionHandler)
        completionHandler(response);
    });
    return;
  }
  dialog_ = std::make_unique<detail::OpenDialog>(*this, ownerWindow());
  // A panel still up when the application quits goes before Qt does.
  QObject::connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit, &dialog_->fileDialog(),
                   [this] { running_.reset(); });
  dialog_->open([this, completionHandler](NSModalResponse response) {
    // The dialog is still inside its own signal; it goes on the next turn.
    MainScheduler::main().post([self = running_, response, completionHandler] {
      self->dialog_.reset();
      self->running_.reset();
      if (completionHandler)
        completionHandler(response);
    });
  });
}
