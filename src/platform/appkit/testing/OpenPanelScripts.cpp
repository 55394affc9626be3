#include "platform/appkit/testing/OpenPanelScripts.h"

#include "platform/appkit/app/detail/OpenPanelAnswers.h"
#include "platform/appkit/testing/ModalScripts.h"
#include "platform/appkit/testing/ScriptQueue.h"

namespace {

using OpenPanelAnswer = detail::OpenPanelAnswers::Answer;

using OpenPanelScriptQueue = ScriptQueue<OpenPanelAnswer, OpenPanelScripts::Record>;

OpenPanelScriptQueue& queuedOpenPanelScripts()
{
  static OpenPanelScriptQueue& value = []() -> OpenPanelScriptQueue& {
    auto& created = OpenPanelScriptQueue::make("open panel script(s) queued but never used by an open panel");
    detail::OpenPanelAnswers::install(
        [&created](const detail::OpenPanelAnswers::Request& asked) -> std::optional<OpenPanelAnswer> {
          auto answer = created.answer({asked.allowsMultipleSelection, asked.canChooseFiles,
                                        asked.canChooseDirectories, asked.allowedContentTypes, asked.hasDelegate,
                                        asked.modal});
          if (answer && *answer && !asked.allowsMultipleSelection && (*answer)->size() > 1)
            ModalScripts::reportFailure("the open panel lets the user choose one item; the script chose " +
                                        std::to_string((*answer)->size()));
          return answer;
        });
    return created;
  }();
  return value;
}

} // namespace

void OpenPanelScripts::choose(std::vector<URL> urls) { queuedOpenPanelScripts().scripts.push_back(std::move(urls)); }

void OpenPanelScripts::cancel() { queuedOpenPanelScripts().scripts.push_back(std::nullopt); }

const std::vector<OpenPanelScripts::Record>& OpenPanelScripts::records() { return queuedOpenPanelScripts().records; }
