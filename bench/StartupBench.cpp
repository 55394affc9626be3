// A book file opened with the application, as a person does it: the real program started
// signed in, with the file as its argument, on a virtual display, until the first page of
// the book is drawn. Its log gives the timeline: the process start, each wait the
// application is told to make (its start, as logged, and its length), the reader tab
// built and the first page drawn. The time reported is the application's own: from the
// start to the first page, less those waits. The baseline is the same book's first page
// drawn by the reading framework's viewer alone in a bare window, in a process of its own
// (viewer_window). Both are whole processes, started cold in fresh folders.
//
// Counters: first_page_s (the whole time to the first page), waits_s (the prescribed
// waits in it), rss_mb (the summed resident memory of the application's processes, a
// moment after the first page). The second benchmark opens another book in a tab of the
// running application (a second start hands the file over) and reports what the tab
// adds (added_mb).
#include "Baseline.h"
#include "FrameworkBench.h"

#include "platform/foundation/Date.h"
#include "platform/lexivane/accounts/JQSession.h"
#include "platform/lexivane/accounts/JQSessionConfig.h"
#include "platform/lexivane/accounts/LexivaneSession.h"
#include "platform/lexivane/accounts/LexivaneUserService.h"
#include "platform/lexivane/accounts/Session.h"
#include "platform/lexivane/demo/DemoRemoteService.h"
#include "platform/lexivane/demo/DemoTokenStore.h"
#include "platform/lexivane/library/LexivaneLibraryService.h"
#include "platform/lexivane/remote/LexivaneEnvironment.h"
#include "support/VirtualDisplay.h"

#include <benchmark/benchmark.h>

#include <QProcess>
#include <QProcessEnvironment>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <optional>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include <signal.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

const fs::path fixtures = LEXISHELF_FIXTURES_DIR;
const fs::path program = LEXISHELF_APP;
const fs::path viewerWindow = LEXISHELF_VIEWER_WINDOW;
constexpr const char* appName = "Lexishelf";
constexpr const char* account = "robin";
// The reader's page in the application's reader window, for the viewer alone.
constexpr int viewerWidth = 1000;
constexpr int viewerHeight = 760;
constexpr int guardSeconds = 60;

using Clock = std::chrono::system_clock;

// The waits the application is told to make on the way from a book file to its first
// page: after launch before the signed-in state is read; after the first book list
// before the books of the last run reopen and the file is taken up; after a single
// book is imported before it opens; and a book's own open request before its reader.
struct Wait {
  const char* logged; // the log line that starts it
  double seconds;
  const char* name;
};
const std::vector<Wait> prescribedWaits = {
    {"startAfterLaunch - bindViewModel in 1.0 s", 1.0, "after launch"},
    {"first book list - reopenBooks in 1.0 s", 1.0, "before reopening"},
    {"postSideLoading - openImportedBook in 1.0 s", 1.0, "after the import"},
    {"onOpenBook - internalOpenBook in 1.2 s", 1.2, "the book's open request"},
};

struct Marks {
  const char* logged;
  const char* name;
};
const std::vector<Marks> timelineMarks = {
    {"applicationDidFinishLaunching", "launched"},
    {"appCoordinator:bindViewModel", "signed-in state read"},
    {"books in license updated", "book list"},
    {"openPendingUrls", "file taken up"},
    {"handleFileURLs - calling postSideLoading", "file imported"},
    {"WindowManager::internalOpenBook", "reader opening"},
    {"...created book window", "reader tab built"},
    {"First page drawn", "first page drawn"},
};

// Log lines start with a local time; the programs run with TZ=UTC.
std::optional<Clock::time_point> loggedAt(const std::string& line)
{
  static const std::regex stamp(R"(^(\d{4})-(\d{2})-(\d{2}) (\d{2}):(\d{2}):(\d{2})\.(\d{3}) )");
  std::smatch match;
  if (!std::regex_search(line, match, stamp))
    return std::nullopt;
  std::tm time{};
  time.tm_year = std::stoi(match[1]) - 1900;
  time.tm_mon = std::stoi(match[2]) - 1;
  time.tm_mday = std::stoi(match[3]);
  time.tm_hour = std::stoi(match[4]);
  time.tm_min = std::stoi(match[5]);
  time.tm_sec = std::stoi(match[6]);
  return Clock::from_time_t(timegm(&time)) + std::chrono::milliseconds(std::stoi(match[7]));
}

