#pragma once

// Reads an application as a screen reader does: on a virtual display, inside a private
// session bus with the AT-SPI registry, screen_reader.py starts the application with
// Qt's accessibility bridge on, carries out the steps (see the script) and reports the
// tree and the events it heard as JSON. Every wait is bounded.
#include "support/VirtualDisplay.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStandardPaths>
#include <QStringList>

#include <algorithm>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include <signal.h>
#include <unistd.h>

struct ScreenReaderRun {
  QJsonObject result;   // {"steps": [...], "exit": code or null, "error": text or null}
  std::string problem;  // why the reader could not run at all

  QJsonObject step(int index) const { return result["steps"].toArray().at(index).toObject(); }
  QJsonArray events(int index) const { return step(index)["events"].toArray(); }
};

// The application counts as ready once it prints readyLine, or without one, once it
// shows a window. sourceDir is the source tree's root (LEXISHELF_SOURCE_DIR).
inline ScreenReaderRun readAsScreenReader(const VirtualDisplay& display, const char* sourceDir,
                                          const QStringList& steps, const QStringList& command,
                                          const QString& readyLine = {},
                                          QProcessEnvironment environment = QProcessEnvironment())
{
#if defined(__SANITIZE_ADDRESS__)
  // The sanitized application runs several times slower, most of it in the unwinding
  // below: every limit of the run grows by this factor.
  constexpr int slowdown = 4;
#else
  constexpr int slowdown = 1;
#endif
  constexpr int guardMs = 180000 * slowdown;
  ScreenReaderRun run;
  const QString session = QStandardPaths::findExecutable("dbus-run-session");
  if (session.isEmpty()) {
    run.problem = "dbus-run-session is not installed";
    return run;
  }
  QStringList arguments{"--", "/usr/bin/python3",
                        QString::fromUtf8(sourceDir) + "/tests/support/atspi/screen_reader.py"};
  for (const QString& step : steps)
    arguments << "--step" << step;
  if (!readyLine.isEmpty())
    arguments << "--ready" << readyLine;
  arguments << "--" << command;
  auto merged = display.environment();
  for (const QString& key : environment.keys())
    merged.insert(key, environment.value(key));
#if defined(__SANITIZE_ADDRESS__)
  // The web engine frees some of its own objects with a smaller sized delete when a
  // page goes.
  QString sanitizer = merged.value("ASAN_OPTIONS");
  sanitizer += QString(sanitizer.isEmpty() ? "" : ":") + "new_delete_type_mismatch=0";
  // The software GL driver keeps a little memory of its own to the end and is unloaded as
  // the display closes, before the leak check, which then cannot name it: kept loaded, it
  // is named and let by (lsan.supp). It comes before the sanitizer's runtime then.
  for (const char* driver : {"/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so", "/usr/lib64/dri/swrast_dri.so"}) {
    if (QFile::exists(driver)) {
      merged.insert("LD_PRELOAD", driver);
      sanitizer += ":verify_asan_link_order=0";
      break;
    }
  }
  merged.insert("ASAN_OPTIONS", sanitizer);
#endif
  merged.insert("SCREEN_READER_SLOWDOWN", QString::number(slowdown));
  merged.remove("DBUS_SESSION_BUS_ADDRESS");
  merged.remove("AT_SPI_BUS_ADDRESS");
  QProcess reader;
  reader.setProcessEnvironment(merged);
  // A group of its own, so that a reader given up on goes with everything it started
  // (the bus, the script, the application) and no open file of ours outlives the test.
  reader.setChildProcessModifier([] { ::setsid(); });
  reader.start(session, arguments);
  if (!reader.waitForFinished(guardMs)) {
    if (const auto pid = reader.processId(); pid > 0)
      ::kill(-pid, SIGKILL);
    reader.kill();
    reader.waitForFinished(guardMs);
    // The script names each step as it starts: the last one is where it stood.
    const auto said = reader.readAllStandardError().trimmed().split('\n');
    const auto at = std::find_if(said.rbegin(), said.rend(), [](const QByteArray& line) { return line.startsWith("step "); });
    run.problem = "the reader did not finish in " + std::to_string(guardMs / 1000) + " s" +
                  (at != said.rend() ? ", at " + at->toStdString() : std::string(", before its first step"));
    return run;
  }
  const QByteArray output = reader.readAllStandardOutput();
  const auto lines = output.trimmed().split('\n');
  const auto document = QJsonDocument::fromJson(lines.isEmpty() ? QByteArray() : lines.last());
  if (!document.isObject())
    run.problem = "the reader printed no result: " + output.toStdString() + reader.readAllStandardError().toStdString();
  run.result = document.object();
  return run;
}

// The first object of the tree (depth first) that satisfies the test, or an empty one.
inline QJsonObject findNode(const QJsonObject& tree, const std::function<bool(const QJsonObject&)>& test)
{
  if (test(tree))
    return tree;
  for (const auto& child : tree["children"].toArray())
    if (auto found = findNode(child.toObject(), test); !found.isEmpty())
      return found;
  return {};
}

inline QJsonObject findNamed(const QJsonObject& tree, const QString& role, const QString& name)
{
  return findNode(tree, [&](const QJsonObject& node) { return node["role"] == role && node["name"] == name; });
}

inline std::set<std::string> statesOf(const QJsonObject& node)
{
  std::set<std::string> states;
  for (const auto& state : node["states"].toArray())
    states.insert(state.toString().toStdString());
  return states;
}

// "type role name detail1" for each event heard, for readable failures.
inline std::vector<std::string> heardLines(const QJsonArray& events)
{
  std::vector<std::string> lines;
  for (const auto& value : events) {
    const auto event = value.toObject();
    lines.push_back(QString("%1 %2 \"%3\" %4")
                        .arg(event["type"].toString(), event["role"].toString(), event["name"].toString())
                        .arg(event["detail1"].toInt())
                        .toStdString());
  }
  return lines;
}

inline bool hasLine(const std::vector<std::string>& lines, const std::string& line)
{
  return std::find(lines.begin(), lines.end(), line) != lines.end();
}

inline bool hasLineStartingWith(const std::vector<std::string>& lines, const std::string& start)
{
  return std::any_of(lines.begin(), lines.end(), [&](const std::string& line) { return line.rfind(start, 0) == 0; });
}
