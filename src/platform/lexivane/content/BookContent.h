#pragma once

#include "platform/foundation/Task.h"

#include <functional>
#include <memory>
#include <string>

struct BookText;
struct PackageInfo;

// The text of one book, read from its file once and kept until memory pressure or a
// new version of the file. Reading runs on a worker; callers that ask while it runs
// share it. Main thread only.
class BookContent {
public:
  // What the text is read from: the file, what the library read of its package (none:
  // read it too) and a stamp that changes with the file's version.
  struct Source {
    std::string file;
    std::string stamp;
    std::shared_ptr<const PackageInfo> package;
    // The file is a PDF: its pages are the chapters.
    bool pdf = false;
  };
  using Loaded = std::function<void(const std::shared_ptr<const BookText>&)>;

  explicit BookContent(std::string bookId);
  ~BookContent();
  BookContent(const BookContent&) = delete;
  BookContent& operator=(const BookContent&) = delete;

  // The text kept for that source; none when it has not been read.
  std::shared_ptr<const BookText> current(const Source& source) const;
  // Throws LexivaneError taskFailed (content, 422) when the file cannot be read.
  Task<std::shared_ptr<const BookText>> load(Source source);
  // For members that must answer at once: reads the text now, on this thread, when it
  // is not kept. None when the file cannot be read.
  std::shared_ptr<const BookText> loadNow(const Source& source);
  // Told of each text when it is first kept (to re-anchor what points into it).
  void setLoaded(Loaded loaded);
  void drop();

  struct State;

private:
  static Task<std::shared_ptr<const BookText>> read(std::shared_ptr<State> state, Source source);
  static Task<std::shared_ptr<const BookText>> loadInto(std::shared_ptr<State> state, Source source);

  std::shared_ptr<State> state_;
};
