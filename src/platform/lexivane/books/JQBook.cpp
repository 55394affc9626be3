#include "platform/lexivane/books/JQBook.h"

#include "platform/foundation/MainScheduler.h"
#include "platform/foundation/MainThread.h"
#include "platform/foundation/PercentEncoding.h"
#include "platform/foundation/PrivateStorage.h"
#include "platform/foundation/TaskHandle.h"
#include "platform/lexivane/books/AnnotationStore.h"
#include "platform/lexivane/content/BookCitation.h"
#include "platform/lexivane/content/BookImages.h"
#include "platform/lexivane/content/BookPrinting.h"
#include "platform/lexivane/books/BookSource.h"
#include "platform/lexivane/base/JQAppConfig.h"
#include "platform/lexivane/books/JQBookMetadata.h"
#include "platform/lexivane/books/JQBookSearchResults.h"
#include "platform/lexivane/books/JQBookTextCollection.h"
#include "platform/lexivane/books/JQBookmarkCollection.h"
#include "platform/lexivane/books/JQFigureCollection.h"
#include "platform/lexivane/books/JQHighlightCollection.h"
#include "platform/lexivane/books/JQHighlighter.h"
#include "platform/lexivane/base/JQImage.h"
#include "platform/lexivane/library/JQLink.h"
#include "platform/lexivane/books/JQPageLabelCollection.h"
#include "platform/lexivane/books/JQTableOfContentsCollection.h"
#include "platform/lexivane/base/JQTaskCancellationToken.h"
#include "platform/lexivane/base/LexivaneError.h"
#include "platform/lexivane/base/LexivaneLog.h"
#include "platform/lexivane/library/LibraryStore.h"
#include "platform/lexivane/content/PackageReader.h"
#include "platform/lexivane/books/SearchedFigures.h"
#include "platform/lexivane/content/ZipContainer.h"
#include "platform/lexivane/content/BookText.h"
#include "platform/lexivane/content/Navigation.h"
#include "platform/lexivane/content/PdfText.h"
#include "platform/lexivane/content/TextSearch.h"
#include "platform/lexivane/viewer/fixed/FixedLayoutBook.h"
#include "platform/logging/OSLog.h"

#include <algorithm>
#include <array>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <system_error>
#include <utility>


namespace fs = std::filesystem;

