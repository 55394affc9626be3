#include "platform/appkit/testing/OpenPanelScripts.h"

#include "platform/appkit/app/detail/OpenPanelAnswers.h"
#include "platform/appkit/testing/ModalScripts.h"
#include "platform/foundation/TestHooks.h"

#include <deque>

namespace {

using detail::OpenPanelAnswers::Answer;

struct State {
  std::deque<Answer> scripts;
  std::vector<OpenPanelScripts::Record> records;
};

State& state()
{
  static State& value = []() -> State& {
    auto& created = TestHooks::clearedBeforeEachTest(*new State, [](State& s) {
      s.scripts.clear();
      s.records.clear();
    });
    TestHooks::afterEachTest([&created] {
      if (!created.scripts.empty())
        ModalScripts::reportFailure(std::to_string(created.scripts.size()) +
                                    " open panel script(s) queued but never used by an open panel");
      created.scripts.clear();
    });
    detail::OpenPanelAnswers::install(
        [&created](const detail::OpenPanelAnswers::Request& asked) -> std::optional<Answer> {
          created.records.push_back({asked.allowsMultipleSelection, asked.canChooseFiles, asked.canChooseDirectories,
                                     asked.allowedContentTypes, asked.hasDelegate, asked.modal});
          if (created.scripts.empty())
            return std::nullopt;
          auto answer = std::move(created.scripts.front());
          created.scripts.pop_front();
          if (answer && !asked.allowsMultipleSelection && answer->size() > 1)
            ModalScripts::reportFailure("the open panel lets the user choose one item; the script chose " +
                                        std::to_string(answer->size()));
          return answer;
        });
    return created;
  }();
  return value;
}

} // namespace

void OpenPanelScripts::choose(std::vector<URL> urls) { state().scripts.push_back(std::move(urls)); }

void OpenPanelScripts::cancel() { state().scripts.push_back(std::nullopt); }

const std::vector<OpenPanelScripts::Record>& OpenPanelScripts::records() { return state().records; }