double secondsBetween(Clock::time_point from, Clock::time_point to)
{
  return std::chrono::duration<double>(to - from).count();
}

// A data folder signed in to the shipped demo service as the application keeps it, made
// once by the framework in this process; each run starts from a copy.
const fs::path& signedInHome()
{
  static const fs::path home = [] {
    std::string pattern = (fs::temp_directory_path() / "lexishelf-startup-bench-XXXXXX").string();
    if (!mkdtemp(pattern.data()))
      std::abort();
    // The folder and the runs' copies in it go when the program ends.
    static const fs::path scratch = pattern;
    std::atexit([] {
      std::error_code ignored;
      fs::remove_all(scratch, ignored);
    });
    const fs::path made = scratch / "home";
    for (const char* folder : {".local/share", ".cache", ".config", ".local/state", "run"})
      fs::create_directories(made / folder);
    fs::permissions(made / "run", fs::perms::owner_all);
    setenv("HOME", made.c_str(), 1);
    setenv("XDG_DATA_HOME", (made / ".local/share").c_str(), 1);
    setenv("XDG_CACHE_HOME", (made / ".cache").c_str(), 1);
    installScheduler();
    auto environment = LexivaneEnvironment::defaults(appName);
    LexivaneSession::configureForTesting(environment);
    LexivaneSession::configure(std::make_shared<BenchConfig>(), true);
    auto session = JQSession::createSessionWithDelegate(nullptr, LexivaneSession::sessionConfig());
    if (!session)
      std::abort();
    session->applicationStartup();
    awaitVoid(LexivaneUserService().signIn(DemoRemoteService::current()->tokens().issueSignInToken(account), nullptr));
    awaitVoid(LexivaneLibraryService().refresh(nullptr));
    session.reset();
    LexivaneSession::configureForTesting({});
    return made;
  }();
  return home;
}

// The summed resident memory of a process and its descendants, in megabytes.
double treeMegabytes(qint64 root)
{
  std::map<long, long> parents;
  for (const auto& entry : fs::directory_iterator("/proc")) {
    const auto name = entry.path().filename().string();
    if (name.find_first_not_of("0123456789") != std::string::npos)
      continue;
    std::ifstream stat(entry.path() / "stat");
    std::string text((std::istreambuf_iterator<char>(stat)), {});
    const auto close = text.rfind(')');
    if (close == std::string::npos)
      continue;
    std::istringstream rest(text.substr(close + 2));
    std::string state;
    long parent = 0;
    rest >> state >> parent;
    parents[std::stol(name)] = parent;
  }
  double kilobytes = 0;
  for (const auto& [pid, parent] : parents) {
    bool inTree = false;
    for (long at = pid; at > 1; at = parents.count(at) ? parents[at] : 0)
      if (at == root) {
        inTree = true;
        break;
      }
    if (!inTree)
      continue;
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(status, line);)
      if (line.rfind("VmRSS:", 0) == 0)
        kilobytes += std::stod(line.substr(6));
  }
  return kilobytes / 1024;
}

// One process of the application or the viewer, its output read as it comes.
class Run {
public:
  Run(const VirtualDisplay& display, const fs::path& home) : home_(home)
  {
    auto environment = display.environment();
    environment.insert("HOME", QString::fromStdString(home.string()));
    environment.insert("XDG_RUNTIME_DIR", QString::fromStdString((home / "run").string()));
    environment.insert("XDG_CONFIG_HOME", QString::fromStdString((home / ".config").string()));
    environment.insert("XDG_DATA_HOME", QString::fromStdString((home / ".local/share").string()));
    environment.insert("XDG_CACHE_HOME", QString::fromStdString((home / ".cache").string()));
    environment.insert("XDG_STATE_HOME", QString::fromStdString((home / ".local/state").string()));
    environment.insert("TZ", "UTC");
    environment.insert("LANG", "C.UTF-8");
    environment.remove("DBUS_SESSION_BUS_ADDRESS");
    process_.setProcessEnvironment(environment);
    process_.setProcessChannelMode(QProcess::MergedChannels);
  }
  ~Run() { stop(); }

