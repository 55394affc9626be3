#pragma once

// What the account's bridge session offers; `hasAssets` is the account's explore flag.
struct JQBridgeSessionRecord {
  bool hasAssets = false;
};
