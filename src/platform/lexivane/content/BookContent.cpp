#include "platform/lexivane/content/BookContent.h"

#include "platform/foundation/MainThread.h"
#include "platform/foundation/TaskHandle.h"
#include "platform/lexivane/base/LexivaneError.h"
#include "platform/lexivane/base/LexivaneLog.h"
#include "platform/lexivane/content/ZipContainer.h"
#include "platform/lexivane/content/BookText.h"
#include "platform/lexivane/content/PdfText.h"
#include "platform/lexivane/viewer/fixed/FixedLayoutBook.h"
#include "platform/logging/OSLog.h"

#include <map>
#include <optional>
#include <utility>

#include <malloc.h>

namespace {

std::string keyOf(const BookContent::Source& source)
{
  return source.file + "\n" + source.stamp;
}

// Reading a book holds its documents and their parse a while, tens of megabytes for a
// long chapter: once a long text is made, what the allocator keeps free goes back. A
// short book's few hundred kilobytes stay for the next read: a trim walks every free
// block of every arena, and after each book of a library it cost the first content
// search more than reading the books did.
constexpr std::size_t longText = 1 << 20; // UTF-16 units

struct GiveBackFreeMemory {
  bool wanted = true;
  ~GiveBackFreeMemory()
  {
    if (wanted)
      malloc_trim(0);
  }
};

std::size_t lengthOf(const BookText& text)
{
  std::size_t length = 0;
  for (const auto& chapter : text.chapters)
    length += chapter->text.size();
  return length;
}

std::shared_ptr<const BookText> readText(const BookContent::Source& source, const std::string& bookId)
{
  GiveBackFreeMemory afterwards;
  try {
    auto text =
        source.pdf ? PdfText::read(source.file, bookId) : BookTextReader::read(source.file, bookId, source.package);
    afterwards.wanted = lengthOf(*text) >= longText;
    return text;
  } catch (const ZipContainer::Damaged& damaged) {
    throw LexivaneError::taskFailed(JQTaskErrorDomainEnum::content, 422,
                                    "The book " + bookId + " cannot be read: " + damaged.what());
  } catch (const FixedLayoutBook::Unreadable& unreadable) {
    throw LexivaneError::taskFailed(JQTaskErrorDomainEnum::content, 422,
                                    "The book " + bookId + " cannot be read: " + unreadable.what());
  }
}

} // namespace

struct BookContent::State {
  std::string bookId;
  std::string key;
  std::shared_ptr<const BookText> text;
  std::map<std::string, TaskHandle<std::shared_ptr<const BookText>>> reading;
  Loaded loaded;
};

BookContent::BookContent(std::string bookId) : state_(std::make_shared<State>())
{
  state_->bookId = std::move(bookId);
}

BookContent::~BookContent() = default;

std::shared_ptr<const BookText> BookContent::current(const Source& source) const
{
  return state_->key == keyOf(source) ? state_->text : nullptr;
}

void BookContent::setLoaded(Loaded loaded)
{
  state_->loaded = std::move(loaded);
}

namespace {

void keepText(BookContent::State& state, const std::string& key, std::shared_ptr<const BookText> text)
{
  if (state.key == key && state.text)
    return;
  state.key = key;
  state.text = text;
  if (state.loaded)
    state.loaded(text);
}

} // namespace

Task<std::shared_ptr<const BookText>> BookContent::read(std::shared_ptr<State> state, Source source)
{
  const auto bookId = state->bookId;
  auto reading = runOnWorker([source, bookId] { return readText(source, bookId); });
  co_return co_await std::move(reading);
}

Task<std::shared_ptr<const BookText>> BookContent::load(Source source)
{
  assertMainThread("BookContent::load");
  return loadInto(state_, std::move(source));
}

Task<std::shared_ptr<const BookText>> BookContent::loadInto(std::shared_ptr<State> state, Source source)
{
  const auto key = keyOf(source);
  if (state->key == key && state->text)
    co_return state->text;
  auto running = state->reading.find(key);
  if (running == state->reading.end())
    running = state->reading.emplace(key, spawn(&BookContent::read, state, source)).first;
  const auto handle = running->second;
  std::shared_ptr<const BookText> text;
  try {
    auto awaited = handle.value();
    text = co_await awaited;
  } catch (...) {
    state->reading.erase(key);
    throw;
  }
  state->reading.erase(key);
  keepText(*state, key, text);
  co_return state->key == key && state->text ? state->text : text;
}

std::shared_ptr<const BookText> BookContent::loadNow(const Source& source)
{
  assertMainThread("BookContent::loadNow");
  if (auto kept = current(source))
    return kept;
  try {
    auto text = readText(source, state_->bookId);
    keepText(*state_, keyOf(source), text);
    return text;
  } catch (const LexivaneError& error) {
    os_log(OSLogType::error, lexivaneLog(), "%s", error.message());
    return nullptr;
  }
}

void BookContent::drop()
{
  state_->key.clear();
  state_->text.reset();
}