  Clock::time_point start(const fs::path& file, const QStringList& arguments)
  {
    const auto started = Clock::now();
    process_.start(QString::fromStdString(file.string()), arguments);
    process_.waitForStarted(guardSeconds * 1000);
    return started;
  }

  // Reads the output until a line holds the text (the count-th such line); its time as
  // logged, or none when the process ended or the guard ran out first.
  std::optional<Clock::time_point> waitFor(const std::string& text, int count = 1)
  {
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(guardSeconds);
    for (;;) {
      int seen = 0;
      for (const auto& line : lines_)
        if (line.find(text) != std::string::npos && ++seen == count)
          return loggedAt(line);
      if (std::chrono::steady_clock::now() > limit || process_.state() != QProcess::Running)
        return std::nullopt;
      process_.waitForReadyRead(20);
      read();
    }
  }

  // Lets it run for a while, reading what it says.
  void settle(double seconds)
  {
    const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (std::chrono::steady_clock::now() < until) {
      process_.waitForReadyRead(20);
      read();
    }
  }

  const std::vector<std::string>& lines() const { return lines_; }
  qint64 pid() const { return process_.processId(); }

  void stop()
  {
    if (process_.state() == QProcess::NotRunning)
      return;
    // The application's helper processes go with it.
    ::kill(static_cast<pid_t>(-process_.processId()), SIGKILL);
    process_.kill();
    process_.waitForFinished(guardSeconds * 1000);
  }

private:
  void read()
  {
    pending_ += process_.readAll().toStdString();
    for (auto end = pending_.find('\n'); end != std::string::npos; end = pending_.find('\n')) {
      lines_.push_back(pending_.substr(0, end));
      pending_.erase(0, end + 1);
    }
  }

  fs::path home_;
  QProcess process_;
  std::string pending_;
  std::vector<std::string> lines_;
};

// A fresh copy of the signed-in folder for one run.
fs::path freshHome(const std::string& name)
{
  const auto home = signedInHome().parent_path() / name;
  fs::remove_all(home);
  fs::copy(signedInHome(), home, fs::copy_options::recursive);
  return home;
}

const VirtualDisplay& display()
{
  static VirtualDisplay shown;
  return shown;
}

struct Timeline {
  double firstPage = 0;
  double waits = 0;
  std::vector<std::pair<double, std::string>> events;
};

