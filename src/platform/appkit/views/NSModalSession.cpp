#include "platform/appkit/views/NSModalSession.h"

#include "platform/appkit/views/NSWindow.h"
#include "platform/appkit/views/detail/ModalAnswers.h"
#include "platform/appkit/views/detail/WindowHost.h"
#include "platform/foundation/FatalError.h"
#include "platform/foundation/MainScheduler.h"
#include "platform/foundation/MainThread.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/TestHooks.h"

#include <QEventLoop>

#include <algorithm>
#include <optional>
#include <vector>

namespace {

struct Session {
  std::shared_ptr<NSWindow> window;
  std::optional<NSModalResponse> response;
  QEventLoop* loop = nullptr;
};

std::vector<Session*>& sessions()
{
  static std::vector<Session*> stack;
  return stack;
}

NSModalResponse runScripted(Session& session, const NSModalSession::Record& asked)
{
  auto answer = ModalAnswers::next(asked);
  if (!answer)
    fatalError("modal session without a script: \"" + asked.title + "\"");
  // As live, the window comes forward, laid out as it shows, and takes the keyboard,
  // so that a script finds its controls where the user would.
  session.window->makeKeyAndOrderFront({});
  session.window->layoutIfNeeded();
  (*answer)(*session.window);
  auto& clock = VirtualScheduler::current();
  while (!session.response && clock.runNext()) {
  }
  if (!session.response)
    fatalError("modal session still running after its script: \"" + asked.title + "\"");
  return *session.response;
}

NSModalResponse runLive(Session& session)
{
  auto& host = session.window->host();
  host.setWindowModality(Qt::ApplicationModal);
  session.window->makeKeyAndOrderFront({});
  // Lay the window out before the loop waits for events: nothing else ends this turn.
  MainScheduler::main().endTurn();
  QEventLoop loop;
  session.loop = &loop;
  while (!session.response)
    loop.exec();
  // Qt lists a window among its modal windows from its showing to its hiding, whatever
  // its modality says meanwhile: dropped while the window still shows, the modality
  // would leave it blocking every other window after it hides. So it is dropped once
  // the window is hidden (here, or when the caller orders it out).
  if (!host.isVisible())
    host.setWindowModality(Qt::NonModal);
  return *session.response;
}

} // namespace

NSModalResponse NSModalSession::runModal(const std::shared_ptr<NSWindow>& window, Record asked)
{
  assertMainThread("NSModalSession::runModal");
  if (!window)
    fatalError("runModal without a window");
  Session session{window, std::nullopt, nullptr};
  sessions().push_back(&session);
  NSModalResponse response;
  {
    struct Pop {
      ~Pop() { sessions().pop_back(); }
    } pop;
    response = runContext() == RunContext::live ? runLive(session) : runScripted(session, asked);
  }
  NotificationCenter::defaultCenter().post(didEndNotification, NotificationObject(window));
  return response;
}

void NSModalSession::stopModal(NSModalResponse code)
{
  if (sessions().empty())
    return;
  Session& innermost = *sessions().back();
  innermost.response = code;
  if (innermost.loop)
    innermost.loop->quit();
}

void NSModalSession::abortModal() { stopModal(NSModalResponseAbort); }

std::shared_ptr<NSWindow> NSModalSession::modalWindow()
{
  return sessions().empty() ? nullptr : sessions().back()->window;
}

void NSModalSession::windowWillClose(const NSWindow& window)
{
  for (Session* session : sessions())
    if (session->window.get() == &window && !session->response) {
      session->response = NSModalResponseStop;
      if (session->loop)
        session->loop->quit();
    }
}

bool NSModalSession::blocks(const NSWindow& window)
{
  // A session that was stopped blocks nothing more while its loop winds down.
  auto running = std::find_if(sessions().rbegin(), sessions().rend(), [](Session* s) { return !s->response; });
  if (running == sessions().rend())
    return false;
  const NSWindow* modal = (*running)->window.get();
  for (auto w = std::static_pointer_cast<const NSWindow>(window.weak_from_this().lock()); w; w = w->parent())
    if (w.get() == modal)
      return false;
  return true;
}

void NSModalSession::windowDidHide(const NSWindow& window)
{
  if (runContext() != RunContext::live)
    return;
  for (Session* session : sessions())
    if (session->window.get() == &window && !session->response)
      return;
  auto& host = window.host();
  if (host.windowModality() != Qt::NonModal)
    host.setWindowModality(Qt::NonModal);
}
