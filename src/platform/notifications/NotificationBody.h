#pragma once

#include <string>

// The body of a desktop notification as it is handed to the desktop: a notification
// service that reads markup in bodies (it names "body-markup" among its capabilities)
// takes '&', '<' and '>' for markup, so that a book title such as "Tides & Pools" came
// out cut or not at all; for such a service they are written as entities.
inline std::string desktopNotificationBody(const std::string& body, bool serviceReadsMarkup)
{
  if (!serviceReadsMarkup)
    return body;
  std::string written;
  written.reserve(body.size());
  for (const char c : body) {
    switch (c) {
    case '&':
      written += "&amp;";
      break;
    case '<':
      written += "&lt;";
      break;
    case '>':
      written += "&gt;";
      break;
    default:
      written += c;
    }
  }
  return written;
}