// The timeline of the application's output from its start.
Timeline timelineOf(const std::vector<std::string>& lines, Clock::time_point started)
{
  Timeline timeline;
  timeline.events.emplace_back(0.0, "process start");
  bool drawn = false;
  for (const auto& line : lines) {
    const auto at = loggedAt(line);
    if (!at || drawn)
      continue;
    const double t = secondsBetween(started, *at);
    for (const auto& wait : prescribedWaits)
      if (line.find(wait.logged) != std::string::npos) {
        timeline.events.emplace_back(t, std::string("wait ") + wait.name + " starts");
        timeline.events.emplace_back(t + wait.seconds, std::string("wait ") + wait.name + " ends");
        timeline.waits += wait.seconds;
      }
    for (const auto& mark : timelineMarks)
      if (line.find(mark.logged) != std::string::npos) {
        timeline.events.emplace_back(t, mark.name);
        if (std::string(mark.logged) == "First page drawn") {
          timeline.firstPage = t;
          drawn = true;
        }
      }
  }
  std::stable_sort(timeline.events.begin(), timeline.events.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  return timeline;
}

void print(const std::string& title, const Timeline& timeline)
{
  std::printf("timeline of %s:\n", title.c_str());
  for (const auto& [t, what] : timeline.events)
    std::printf("  %7.3f s  %s\n", t, what.c_str());
  std::printf("  our own time: %.3f s of %.3f s\n", timeline.firstPage - timeline.waits, timeline.firstPage);
  std::fflush(stdout);
}

// The application's whole log of a run, beside the benchmark's results, to read where
// the time between the timeline's marks goes.
void keepLog(const std::string& name, const std::vector<std::string>& lines)
{
  std::ofstream out(fs::current_path() / "results" / ("startup-" + name + ".log"));
  for (const auto& line : lines)
    out << line << '\n';
}

// The viewer alone, from its start to its first page.
std::optional<double> viewerAlone(const fs::path& book)
{
  const auto home = freshHome("viewer");
  Run run(display(), home);
  const auto started = run.start(viewerWindow, {QString::fromStdString(book.string()), QString::fromStdString((home / "work").string()),
                                                QString::number(viewerWidth), QString::number(viewerHeight)});
  const auto drawn = run.waitFor("First page drawn");
  if (!drawn)
    return std::nullopt;
  return secondsBetween(started, *drawn);
}

void bookFileToFirstPage(benchmark::State& state, const fs::path& book)
{
  if (!display().running()) {
    state.SkipWithError(("no virtual display: " + display().problem()).c_str());
    return;
  }
  double baseline = 0;
  double total = 0;
  double waits = 0;
  double megabytes = 0;
  for (auto _ : state) {
    const auto home = freshHome("application");
    Timeline timeline;
    {
      Run run(display(), home);
      const auto started = run.start(program, {QString::fromStdString(book.string())});
      if (!run.waitFor("First page drawn")) {
        for (const auto& line : run.lines())
          std::fprintf(stderr, "%s\n", line.c_str());
        state.SkipWithError("the application drew no first page");
        return;
      }
      run.settle(2.0);
      megabytes += treeMegabytes(run.pid());
      timeline = timelineOf(run.lines(), started);
      keepLog(book.stem().string(), run.lines());
    }
    if (timeline.waits < prescribedWaits.size() * 0.9) {
      state.SkipWithError("a prescribed wait was not logged; the timeline cannot be read");
      return;
    }
    print(book.filename().string(), timeline);
    state.SetIterationTime(timeline.firstPage - timeline.waits);
    total += timeline.firstPage;
    waits += timeline.waits;
    const auto alone = viewerAlone(book);
    if (!alone) {
      state.SkipWithError("the viewer alone drew no first page");
      return;
    }
    baseline += *alone;
  }
  reportBaseline(state, baseline);
  state.counters["first_page_s"] = benchmark::Counter(total, benchmark::Counter::kAvgIterations);
  state.counters["waits_s"] = benchmark::Counter(waits, benchmark::Counter::kAvgIterations);
  state.counters["rss_mb"] = benchmark::Counter(megabytes, benchmark::Counter::kAvgIterations);
}

void policySizedBookFile(benchmark::State& state)
{
  bookFileToFirstPage(state, fixtures / "whole" / "policy-sized.epub");
}
BENCHMARK(policySizedBookFile)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);

void fourMillionCharacterBookFile(benchmark::State& state)
{
  bookFileToFirstPage(state, fixtures / "whole" / "four-million.epub");
}
BENCHMARK(fourMillionCharacterBookFile)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);

// A second book handed to the running application opens in a tab of its own: the time
// from the second start to its first page, less the waits, and the memory it adds.
void secondBookInATab(benchmark::State& state)
{
  if (!display().running()) {
    state.SkipWithError(("no virtual display: " + display().problem()).c_str());
    return;
  }
  const auto first = fixtures / "whole" / "policy-sized.epub";
  const auto second = fixtures / "whole" / "four-million.epub";
  double baseline = 0;
  double added = 0;
  double before = 0;
  for (auto _ : state) {
    const auto home = freshHome("application");
    Run run(display(), home);
    run.start(program, {QString::fromStdString(first.string())});
    if (!run.waitFor("First page drawn")) {
      state.SkipWithError("the application drew no first page");
      return;
    }
    run.settle(2.0);
    const double one = treeMegabytes(run.pid());
    Run handOver(display(), home);
    const auto started = handOver.start(program, {QString::fromStdString(second.string())});
    const auto drawn = run.waitFor("First page drawn", 2);
    if (!drawn) {
      state.SkipWithError("the second book drew no first page");
      return;
    }
    // The waits between: the import's and the book's own open request.
    state.SetIterationTime(secondsBetween(started, *drawn) - 2.2);
    run.settle(2.0);
    before += one;
    added += treeMegabytes(run.pid()) - one;
    const auto alone = viewerAlone(second);
    if (!alone) {
      state.SkipWithError("the viewer alone drew no first page");
      return;
    }
    baseline += *alone;
  }
  reportBaseline(state, baseline);
  state.counters["rss_one_mb"] = benchmark::Counter(before, benchmark::Counter::kAvgIterations);
  state.counters["added_mb"] = benchmark::Counter(added, benchmark::Counter::kAvgIterations);
}
BENCHMARK(secondBookInATab)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace
