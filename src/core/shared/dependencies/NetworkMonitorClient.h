#pragma once

#include "platform/dependencies/DependencyKey.h"
#include "platform/dependencies/Unimplemented.h"
#include "platform/reactive/Observable.h"
#include "platform/reactive/operators/Just.h"

#include <functional>
#include <string>
#include <vector>

// Whether the device is online and its connection expensive, and the stream of the
// online state as Lexivane's monitor emits it (no first value added, no duplicates
// dropped). Main thread.
struct NetworkMonitorClient {
  std::function<bool()> isExpensive =
      unimplemented<bool()>(DECLARATION("NetworkMonitorClient.isExpensive"), placeholder(false));
  std::function<bool()> isOnline =
      unimplemented<bool()>(DECLARATION("NetworkMonitorClient.isOnline"), placeholder(false));
  std::function<Observable<bool>()> statusPublisher = unimplemented<Observable<bool>()>(
      DECLARATION("NetworkMonitorClient.statusPublisher"), placeholder(Observable<bool>::empty()));
};

class DependencyValues;
const NetworkMonitorClient& networkMonitor(const DependencyValues& values);
void setNetworkMonitor(DependencyValues& values, NetworkMonitorClient client);

// Fixed values: tests are online on a cheap connection and hear no change; previews are
// online on an expensive one and hear `true` once.
template <>
struct DependencyKey<NetworkMonitorClient> {
  static NetworkMonitorClient liveValue();
  static NetworkMonitorClient testValue();
  static NetworkMonitorClient previewValue();
};

// The recent texts of a search box: newest first, no duplicates, at most maxCount.
// Its owners keep it as one text of lines, newest first.
class LimitedArray {
public:
  // A negative count keeps nothing.
  explicit LimitedArray(int maxCount);

  // Replaces the entries by the text's lines, split at every line feed (empty lines
  // kept), the first maxCount of them; an empty text gives none.
  void setItems(const std::string& fromLines);
  // Moves the text to the front, adding it when new; the oldest entry goes when the list
  // grows past maxCount.
  void addItem(const std::string& item);

  int maxCount() const { return maxCount_; }

  std::vector<std::string> items;

private:
  int maxCount_;
};