namespace {

Task<> nextTurn()
{
  auto wait = Task<>::sleep(0);
  co_await wait;
}

// Titles

constexpr std::array<std::string_view, 12> ordinalWords = {"first",   "second", "third", "fourth", "fifth",
                                                           "sixth",   "seventh", "eighth", "ninth", "tenth",
                                                           "eleventh", "twelfth"};

struct EditionPhrase {
  std::string title;
  std::int32_t edition = 0;
};

bool isSpace(char c)
{
  return std::isspace(static_cast<unsigned char>(c)) != 0;
}

std::string lowered(std::string_view text)
{
  std::string lower;
  std::ranges::transform(text, std::back_inserter(lower), [](unsigned char c) { return std::tolower(c); });
  return lower;
}

std::string_view trimmedView(std::string_view text)
{
  while (!text.empty() && isSpace(text.front()))
    text.remove_prefix(1);
  while (!text.empty() && isSpace(text.back()))
    text.remove_suffix(1);
  return text;
}

// "2nd", "21st", "Second" ... "Twelfth": the edition's number; 0 for anything else.
std::int32_t ordinalNumber(std::string_view word)
{
  const auto lower = lowered(word);
  if (const auto found = std::ranges::find(ordinalWords, lower); found != ordinalWords.end())
    return static_cast<std::int32_t>(found - ordinalWords.begin() + 1);
  const auto digits = lower.find_first_not_of("0123456789");
  if (digits == 0 || digits == std::string::npos || digits > 6)
    return 0;
  const auto suffix = lower.substr(digits);
  if (suffix != "st" && suffix != "nd" && suffix != "rd" && suffix != "th")
    return 0;
  return static_cast<std::int32_t>(std::stoi(lower.substr(0, digits)));
}

// "<ordinal> <word>" at the end of `text`: the number, and where the phrase starts.
std::optional<std::pair<std::int32_t, std::size_t>> ordinalBefore(std::string_view text, std::string_view word)
{
  text = trimmedView(text);
  if (text.size() <= word.size() || lowered(text.substr(text.size() - word.size())) != word)
    return std::nullopt;
  auto rest = text.substr(0, text.size() - word.size());
  if (rest.empty() || !isSpace(rest.back()))
    return std::nullopt;
  rest = trimmedView(rest);
  const auto space = rest.find_last_of(" \t");
  const auto start = space == std::string_view::npos ? 0 : space + 1;
  const auto number = ordinalNumber(rest.substr(start));
  if (number == 0)
    return std::nullopt;
  return std::pair(number, start);
}

// "Title, 2nd Edition" and "Title (Second ed.)".
std::optional<EditionPhrase> editionPhrase(const std::string& title)
{
  const auto whole = trimmedView(title);
  if (auto spelled = ordinalBefore(whole, "edition")) {
    const auto before = trimmedView(whole.substr(0, spelled->second));
    if (before.size() > 1 && before.back() == ',')
      if (const auto name = trimmedView(before.substr(0, before.size() - 1)); !name.empty())
        return EditionPhrase{std::string(name), spelled->first};
  }
  if (!whole.empty() && whole.back() == ')') {
    const auto open = whole.rfind('(');
    if (open != std::string_view::npos) {
      auto inside = trimmedView(whole.substr(open + 1, whole.size() - open - 2));
      if (!inside.empty() && inside.back() == '.')
        inside.remove_suffix(1);
      const auto shortened = ordinalBefore(inside, "ed");
      const auto name = trimmedView(whole.substr(0, open));
      if (shortened && shortened->second == 0 && !name.empty())
        return EditionPhrase{std::string(name), shortened->first};
    }
  }
  return std::nullopt;
}

std::string withoutLeadingArticle(const std::string& title)
{
  for (const std::string_view article : {"a", "an", "the"}) {
    if (title.size() <= article.size() + 1 || lowered(std::string_view(title).substr(0, article.size())) != article ||
        !isSpace(title[article.size()]))
      continue;
    const auto rest = trimmedView(std::string_view(title).substr(article.size()));
    if (!rest.empty())
      return std::string(rest);
  }
  return title;
}

std::string firstWord(const std::string& text)
{
  const auto begin = text.find_first_not_of(' ');
  if (begin == std::string::npos)
    return "";
  return text.substr(begin, text.find_first_of(" ;", begin) - begin);
}

std::string firstName(const BookSource& source)
{
  if (source.remote && source.remote->author)
    return firstWord(*source.remote->author);
  if (!source.package || source.package->creators.empty())
    return "";
  const auto& creator = source.package->creators.front();
  if (const auto comma = creator.fileAs.find(','); comma != std::string::npos)
    return firstWord(creator.fileAs.substr(comma + 1));
  return firstWord(creator.name);
}

std::string joinedAuthors(const PackageInfo& package)
{
  std::string joined;
  for (const auto& creator : package.creators)
    if (!creator.name.empty())
      joined += (joined.empty() ? "" : "; ") + creator.name;
  return joined;
}

JQBookMetadata::Fields metadataFields(const BookSource& source, const std::string& url, Date acquiredOn)
{
  const auto* package = source.package.get();
  const auto* remote = source.remote ? &*source.remote : nullptr;
  JQBookMetadata::Fields fields;
  fields.bookIdentifier = source.id;
  fields.url = url;
  fields.title = remote && remote->title ? *remote->title : package ? package->title : "";
  fields.sortTitle = package && package->title == fields.title && !package->titleFileAs.empty()
                         ? package->titleFileAs
                         : withoutLeadingArticle(fields.title);
  const auto phrase = editionPhrase(fields.title);
  fields.titleNoEdition = remote && remote->titleNoEdition ? *remote->titleNoEdition
                          : phrase                         ? phrase->title
                                                           : fields.title;
  fields.editionNumber = remote && remote->edition ? *remote->edition : phrase ? phrase->edition : 0;
  fields.author = remote && remote->author ? *remote->author : package ? joinedAuthors(*package) : "";
  fields.authorFirstName = firstName(source);
  fields.kind = remote && remote->resourceKind ? *remote->resourceKind : "eBook";
  fields.course = remote && remote->course ? *remote->course : "";
  fields.publisher = remote && remote->publisher ? *remote->publisher : package ? package->publisher : "";
  fields.publicationPlace = remote && remote->publicationPlace ? *remote->publicationPlace : "";
  fields.acquiredOn = acquiredOn;
  if (package) {
    fields.publicationDate = package->date;
    fields.copyrightDate = package->copyrightDate;
    fields.copyrightStatement = package->rights;
    fields.language = package->language;
    std::string identifier;
    std::ranges::transform(package->identifier, std::back_inserter(identifier),
                           [](unsigned char c) { return std::tolower(c); });
    fields.codeType = identifier.starts_with("urn:isbn:") || identifier.starts_with("isbn:") ? "ISBN" : "";
  }
  return fields;
}

// Callback forms: run the task and hand its outcome to the delegate once.

template <class T>
struct CallbackState {
  JQBookTaskDelegate<T> delegate;
  std::optional<TaskHandle<>> handle;
  bool done = false;

