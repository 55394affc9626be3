#pragma once

#include <functional>
#include <memory>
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

  // False when refused; the desktop's answer comes later, to the refusal handler.
  virtual bool open(const URL& url) = 0;

  // Told, on the main thread, of a URL the policy let through that the desktop could
  // not open (no browser or mail program for it), so that the person hears of it.
  using RefusalHandler = std::function<void(const URL&)>;
  static void setRefusalHandler(RefusalHandler handler);

  // The desktop opener over `program` (xdg-open), run with the URL as its one
  // argument: a status other than 0, or a program that cannot start, is a refusal.
  static std::unique_ptr<URLOpener> desktopOpener(std::string program);

  // http and https with a host, mailto with an address, and file: URLs whose real
  // path (links followed) lies inside resourcesDirectory.
  static bool isAllowed(const URL& url, const std::string& resourcesDirectory);

  // What is handed to the desktop for an allowed URL: the URL itself, except that a
  // mailto keeps only its to, cc, bcc, subject and body items (mail programs that
  // honour "attach" would send a file of the user's); none when it is refused.
  static std::optional<URL> handedOver(const URL& url, const std::string& resourcesDirectory);
};
