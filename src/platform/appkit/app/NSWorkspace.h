#pragma once

class URL;

// The desktop seen from the application: opening URLs outside it and whether a
// screen reader runs.
class NSWorkspace {
public:
  static NSWorkspace& shared();

  // Goes through the URL opener's policy: web pages, mail addresses and the
  // application's own resource files open; anything else is refused and logged.
  // Under test the opener records the URL and opens nothing. False when refused.
  bool open(const URL& url);
  // Tells the person, in an alert on a later turn, that nothing on the desktop could
  // open the URL; it names only the page's host, never the rest of the address, which
  // may carry an account's token.
  void tellCouldNotOpen(const URL& url);
  bool isVoiceOverEnabled() const;
};
