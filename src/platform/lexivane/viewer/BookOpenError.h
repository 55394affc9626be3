#pragma once

#include <exception>
#include <string>

// Why a book could not be opened in the viewer.
class BookOpenError : public std::exception {
public:
  enum class Kind {
    notOnDevice,
    formatNoLongerSupported,
    appUpdateRequired,
    appVersionUpdateRequired,
    contentCorrupted,
    notOnDeviceAlternate,
    other,
  };

  static BookOpenError notOnDevice() { return BookOpenError(Kind::notOnDevice, {}); }
  static BookOpenError formatNoLongerSupported() { return BookOpenError(Kind::formatNoLongerSupported, {}); }
  static BookOpenError appUpdateRequired() { return BookOpenError(Kind::appUpdateRequired, {}); }
  static BookOpenError appVersionUpdateRequired() { return BookOpenError(Kind::appVersionUpdateRequired, {}); }
  static BookOpenError contentCorrupted() { return BookOpenError(Kind::contentCorrupted, {}); }
  static BookOpenError notOnDeviceAlternate() { return BookOpenError(Kind::notOnDeviceAlternate, {}); }
  static BookOpenError other(std::string text) { return BookOpenError(Kind::other, std::move(text)); }

  Kind kind() const { return kind_; }
  // The reason given with other; "" for the other cases.
  const std::string& text() const { return text_; }
  const char* what() const noexcept override;

private:
  BookOpenError(Kind kind, std::string text);

  Kind kind_;
  std::string text_;
  std::string what_;
};
