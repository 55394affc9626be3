#pragma once

#include "platform/appkit/testing/ModalScripts.h"
#include "platform/foundation/TestHooks.h"

#include <deque>
#include <optional>
#include <string>
#include <utility>
#include <vector>

// Scripted answers for one kind of dialog or menu, with a record of every time one was
// asked for. Emptied before each test; scripts a test queued but nothing used fail it.
template <class Script, class Record>
struct ScriptQueue {
  std::deque<Script> scripts;
  std::vector<Record> records;

  // Records the request and hands out the next script, or none when none is queued.
  std::optional<Script> answer(Record asked)
  {
    records.push_back(std::move(asked));
    std::optional<Script> script;
    if (!scripts.empty()) {
      script.emplace(std::move(scripts.front()));
      scripts.pop_front();
    }
    return script;
  }

  // The one queue of its kind; `unused` finishes the failure's text after the count
  // ("menu script(s) queued but never used by a menu").
  static ScriptQueue& make(std::string unused)
  {
    auto& created = TestHooks::clearedBeforeEachTest(*new ScriptQueue, [](ScriptQueue& queue) {
      queue.scripts.clear();
      queue.records.clear();
    });
    TestHooks::afterEachTest([&created, unused = std::move(unused)] {
      if (!created.scripts.empty())
        ModalScripts::reportFailure(std::to_string(created.scripts.size()) + " " + unused);
      created.scripts.clear();
    });
    return created;
  }
};
