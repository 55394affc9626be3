#pragma once

#include <optional>
#include <string>

class URL;

// Opens URLs outside the application, for every caller alike. Only web pages, mail
// addresses and the application's own resource files are let through; any other
// scheme, and file: URLs from elsewhere (book content, web pages), are refused.
class URLOpener {
public:
  // The desktop opener; under test the recording TestURLOpener.
  static URLOpener& shared();

  virtual ~URLOpener();

  // False when refused or when the desktop could not open it.
  virtual bool open(const URL& url) = 0;

  // http and https with a host, mailto with an address, and file: URLs whose real
  // path (links followed) lies inside resourcesDirectory.
  static bool isAllowed(const URL& url, const std::string& resourcesDirectory);

  // What is handed to the desktop for an allowed URL: the URL itself, except that a
  // mailto keeps only its to, cc, bcc, subject and body items (mail programs that
  // honour "attach" would send a file of the user's); none when it is refused.
  static std::optional<URL> handedOver(const URL& url, const std::string& resourcesDirectory);
};
