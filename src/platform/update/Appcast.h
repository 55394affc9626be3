#pragma once

#include "platform/foundation/Data.h"
#include "platform/update/AppcastItem.h"

#include <optional>
#include <vector>

// An update feed: an RSS channel whose items name releases by version. Elements are
// matched by local name, so any namespace prefix serves: the version comes from a
// "version" element or the enclosure's "version" attribute, the display version from
// "shortVersionString" (else the version), the date from "pubDate", the page from
// "link" or "releaseNotesLink".
struct Appcast {
  std::vector<AppcastItem> items;

  // None for text that is not well-formed XML with an <rss> or <channel> root. Items
  // without a version are left out.
  static std::optional<Appcast> parse(const Data& data);
};
