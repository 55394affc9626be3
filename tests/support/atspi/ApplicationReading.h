#pragma once

// The application itself read as a screen reader reads it (see ScreenReader.h), in a
// home of its own signed in to the demo service, and what tests look for in the
// tree it reports.
#include "support/TemporaryDirectory.h"
#include "support/atspi/ScreenReader.h"

#include <filesystem>
#include <utility>
#include <string>
#include <vector>

// The steps that sign in with the first demo account and wait for the library.
inline QStringList signInSteps()
{
  return {"wait Robin Ashdown <robin.ashdown@example.org>", "press Sign In", "wait Quickly Access Your Content"};
}

// The steps that download the field guide and open it in a reader window (its options
// button then names it a downloaded book).
inline QStringList openBookSteps()
{
  return {"press Book options for: A Field Guide to Tidepools", "press Download Book", "wait Downloaded Book",
          "press Book options for downloaded book: A Field Guide to Tidepools", "press Open book",
          "wait Table of Contents"};
}

// Closing the library window asks whether to quit; the reader answers yes.
inline QStringList quitSteps() { return {"close-windows", "press Yes", "wait-exit"}; }

// sourceDir is the source tree's root (LEXISHELF_SOURCE_DIR, which only the test's
// own file can name).
inline ScreenReaderRun readApplication(const VirtualDisplay& display, const char* sourceDir, const QStringList& steps)
{
  // A home and XDG folders of its own: the test process's own are shared by all its
  // tests, and a sign-in kept there would skip the next run's.
  TemporaryDirectory home("screen-reader-home");
  QProcessEnvironment environment;
  environment.insert("HOME", QString::fromStdString(home.path().string()));
  const std::pair<const char*, const char*> folders[] = {{"XDG_CONFIG_HOME", ".config"}, {"XDG_DATA_HOME", ".local/share"},
                                                         {"XDG_CACHE_HOME", ".cache"},   {"XDG_STATE_HOME", ".local/state"},
                                                         {"XDG_RUNTIME_DIR", "run"}};
  for (const auto& [name, sub] : folders) {
    const auto folder = home.path() / sub;
    std::filesystem::create_directories(folder);
    std::filesystem::permissions(folder, std::filesystem::perms::owner_all);
    environment.insert(name, QString::fromStdString(folder.string()));
  }
  return readAsScreenReader(display, sourceDir, steps, {LEXISHELF_APP_BINARY}, {}, environment);
}

// Every shown object under the node the keyboard can stop on that has no name.
inline void collectNamelessStops(const QJsonObject& node, std::vector<std::string>& out)
{
  const auto states = statesOf(node);
  if (states.count("focusable") && states.count("showing") && node["name"].toString().isEmpty())
    out.push_back(node["role"].toString().toStdString());
  for (const auto& child : node["children"].toArray())
    collectNamelessStops(child.toObject(), out);
}
