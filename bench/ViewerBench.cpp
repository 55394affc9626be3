// The viewer as a reader feels it: opening a book and drawing its first page, turning a
// page, jumping to the last chapter, and the memory paging through a whole book takes.
// Two books: the large demo book and a generated one of four million characters (made
// in the build folder on first use). Each benchmark also runs its plainest baseline in
// the same run: Qt's text document laying out and drawing the same text by itself.
#include "platform/appkit/testing/FrameCapture.h"
#include "platform/appkit/views/NSView.h"
#include "platform/foundation/MainScheduler.h"
#include "platform/foundation/MainThread.h"
#include "platform/foundation/TaskHandle.h"
#include "platform/lexivane/books/Book.h"
#include "platform/lexivane/books/BookSource.h"
#include "platform/lexivane/base/JQAppConfig.h"
#include "platform/lexivane/books/JQBook.h"
#include "platform/lexivane/accounts/JQSession.h"
#include "platform/lexivane/accounts/JQSessionConfig.h"
#include "platform/lexivane/remote/LexivaneEnvironment.h"
#include "platform/lexivane/library/LexivaneLibraryService.h"
#include "platform/lexivane/accounts/LexivaneSession.h"
#include "platform/lexivane/accounts/LexivaneUserService.h"
#include "platform/lexivane/accounts/Session.h"
#include "platform/lexivane/content/BookText.h"
#include "platform/lexivane/demo/DemoRemoteService.h"
#include "platform/lexivane/demo/DemoTokenStore.h"
#include "platform/lexivane/viewer/ViewerBookViewController.h"
#include "platform/lexivane/viewer/testing/ViewerTestHooks.h"

#include "Baseline.h"
#include "FrameworkBench.h"

#include <benchmark/benchmark.h>
#include <zip.h>

#include <QAbstractTextDocumentLayout>
#include <QImage>
#include <QPainter>
#include <QTextDocument>
#include <QXmlStreamReader>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <thread>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

const fs::path demoFolder = fs::path(LEXISHELF_RESOURCES_DIR) / "demo-service";
const fs::path generatedFolder = fs::path(LEXISHELF_BENCH_OUTPUT_DIR) / "viewer-bench";
constexpr const char* largeBookId = "9780000000057";
constexpr const char* generatedName = "four-million.epub";
constexpr double viewWidth = 900;
constexpr double viewHeight = 1200;

// Paragraphs of plain prose from a fixed seed: the same book every time.
std::string generatedChapter(int number, std::size_t characters, std::mt19937& random)
{
  static const std::vector<std::string> words = {
      "the", "tide", "shore", "rock", "pool", "anemone", "crab", "weed", "water", "light", "morning", "harbour",
      "salt", "wind", "of", "and", "a", "in", "to", "was", "stone", "current", "gull", "sand", "shell", "quiet",
      "distant", "between", "under", "above", "returning", "slowly", "bright", "cold", "evening", "channel"};
  std::string body = "<h1>Chapter " + std::to_string(number) + "</h1>";
  std::size_t written = 0;
  while (written < characters) {
    std::string paragraph;
    const auto count = 40 + random() % 120;
    for (std::size_t i = 0; i < count; ++i) {
      paragraph += words[random() % words.size()];
      paragraph += i + 1 == count ? "." : (random() % 11 == 0 ? ", " : " ");
    }
    paragraph[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(paragraph[0])));
    written += paragraph.size() + 1;
    body += "<p>" + paragraph + "</p>";
  }
  return R"(<?xml version="1.0" encoding="UTF-8"?><html xmlns="http://www.w3.org/1999/xhtml"><head><title>Chapter)" +
         std::to_string(number) + "</title></head><body>" + body + "</body></html>";
}

