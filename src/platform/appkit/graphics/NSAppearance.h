#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// An appearance. On this desktop the effective appearance is always aqua or
// darkAqua; the vibrant names map onto them by lightness.
class NSAppearance {
public:
  struct Name {
    std::string rawValue;
    static const Name aqua;
    static const Name darkAqua;
    static const Name vibrantLight;
    static const Name vibrantDark;
    friend bool operator==(const Name&, const Name&) = default;
  };

  // The same object for the same name; none for an unknown name.
  static std::shared_ptr<NSAppearance> named(const Name& name);

  const Name& name() const { return name_; }
  bool isDark() const;
  // The first name in the list that matches this appearance exactly, else the first
  // of the same lightness; none when nothing fits.
  std::optional<Name> bestMatch(const std::vector<Name>& names) const;

  // What dynamic colours resolve against: the value set here (the drawing view's
  // appearance while it draws), else the application's effective appearance.
  static std::shared_ptr<NSAppearance> current();
  static void setCurrent(std::shared_ptr<NSAppearance> appearance);
  // Runs the block with this appearance as the current one, so that the dynamic
  // colours it resolves (into layers, tinted images) take this appearance's values;
  // the current appearance is restored afterwards.
  void performAsCurrentDrawingAppearance(const std::function<void()>& block) const;

  explicit NSAppearance(Name name) : name_(std::move(name)) {}

private:
  Name name_;
};

inline const NSAppearance::Name NSAppearance::Name::aqua{"NSAppearanceNameAqua"};
inline const NSAppearance::Name NSAppearance::Name::darkAqua{"NSAppearanceNameDarkAqua"};
inline const NSAppearance::Name NSAppearance::Name::vibrantLight{"NSAppearanceNameVibrantLight"};
inline const NSAppearance::Name NSAppearance::Name::vibrantDark{"NSAppearanceNameVibrantDark"};