  void deliver(LexivaneTaskStatusWithResult<T> status)
  {
    if (std::exchange(done, true) || !delegate)
      return;
    delegate(status);
  }
};

// The operation starts inside the task, so that cancelling the task reaches it.
template <class T>
Task<> deliverOutcome(std::function<Task<T>()> start, std::shared_ptr<CallbackState<T>> state)
{
  using Status = LexivaneTaskStatusWithResult<T>;
  try {
    T value = co_await start();
    state->deliver(Status{typename Status::Result{std::move(value)}});
  } catch (const LexivaneError& error) {
    state->deliver(Status{typename Status::Error{error.message(), error.code(), std::nullopt}});
  } catch (const CancellationError&) {
    state->deliver(Status{typename Status::Cancelled{}});
  } catch (const std::exception& error) {
    state->deliver(Status{typename Status::Error{error.what(), 0, std::nullopt}});
  }
}

template <class F, class T = typename std::invoke_result_t<F&>::value_type>
Book::Token callback(F start, JQBookTaskDelegate<T> delegate)
{
  auto state = std::make_shared<CallbackState<T>>();
  state->delegate = std::move(delegate);
  state->handle = spawn(&deliverOutcome<T>, std::function<Task<T>()>(std::move(start)), state);
  return std::make_shared<JQTaskCancellationToken>([weak = std::weak_ptr(state)] {
    const auto running = weak.lock();
    if (!running || running->done)
      return;
    running->handle->cancel();
    MainScheduler::main().post([running] {
      running->deliver(LexivaneTaskStatusWithResult<T>{typename LexivaneTaskStatusWithResult<T>::Cancelled{}});
    });
  });
}

template <class T>
Task<T> noneYet()
{
  co_await nextTurn();
  co_return T{};
}

// Cover and image files

std::vector<std::uint8_t> fileBytes(const std::string& file)
{
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

// Written aside, then renamed, so that a reader never sees half a cover; the cache
// is the user's alone, as everything else the application keeps.
void keepCover(const std::string& file, const std::vector<std::uint8_t>& png)
{
  std::error_code error;
  PrivateStorage::writeFile(file, {reinterpret_cast<const char*>(png.data()), png.size()}, error);
}

std::shared_ptr<JQImage> readCover(const BookSource& source, std::int32_t longSide)
{
  std::error_code error;
  if (!source.coverCacheFile.empty() && fs::is_regular_file(source.coverCacheFile, error))
    if (auto cached = JQImage::decode(fileBytes(source.coverCacheFile), longSide))
      return cached;
  std::vector<std::uint8_t> bytes;
  if (source.remote && source.remote->coverPath)
    bytes = fileBytes(*source.remote->coverPath);
  if (bytes.empty() && source.package && !source.package->coverImagePath.empty() && !source.packageFile.empty()) {
    try {
      ZipContainer container(source.packageFile);
      // A package may name a cover its container lacks: the book then has none.
      if (container.contains(source.package->coverImagePath)) {
        const auto read = container.read(source.package->coverImagePath);
        bytes.assign(read.begin(), read.end());
      }
    } catch (const ZipContainer::Damaged& damaged) {
      throw LexivaneError::taskFailed(JQTaskErrorDomainEnum::content, 422,
                                      std::string("The book's cover cannot be read: ") + damaged.what());
    }
  }
  const auto full = bytes.empty() ? nullptr : JQImage::decode(bytes);
  if (!full)
    return nullptr;
  if (!source.coverCacheFile.empty())
    keepCover(source.coverCacheFile, full->getPNGData());
  return longSide > 0 ? JQImage::decode(full->getPNGData(), longSide) : full;
}

Task<std::shared_ptr<JQImage>> coverOf(std::shared_ptr<const BookSource> source, std::int32_t longSide)
{
  // A named task: g++ 12 destroys a lambda temporary inside co_await twice.
  auto reading = runOnWorker([source, longSide] { return readCover(*source, longSide); });
  co_return co_await std::move(reading);
}

} // namespace

// The last cover made, for the source and size it was made from: book models made
// afresh (a side-loaded book's, at every new list) ask for the same picture again.
struct JQBook::KeptCover {
  std::mutex mutex;
  std::shared_ptr<const BookSource> source;
  std::int32_t longSide = 0;
  ImageResult image;
};

JQBook::JQBook(std::shared_ptr<const BookSource> source, std::weak_ptr<LibraryStore> library)
    : source_(std::move(source)), library_(std::move(library)), content_(std::make_unique<BookContent>(source_->id)),
      keptCover_(std::make_shared<KeptCover>())
{
  // Stored highlights are checked against each text as it is first read.
  content_->setLoaded([library = library_](const std::shared_ptr<const BookText>& text) {
    const auto store = library.lock();
    if (store && store->settings().annotations && text)
      store->settings().annotations->reanchor(*text);
  });
}

std::shared_ptr<AnnotationStore> JQBook::annotations() const
{
  const auto store = library();
  return store ? store->settings().annotations : nullptr;
}

std::vector<std::string> JQBook::idrefs() const
{
  std::vector<std::string> ids;
  const auto current = source();
  if (current->package)
    for (const auto& item : current->package->spine)
      ids.push_back(item.idref);
  return ids;
}

std::optional<std::int32_t> JQBook::addHighlight(const JQBookTextRange& range, const std::string& selectedText,
                                                 const std::shared_ptr<JQHighlighter>& highlighter)
{
  const auto store = annotations();
  if (!store || !highlighter || range.startLocation().bookId() != id())
    return std::nullopt;
  return store->addHighlight(range.startLocation(), range.endLocation(), selectedText, highlighter->getGUID());
}

std::optional<JQBookLocation> JQBook::lastReadLocation() const
{
  const auto store = annotations();
  if (!store)
    return std::nullopt;
  return store->lastPosition(id(), idrefs());
}

void JQBook::setLastReadLocation(const JQBookLocation& location)
{
  const auto store = annotations();
  if (!store || location.isEmpty() || location.bookId() != id())
    return;
  if (const auto last = lastReadLocation(); last && *last == location)
    return;
  store->addBookmark(location, AnnotationStore::automatic, pageLabel(location));
}

bool JQBook::addUserBookmark(const JQBookLocation& location, std::int64_t pageStart, std::int64_t pageEnd)
{
  const auto store = annotations();
  if (!store || location.isEmpty() || location.bookId() != id())
    return false;
  return store->addBookmark(location, AnnotationStore::user, pageLabel(location), std::pair{pageStart, pageEnd});
}

bool JQBook::hasPublisherDisplayDefaults() const
{
  const auto current = source();
  return current->remote && current->remote->contentControls;
}

JQBook::~JQBook() = default;

std::string JQBook::installedFile() const
{
  const auto store = library();
  return store ? store->installedFile(*source()) : "";
}

std::int32_t JQBook::pdfPageCount() const
{
  const auto current = source();
  {
    std::lock_guard lock(mutex_);
    if (!pdfPages_.first.empty() && pdfPages_.first == current->stamp)
      return pdfPages_.second;
  }
  const auto file = installedFile();
  const auto count = file.empty() ? 0 : FixedLayoutBook::pdfPageCount(file);
  if (!file.empty()) {
    std::lock_guard lock(mutex_);
    pdfPages_ = {current->stamp, count};
  }
  return count;
}

std::optional<BookContent::Source> JQBook::contentSource() const
{
  const auto current = source();
  const auto store = library();
  if (!store)
    return std::nullopt;
  auto file = store->installedFile(*current);
  std::error_code error;
  if (file.empty() || !fs::is_regular_file(file, error))
    return std::nullopt;
  if (current->remote && current->remote->isPdf)
    return BookContent::Source{std::move(file), current->stamp, nullptr, true};
  // The library's package describes this file only when it was read from it.
  auto package = current->packageFile == file ? current->package : nullptr;
  return BookContent::Source{std::move(file), current->stamp, std::move(package)};
}

Task<std::shared_ptr<const BookText>> JQBook::loadText()
{
  assertMainThread("JQBook::loadText");
  auto wanted = contentSource();
  if (!wanted)
    return [](std::string id) -> Task<std::shared_ptr<const BookText>> {
      co_await nextTurn();
      throw LexivaneError::notFound("The book " + id + " is not on the device.");
    }(id());
  return content_->load(std::move(*wanted));
}

void JQBook::prepareForReading()
{
  assertMainThread("JQBook::prepareForReading");
  const auto wanted = contentSource();
  // Fixed pages are read page by page as they show.
  const auto source = this->source();
  if (!wanted || wanted->pdf || (source->package && source->package->prePaginated) || content_->current(*wanted))
    return;
  spawn([](std::shared_ptr<JQBook> book) -> Task<> {
    try {
      auto loading = book->loadText();
      co_await loading;
    } catch (const LexivaneError&) {
      // The reader reports it when it asks.
    }
  }, std::static_pointer_cast<JQBook>(shared_from_this()));
}

std::shared_ptr<const BookText> JQBook::textNow() const
{
  assertMainThread("JQBook::textNow");
  const auto wanted = contentSource();
  return wanted ? content_->loadNow(*wanted) : nullptr;
}

std::shared_ptr<const BookNavigation> JQBook::navigationNow() const
{
  const auto wanted = contentSource();
  if (!wanted)
    return nullptr;
  if (!wanted->pdf) {
    const auto text = content_->loadNow(*wanted);
    return text ? text->navigation : nullptr;
  }
  if (const auto text = content_->current(*wanted))
    return text->navigation;
  {
    std::lock_guard lock(mutex_);
    if (pdfNavigation_.second && pdfNavigation_.first == wanted->stamp)
      return pdfNavigation_.second;
  }
  std::shared_ptr<const BookNavigation> navigation;
  try {
    navigation = std::make_shared<const BookNavigation>(PdfText::navigation(wanted->file, id()));
  } catch (const FixedLayoutBook::Unreadable& unreadable) {
    os_log(OSLogType::error, lexivaneLog(), "The book %s cannot be read: %s", id(), unreadable.what());
    return nullptr;
  }
  std::lock_guard lock(mutex_);
  pdfNavigation_ = {wanted->stamp, navigation};
  return navigation;
}

Task<std::shared_ptr<const BookNavigation>> JQBook::loadNavigation(std::shared_ptr<JQBook> self)
{
  const auto wanted = self->contentSource();
  if (!wanted || !wanted->pdf) {
    auto loading = self->loadText();
    co_return (co_await loading)->navigation;
  }
  {
    std::lock_guard lock(self->mutex_);
    if (self->pdfNavigation_.second && self->pdfNavigation_.first == wanted->stamp)
      co_return self->pdfNavigation_.second;
  }
  auto reading = runOnWorker([file = wanted->file, id = self->id()] {
    try {
      return std::make_shared<const BookNavigation>(PdfText::navigation(file, id));
    } catch (const FixedLayoutBook::Unreadable& unreadable) {
      throw LexivaneError::taskFailed(JQTaskErrorDomainEnum::content, 422,
                                      "The book " + id + " cannot be read: " + unreadable.what());
    }
  });
  auto navigation = co_await std::move(reading);
  std::lock_guard lock(self->mutex_);
  self->pdfNavigation_ = {wanted->stamp, navigation};
  co_return navigation;
}

void JQBook::dropContent()
{
  content_->drop();
  std::lock_guard lock(mutex_);
  pdfNavigation_ = {};
}

void JQBook::setSource(std::shared_ptr<const BookSource> source)
{
  std::lock_guard lock(mutex_);
  source_ = std::move(source);
}

std::shared_ptr<const BookSource> JQBook::source() const
{
  std::lock_guard lock(mutex_);
  return source_;
}

std::shared_ptr<LibraryStore> JQBook::library() const
{
  return library_.lock();
}

std::string JQBook::id() const
{
  return source()->id;
}

bool JQBook::isValid() const
{
  const auto current = source();
  return current->package || (current->remote && current->remote->isPdf);
}

std::shared_ptr<JQBookMetadata> JQBook::metadata() const
{
  assertMainThread("Book::metadata");
  const auto current = source();
  const auto store = library();
  const Date acquired = store ? store->acquiredOn(*current) : Date();
  const auto stamp = std::to_string(reinterpret_cast<std::uintptr_t>(current.get())) + "@" +
                     std::to_string(acquired.timeIntervalSince1970());
  if (!metadata_ || stamp != metadataStamp_) {
    metadata_ = std::make_shared<JQBookMetadata>(metadataFields(*current, urlString(), acquired));
    metadataStamp_ = stamp;
  }
  return metadata_;
}

std::string JQBook::title() const
{
  return metadata()->getTitle();
}

std::string JQBook::titleNoEdition() const
{
  return metadata()->getTitleNoEdition();
}

std::string JQBook::author() const
{
  return metadata()->getAuthor();
}

std::string JQBook::publisher() const
{
  return metadata()->getPublisher();
}

std::int32_t JQBook::edition() const
{
  return metadata()->getEditionNumber();
}

bool JQBook::hasAccessibilityClaims() const
{
  const auto current = source();
  return (current->package && current->package->accessibilityClaims) ||
         (current->remote && current->remote->hasAccessibilityClaims);
}

bool JQBook::isSideLoaded() const
{
  return source()->sideLoaded;
}

bool JQBook::isDownloaded() const
{
  const auto store = library();
  return store && store->isDownloaded(*source());
}

std::string JQBook::kind() const
{
  return contentKind() == JQContentKindEnum::pdf ? "PDF" : "EPUB";
}

JQContentKindEnum JQBook::contentKind() const
{
  const auto current = source();
  return current->remote && current->remote->isPdf ? JQContentKindEnum::pdf : JQContentKindEnum::epub;
}

bool JQBook::containsPageLabels() const
{
  const auto current = source();
  if (current->remote && current->remote->isPdf) {
    const auto navigation = isDownloaded() ? navigationNow() : nullptr;
    return navigation && !navigation->pages.empty();
  }
  return current->package && current->package->pageListEntries > 0;
}

std::int64_t JQBook::pageCount() const
{
  const auto current = source();
  if (current->remote && current->remote->isPdf)
    return pdfPageCount();
  if (!current->package)
    return 0;
  return current->package->pageListEntries > 0 ? current->package->pageListEntries : current->package->estimatedPages;
}

bool JQBook::containsFigures() const
{
  const auto current = source();
  return current->package && current->package->figures;
}

std::string JQBook::builtDate() const
{
  const auto current = source();
  if (!current->package)
    return "";
  return current->package->modified.empty() ? current->package->date : current->package->modified;
}

std::string JQBook::version() const
{
  const auto store = library();
  return store ? store->installedVersion(*source()) : "";
}

std::string JQBook::urlString() const
{
  return "zpx://book/" + PercentEncoding::addingPercentEncoding(id(), URLCharacterSet::urlPathComponentAllowed);
}

std::optional<JQBookLocation> JQBook::defaultLocation() const
{
  const auto current = source();
  // A PDF's first page, once its pages can be read.
  if (current->remote && current->remote->isPdf)
    return pdfPageCount() > 0 ? std::optional(FixedLayoutBook::pdfPageLocation(current->id, 0)) : std::nullopt;
  if (!current->package)
    return std::nullopt;
  const auto& spine = current->package->spine;
  for (std::size_t i = 0; i < spine.size(); ++i)
    if (spine[i].linear && static_cast<std::int32_t>(i) != current->package->coverSpineIndex)
      return JQBookLocation(current->id, static_cast<std::int32_t>(i), spine[i].idref, 0);
  return JQBookLocation(current->id, 0, spine.front().idref, 0);
}

std::optional<JQBookLocation> JQBook::coverLocation() const
{
  const auto current = source();
  if (!current->package || current->package->coverSpineIndex < 0)
    return std::nullopt;
  const auto index = current->package->coverSpineIndex;
  return JQBookLocation(current->id, index, current->package->spine.at(static_cast<std::size_t>(index)).idref, 0);
}

std::optional<JQBookLocation> JQBook::resolve(const std::shared_ptr<JQLink>& link) const
{
  if (!link || !link->isBookRequest() || link->getIsbn() != id())
    return std::nullopt;
  if (!link->bookLocationText().empty())
    if (auto location = createLocation(link->bookLocationText()))
      return location;
  return defaultLocation();
}

std::optional<JQBookLocation> JQBook::createLocation(const std::string& text) const
{
  if (contentKind() == JQContentKindEnum::pdf)
    return FixedLayoutBook::parsePdfPageLocation(id(), text, pdfPageCount());
  const auto book = textNow();
  return book ? book->parse(text) : std::nullopt;
}

std::optional<JQBookTextRange> JQBook::createRange(const JQBookLocation& start, const JQBookLocation& end,
                                                   std::int32_t kind, bool) const
{
  if (start.bookId() != id() || end.bookId() != id() || start.compare(end) == 2)
    return std::nullopt;
  return JQBookTextRange(start, end, kind);
}

std::string JQBook::pageLabel(const std::optional<JQBookLocation>& location) const
{
  if (!location || location->isEmpty() || location->bookId() != id())
    return "";
  const auto navigation = navigationNow();
  return navigation ? navigation->pageLabelAt(*location) : "";
}

std::string JQBook::chapterTitle(const std::optional<JQBookLocation>& location) const
{
  if (!location || location->isEmpty() || location->bookId() != id())
    return "";
  const auto navigation = navigationNow();
  return navigation ? navigation->chapterTitleAt(*location) : "";
}

std::string JQBook::url(const std::optional<JQBookLocation>& location) const
{
  if (!location || location->isEmpty() || location->bookId() != id())
    return urlString();
  return urlString() + "?cfi=" + PercentEncoding::addingPercentEncoding(location->getCFI(),
                                                                      URLCharacterSet::urlQueryItemAllowed);
}

std::string JQBook::attribution(const std::optional<JQBookLocation>& location, JQAttributionFormatEnum format) const
{
  const auto data = metadata();
  BookCitation::Fields fields;
  fields.author = data->getAuthor();
  fields.title = data->getTitleNoEdition();
  fields.edition = data->getEditionNumber();
  fields.publisher = data->getPublisher();
  fields.place = data->getPublicationPlace();
  fields.year = BookCitation::yearOf(data->getPublicationDate());
  if (fields.year.empty())
    fields.year = BookCitation::yearOf(data->getCopyrightDate());
  fields.pageLabel = pageLabel(location);
  fields.url = url(location);
  if (const auto store = library(); store && store->settings().config)
    fields.disclaimer = store->settings().config->getAttributionDisclaimer();
  return BookCitation::compose(fields, format);
}

std::string JQBook::attribution(JQAttributionFormatEnum format) const
{
  return attribution(std::nullopt, format);
}

void JQBook::addUserBookmark(const JQBookLocation& location)
{
  const auto store = annotations();
  if (!store || location.isEmpty() || location.bookId() != id())
    return;
  store->addBookmark(location, AnnotationStore::user, pageLabel(location));
}

void JQBook::deleteFromDevice()
{
  if (const auto store = library())
    store->deleteFromDevice(*this);
  if (!isDownloaded())
    dropContent();
}

std::shared_ptr<JQObserverConnection>
JQBook::observeHighlights(const TextRanges&, const std::shared_ptr<JQHighlightEventsDelegate>& delegate)
{
  const auto store = annotations();
  return store && delegate ? store->observeHighlights(id(), idrefs(), delegate) : nullptr;
}

std::shared_ptr<JQObserverConnection>
JQBook::observeUserBookmarks(const TextRanges&, const std::shared_ptr<JQBookmarkEventsDelegate>& delegate)
{
  const auto store = annotations();
  return store && delegate ? store->observeBookmarks(id(), AnnotationStore::user, idrefs(), delegate) : nullptr;
}

std::shared_ptr<JQObserverConnection>
JQBook::observeAutomaticBookmarks(const TextRanges&, const std::shared_ptr<JQBookmarkEventsDelegate>& delegate)
{
  const auto store = annotations();
  return store && delegate ? store->observeBookmarks(id(), AnnotationStore::automatic, idrefs(), delegate) : nullptr;
}

std::shared_ptr<JQObserverConnection>
JQBook::observeNoteBookmarks(const TextRanges&, const std::shared_ptr<JQBookmarkEventsDelegate>& delegate)
{
  const auto store = annotations();
  return store && delegate ? store->observeBookmarks(id(), AnnotationStore::note, idrefs(), delegate) : nullptr;
}

Task<Book::ImageResult> JQBook::loadCover(std::int32_t longSide)
{
  return [](std::shared_ptr<KeptCover> kept, std::shared_ptr<const BookSource> from,
            std::int32_t longSide) -> Task<ImageResult> {
    {
      std::lock_guard lock(kept->mutex);
      if (kept->image && kept->source == from && kept->longSide == longSide)
        co_return kept->image;
    }
    auto reading = coverOf(from, longSide);
    auto image = co_await std::move(reading);
    if (image) {
      std::lock_guard lock(kept->mutex);
      kept->source = from;
      kept->longSide = longSide;
      kept->image = image;
    }
    co_return image;
  }(keptCover_, source(), longSide);
}

Task<Book::ImageResult> JQBook::getThumbnail(const std::string& path)
{
  return image(path, 256);
}

Task<Book::ImageResult> JQBook::getImage(const std::string& path)
{
  return image(path, 0);
}

Task<Book::ImageResult> JQBook::image(std::string path, std::int32_t longSide)
{
  assertMainThread("Book::getImage");
  const auto current = source();
  const auto store = library();
  const auto file = store ? store->installedFile(*current) : "";
  // Inline pictures live in the chapters' text.
  std::optional<Task<std::shared_ptr<const BookText>>> text;
  if (!file.empty() && BookImages::isInlineSvgPath(path))
    text = loadText();
  co_await nextTurn();
  if (file.empty())
    throw LexivaneError::notFound("The book " + current->id + " is not on the device.");
  std::shared_ptr<const BookText> read;
  if (text) {
    auto& reading = *text;
    read = co_await std::move(reading);
  }
  // A named task: g++ 12 destroys a lambda temporary inside co_await twice.
  auto reading = runOnWorker([file, path, longSide, id = current->id, read] {
    try {
      ZipContainer container(file);
      std::vector<std::string> manifest;
      return BookImages::load(container, manifest, read.get(), path, id, longSide);
    } catch (const ZipContainer::Damaged& damaged) {
      throw LexivaneError::taskFailed(JQTaskErrorDomainEnum::content, 422,
                                      "The book " + id + " cannot be read: " + damaged.what());
    }
  });
  co_return co_await std::move(reading);
}

Task<JQBookVersionRecord> JQBook::versionCheck(bool)
{
  const auto store = library();
  if (!store)
    return [](std::string id) -> Task<JQBookVersionRecord> {
      co_await nextTurn();
      throw LexivaneError::notFound("The library of " + id + " is gone.");
    }(id());
  return store->versionCheck(std::static_pointer_cast<JQBook>(shared_from_this()));
}

Task<> JQBook::download(bool, ProgressHandler progress)
{
  const auto store = library();
  if (!store)
    return [](std::string id) -> Task<> {
      co_await nextTurn();
      throw LexivaneError::notFound("The library of " + id + " is gone.");
    }(id());
  return store->download(std::static_pointer_cast<JQBook>(shared_from_this()), std::move(progress));
}

Task<std::vector<JQPrintPageRecord>> JQBook::getPrintData(const std::string& fromLabel, const std::string& toLabel)
{
  assertMainThread("Book::getPrintData");
  const auto store = library();
  const auto bookId = id();
  // The id names the book's folder: it must be one name, never a path.
  const auto wanted = contentSource();
  if (!store || bookId.empty() || bookId == "." || bookId == ".." || bookId.find('/') != std::string::npos ||
      (contentKind() == JQContentKindEnum::pdf && !wanted))
    return [](std::string id) -> Task<std::vector<JQPrintPageRecord>> {
      co_await nextTurn();
      throw LexivaneError::invalidArgument("The book " + id + " cannot be printed.");
    }(bookId);
  auto folder = (fs::path(store->settings().cacheFolder) / "print" / bookId).string();
  // A PDF's pages are pictures as much as text: they print as the file draws them.
  if (wanted && wanted->pdf)
    return BookPrinting::printPdf(wanted->file, bookId, std::move(folder), fromLabel, toLabel);
  return BookPrinting::print(loadText(), std::move(folder), fromLabel, toLabel);
}

Task<std::shared_ptr<JQTableOfContentsCollection>> JQBook::loadTableOfContents(const TextRanges&)
{
  assertMainThread("Book::loadTableOfContents");
  return [](std::shared_ptr<JQBook> self) -> Task<std::shared_ptr<JQTableOfContentsCollection>> {
    co_await nextTurn();
    auto loading = loadNavigation(self);
    const auto navigation = co_await loading;
    if (!navigation->hasTableOfContents)
      co_return nullptr;
    co_return std::make_shared<JQTableOfContentsCollection>(navigation, self->lastSearch_);
  }(std::static_pointer_cast<JQBook>(shared_from_this()));
}

Task<std::shared_ptr<JQPageLabelCollection>> JQBook::getPageLabels(const TextRanges&)
{
  assertMainThread("Book::getPageLabels");
  return [](std::shared_ptr<JQBook> self) -> Task<std::shared_ptr<JQPageLabelCollection>> {
    co_await nextTurn();
    auto loading = loadNavigation(self);
    const auto navigation = co_await loading;
    if (navigation->pages.empty())
      co_return nullptr;
    co_return std::make_shared<JQPageLabelCollection>(navigation);
  }(std::static_pointer_cast<JQBook>(shared_from_this()));
}

Task<bool> JQBook::hasFigures()
{
  return [](bool figures) -> Task<bool> {
    co_await nextTurn();
    co_return figures;
  }(containsFigures());
}

Task<std::shared_ptr<FigureCollection>> JQBook::getFigures(const TextRanges& ranges)
{
  assertMainThread("Book::getFigures");
  auto loading = loadText();
  return [](std::weak_ptr<Book> book, TextRanges ranges,
            Task<std::shared_ptr<const BookText>> loading) -> Task<std::shared_ptr<FigureCollection>> {
    const auto text = co_await std::move(loading);
    auto figures = JQFigureCollection::figuresOf(*text);
    if (!ranges.empty())
      std::erase_if(figures, [&](const JQFigureCollection::Figure& figure) {
        return std::ranges::none_of(ranges, [&](const JQBookTextRange& range) {
          return figure.location.compare(range.startLocation()) != 0 && figure.location.compare(range.endLocation()) != 2;
        });
      });
    if (figures.empty())
      co_return nullptr;
    co_return std::make_shared<JQFigureCollection>(std::move(figures), std::move(book));
  }(weak_from_this(), ranges, std::move(loading));
}

Task<std::shared_ptr<JQBookSearchResults>> JQBook::search(const std::string& term, JQSearchOptionEnum option,
                                                          const TextRanges& ranges)
{
  assertMainThread("Book::search");
  // Ranges as stretches of chapters.
  std::vector<JQBookTextCollection::Hit> within;
  for (const auto& range : ranges) {
    const auto& start = range.startLocation();
    const auto& end = range.endLocation();
    for (auto spine = start.spineIndex(); spine <= end.spineIndex(); ++spine)
      within.push_back({spine, spine == start.spineIndex() ? start.offset() : 0,
                        spine == end.spineIndex() ? end.offset() : std::numeric_limits<std::int64_t>::max()});
  }
  return [](std::shared_ptr<JQBook> self, std::string query, JQSearchOptionEnum option,
            std::vector<JQBookTextCollection::Hit> within) -> Task<std::shared_ptr<JQBookSearchResults>> {
    co_await nextTurn();
    if (query.empty())
      co_return nullptr;
    auto loading = self->loadText();
    const auto book = co_await loading;
    *self->lastSearch_ = query;
    auto finding = runOnWorker([book, query, within] { return BookSearch::find(*book, query, within); });
    auto hits = co_await std::move(finding);
    JQBookSearchResults::Fields fields;
    fields.bookIdentifier = self->id();
    fields.searchTerms = query;
    fields.textHits = std::make_shared<JQBookTextCollection>(book, std::move(hits), query);
    if (includesOption(option, JQSearchOptionEnum::figures)) {
      auto figures = self->getFigures({});
      fields.figures = searchedFigures(co_await figures, query);
    }
    if (includesOption(option, JQSearchOptionEnum::annotations))
      if (const auto store = self->annotations()) {
        const auto idrefs = self->idrefs();
        fields.annotations = store->highlights(self->id(), idrefs)->matching(query);
        fields.bookmarks = store->bookmarks(self->id(), AnnotationStore::user, idrefs)
                               ->matching(query, [book](const JQBookLocation& location) {
                                 return book->navigation->chapterTitleAt(location);
                               });
      }
    co_return std::make_shared<JQBookSearchResults>(std::move(fields));
  }(std::static_pointer_cast<JQBook>(shared_from_this()), TextSearch::normalisedQuery(term), option, std::move(within));
}

Book::Token JQBook::loadCoverImage(std::int32_t longSide, JQBookTaskDelegate<ImageResult> delegate)
{
  return callback([self = shared_from_this(), longSide] { return self->loadCover(longSide); }, std::move(delegate));
}

Book::Token JQBook::getThumbnail(const std::string& path, JQBookTaskDelegate<ImageResult> delegate)
{
  return callback([self = shared_from_this(), path] { return self->getThumbnail(path); }, std::move(delegate));
}

Book::Token JQBook::getImage(const std::string& path, JQBookTaskDelegate<ImageResult> delegate)
{
  return callback([self = shared_from_this(), path] { return self->getImage(path); }, std::move(delegate));
}

Book::Token JQBook::versionCheck(bool usingAlternateServer, JQBookTaskDelegate<JQBookVersionRecord> delegate)
{
  return callback([self = shared_from_this(), usingAlternateServer] { return self->versionCheck(usingAlternateServer); },
                  std::move(delegate));
}

Book::Token JQBook::download(bool usingAlternateServer, JQBookTaskDelegate<bool> delegate)
{
  auto self = std::static_pointer_cast<JQBook>(shared_from_this());
  return callback(
      [self, usingAlternateServer] {
        return [](std::shared_ptr<JQBook> book, bool alternate) -> Task<bool> {
          co_await book->download(alternate, ProgressHandler());
          co_return book->isDownloaded();
        }(self, usingAlternateServer);
      },
      std::move(delegate));
}

Book::Token JQBook::getPrintData(const std::string& fromLabel, const std::string& toLabel,
                                 JQBookTaskDelegate<std::vector<JQPrintPageRecord>> delegate)
{
  return callback([self = shared_from_this(), fromLabel, toLabel] { return self->getPrintData(fromLabel, toLabel); },
                  std::move(delegate));
}

Book::Token JQBook::getTableOfContents(const TextRanges& ranges,
                                       JQBookTaskDelegate<std::shared_ptr<JQTableOfContentsCollection>> delegate)
{
  return callback([self = shared_from_this(), ranges] { return self->loadTableOfContents(ranges); },
                  std::move(delegate));
}

Book::Token JQBook::getPageLabels(const TextRanges& ranges,
                                  JQBookTaskDelegate<std::shared_ptr<JQPageLabelCollection>> delegate)
{
  return callback([self = shared_from_this(), ranges] { return self->getPageLabels(ranges); }, std::move(delegate));
}

Book::Token JQBook::hasFigures(JQBookTaskDelegate<bool> delegate)
{
  return callback([self = shared_from_this()] { return self->hasFigures(); }, std::move(delegate));
}

Book::Token JQBook::getFigures(const TextRanges& ranges, JQBookTaskDelegate<std::shared_ptr<FigureCollection>> delegate)
{
  return callback([self = shared_from_this(), ranges] { return self->getFigures(ranges); }, std::move(delegate));
}

Book::Token JQBook::search(const std::string& term, JQSearchOptionEnum option, const TextRanges& ranges,
                           JQBookTaskDelegate<std::shared_ptr<JQBookSearchResults>> delegate)
{
  return callback([self = shared_from_this(), term, option, ranges] { return self->search(term, option, ranges); },
                  std::move(delegate));
}