// Four million characters in 80 chapters, written once into the build folder.
fs::path generatedBook()
{
  const auto file = generatedFolder / "side-loaded" / generatedName;
  if (fs::exists(file))
    return file;
  fs::create_directories(file.parent_path());
  constexpr int chapters = 80;
  std::mt19937 random(20240101);
  std::string manifest;
  std::string spine;
  std::vector<std::pair<std::string, std::string>> entries;
  for (int i = 1; i <= chapters; ++i) {
    const auto id = "c" + std::to_string(i);
    manifest += R"(<item id=")" + id + R"(" href=")" + id + R"(.xhtml" media-type="application/xhtml+xml"/>)";
    spine += R"(<itemref idref=")" + id + R"("/>)";
    entries.emplace_back("OEBPS/" + id + ".xhtml", generatedChapter(i, 50'000, random));
  }
  entries.insert(entries.begin(),
                 {{"mimetype", "application/epub+zip"},
                  {"META-INF/container.xml",
                   R"(<?xml version="1.0"?><container version="1.0" xmlns="urn:oasis:names:tc:opendocument:xmlns:container"><rootfiles><rootfile full-path="OEBPS/content.opf" media-type="application/oebps-package+xml"/></rootfiles></container>)"},
                  {"OEBPS/content.opf",
                   R"(<?xml version="1.0" encoding="UTF-8"?><package xmlns="http://www.idpf.org/2007/opf" version="3.0" unique-identifier="id"><metadata xmlns:dc="http://purl.org/dc/elements/1.1/"><dc:identifier id="id">urn:bench:four-million</dc:identifier><dc:title>Four Million Characters</dc:title><dc:language>en</dc:language></metadata><manifest>)" +
                       manifest + "</manifest><spine>" + spine + "</spine></package>"}});
  const auto temporary = file.string() + ".part";
  int code = 0;
  zip_t* archive = zip_open(temporary.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &code);
  for (const auto& [name, content] : entries) {
    zip_source_t* source = zip_source_buffer(archive, content.data(), content.size(), 0);
    zip_file_add(archive, name.c_str(), source, ZIP_FL_ENC_UTF_8);
  }
  zip_close(archive);
  fs::rename(temporary, file);
  return file;
}

// A session over the shipped demo service, signed in as robin, with the large demo book
// downloaded and the generated book side-loaded.
class BenchSession {
public:
  BenchSession()
  {
    generatedBook();
    std::string pattern = (fs::temp_directory_path() / "lexivane-viewer-bench-XXXXXX").string();
    if (!mkdtemp(pattern.data()))
      std::abort();
    folder = pattern;
    auto opened = std::make_shared<std::weak_ptr<DemoRemoteService>>();
    auto openDemo = DemoRemoteService::factory(demoFolder.string());
    LexivaneSession::configureForTesting(
        {(folder / "data").string(), (folder / "cache").string(), [] { return Date::now(); },
         [openDemo, opened](const RemoteService::Context& context) {
           auto remote = openDemo(context);
           *opened = std::static_pointer_cast<DemoRemoteService>(remote);
           return remote;
         }});
    LexivaneSession::configure(std::make_shared<BenchConfig>((generatedFolder / "side-loaded").string(), true), true);
    session = JQSession::createSessionWithDelegate(nullptr, LexivaneSession::sessionConfig());
    session->applicationStartup();
    awaitVoid(LexivaneUserService().signIn(opened->lock()->tokens().issueSignInToken("robin"), nullptr));
    LexivaneLibraryService library;
    awaitVoid(library.refresh(nullptr));
    large = library.getBook(largeBookId);
    awaitVoid(large->download(nullptr));
    library.scanForSideLoadedBooks();
    VirtualScheduler::current().runUntilIdle();
    generated = library.getBook(generatedName);
    if (!large || !large->isDownloaded() || !generated)
      std::abort();
  }
  ~BenchSession()
  {
    large.reset();
    generated.reset();
    session.reset();
    LexivaneSession::configureForTesting({});
    fs::remove_all(folder);
  }

  fs::path folder;
  std::shared_ptr<Session> session;
  std::shared_ptr<Book> large;
  std::shared_ptr<Book> generated;
};

BenchSession& bench()
{
  installScheduler();
  static BenchSession session;
  return session;
}

double seconds(std::chrono::steady_clock::time_point from, std::chrono::steady_clock::time_point to)
{
  return std::chrono::duration<double>(to - from).count();
}

// A viewer shown at the bench's page size, paginated, at the book's start.
std::shared_ptr<ViewerBookViewController> openViewer(const std::shared_ptr<Book>& book)
{
  auto viewer = await(ViewerBookViewController::init(book));
  viewer->loadViewIfNeeded();
  ViewerTestHooks::resize(*viewer, viewWidth, viewHeight);
  viewer->setContinuousScroll(false);
  viewer->viewWillAppear();
  viewer->viewDidAppear();
  VirtualScheduler::current().runUntilIdle();
  return viewer;
}

void draw(const ViewerBookViewController& viewer)
{
  benchmark::DoNotOptimize(ViewerTestHooks::capture(viewer).width());
}

// The plain way: one text document of the chapter's text, laid out at the page's
// width, its first page (or page `page`) drawn.
struct PlainPage {
  QTextDocument document;
  explicit PlainPage(const std::u16string& text)
  {
    QFont font("serif");
    font.setPixelSize(18);
    document.setDefaultFont(font);
    document.setDocumentMargin(0);
    document.setPlainText(QString(reinterpret_cast<const QChar*>(text.data()), static_cast<qsizetype>(text.size())));
    document.setPageSize(QSizeF(612, viewHeight - 96));
    document.documentLayout()->documentSize();
  }
  void drawPage(int page)
  {
    QImage image(static_cast<int>(viewWidth), static_cast<int>(viewHeight), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    QPainter painter(&image);
    const double height = viewHeight - 96;
    painter.translate(144, 48 - page * height);
    QAbstractTextDocumentLayout::PaintContext context;
    context.clip = QRectF(0, page * height, 612, height);
    painter.setClipRect(context.clip);
    document.documentLayout()->draw(&painter, context);
    benchmark::DoNotOptimize(image.bits());
  }
};

// The book's chapters read from its file the plainest way: each markup entry unzipped
// and its text gathered by Qt's XML reader. Returns the characters read.
std::size_t plainRead(const std::string& file)
{
  int code = 0;
  zip_t* archive = zip_open(file.c_str(), ZIP_RDONLY, &code);
  if (!archive)
    return 0;
  std::size_t characters = 0;
  for (zip_int64_t index = 0; index < zip_get_num_entries(archive, 0); ++index) {
    zip_stat_t stat;
    if (zip_stat_index(archive, static_cast<zip_uint64_t>(index), 0, &stat) != 0)
      continue;
    const std::string name = stat.name;
    if (!name.ends_with(".xhtml") && !name.ends_with(".html") && !name.ends_with(".htm"))
      continue;
    std::string bytes(stat.size, '\0');
    zip_file_t* entry = zip_fopen_index(archive, static_cast<zip_uint64_t>(index), 0);
    if (!entry)
      continue;
    zip_fread(entry, bytes.data(), bytes.size());
    zip_fclose(entry);
    QXmlStreamReader reader(QByteArray::fromRawData(bytes.data(), static_cast<qsizetype>(bytes.size())));
    while (!reader.atEnd())
      if (reader.readNext() == QXmlStreamReader::Characters)
        characters += static_cast<std::size_t>(reader.text().size());
  }
  zip_close(archive);
  return characters;
}

std::shared_ptr<const BookText> textOf(const std::shared_ptr<Book>& book)
{
  return std::dynamic_pointer_cast<JQBook>(book)->textNow();
}

// Cold: the book's text is read again each time (as after a restart), then laid out
// and its first page drawn; plainly, the file's chapters unzipped and read by Qt's XML
// reader, the first laid out and drawn by Qt's text document.
void openAndDrawFirstPage(benchmark::State& state, bool generated)
{
  auto& session = bench();
  const auto book = generated ? session.generated : session.large;
  const auto text = textOf(book);
  const auto first = book->defaultLocation()->spineIndex();
  const auto file = std::dynamic_pointer_cast<JQBook>(book)->source()->packageFile;
  std::size_t characters = 0;
  for (const auto& chapter : text->chapters)
    characters += chapter->text.size();
  if (plainRead(file) < characters / 2)
    return state.SkipWithError("the plain reading did not read the book's text");
  double baseline = 0;
  for (auto _ : state) {
    std::dynamic_pointer_cast<JQBook>(book)->dropContent();
    const auto start = std::chrono::steady_clock::now();
    auto viewer = openViewer(book);
    viewer->navigate(JQBookLocation(book->id(), first, text->chapters[static_cast<std::size_t>(first)]->idref, 0));
    draw(*viewer);
    const auto middle = std::chrono::steady_clock::now();
    benchmark::DoNotOptimize(plainRead(file));
    PlainPage plain(text->chapters[static_cast<std::size_t>(first)]->text);
    plain.drawPage(0);
    const auto end = std::chrono::steady_clock::now();
    state.SetIterationTime(seconds(start, middle));
    baseline += seconds(middle, end);
  }
  reportBaseline(state, baseline);
}

void openLargeDemoBook(benchmark::State& state)
{
  openAndDrawFirstPage(state, false);
}
BENCHMARK(openLargeDemoBook)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

void openGeneratedBook(benchmark::State& state)
{
  openAndDrawFirstPage(state, true);
}
BENCHMARK(openGeneratedBook)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

// One page forward and drawn, through the whole generated book and round again.
void turnPage(benchmark::State& state)
{
  auto& session = bench();
  auto viewer = openViewer(session.generated);
  const auto text = textOf(session.generated);
  PlainPage plain(text->chapters[0]->text);
  const auto start = *session.generated->defaultLocation();
  int page = 0;
  for (auto _ : state) {
    if (!viewer->hasNextPage())
      viewer->navigate(start);
    viewer->nextPage();
    draw(*viewer);
  }
  runBaseline(state, [&] { plain.drawPage(page++ % 10); });
  state.counters["pages_in_first_chapter"] = ViewerTestHooks::chapterPageCount(*viewer);
}
BENCHMARK(turnPage)->UseRealTime()->Unit(benchmark::kMillisecond);

// To a location in the last chapter and drawn; the last six chapters in turn, so that
// each jump lays its chapter out afresh.
void jumpToLastChapter(benchmark::State& state)
{
  auto& session = bench();
  auto viewer = openViewer(session.generated);
  const auto text = textOf(session.generated);
  const int count = text->spineCount();
  int turn = 0;
  double baseline = 0;
  for (auto _ : state) {
    const int spine = count - 1 - turn++ % 6;
    const auto& chapter = *text->chapters[static_cast<std::size_t>(spine)];
    const auto target = JQBookLocation(session.generated->id(), spine, chapter.idref, chapter.length() * 2 / 3);
    const auto begin = std::chrono::steady_clock::now();
    viewer->navigate(target);
    draw(*viewer);
    const auto middle = std::chrono::steady_clock::now();
    PlainPage plain(chapter.text);
    plain.drawPage(5);
    const auto end = std::chrono::steady_clock::now();
    state.SetIterationTime(seconds(begin, middle));
    baseline += seconds(middle, end);
  }
  reportBaseline(state, baseline);
}
BENCHMARK(jumpToLastChapter)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(30);

long residentKilobytes(const char* field)
{
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line))
    if (line.rfind(field, 0) == 0)
      return std::atol(line.c_str() + std::strlen(field));
  return 0;
}

void resetPeak()
{
  std::ofstream("/proc/self/clear_refs") << "5";
}

// Every page of the generated book, drawn; the peak resident memory of the process
// while it pages. The baseline lays the whole book out in one text document and draws
// its pages: the time and memory of the plainest reader.
void pageThroughGeneratedBook(benchmark::State& state)
{
  auto& session = bench();
  const auto text = textOf(session.generated);
  long peak = 0;
  int pages = 0;
  for (auto _ : state) {
    resetPeak();
    auto viewer = openViewer(session.generated);
    viewer->navigate(*session.generated->defaultLocation());
    pages = 1;
    draw(*viewer);
    while (viewer->hasNextPage()) {
      viewer->nextPage();
      draw(*viewer);
      ++pages;
    }
    VirtualScheduler::current().runUntilIdle();
    peak = residentKilobytes("VmHWM:");
  }
  state.counters["pages"] = pages;
  state.counters["peak_rss_mb"] = static_cast<double>(peak) / 1024;
  resetPeak();
  const auto begin = std::chrono::steady_clock::now();
  std::u16string whole;
  for (const auto& chapter : text->chapters)
    whole += chapter->text + u"\n";
  PlainPage plain(whole);
  const int plainPages = plain.document.pageCount();
  for (int page = 0; page < plainPages; ++page)
    plain.drawPage(page);
  reportBaseline(state, seconds(begin, std::chrono::steady_clock::now()) * static_cast<double>(state.iterations()));
  state.counters["baseline_peak_rss_mb"] = static_cast<double>(residentKilobytes("VmHWM:")) / 1024;
}
BENCHMARK(pageThroughGeneratedBook)->UseRealTime()->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace
