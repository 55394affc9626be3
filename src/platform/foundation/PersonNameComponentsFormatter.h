#pragma once

#include "platform/foundation/PersonNameComponents.h"

#include <optional>
#include <string>

// Splits a written name into its parts and writes them back. Only the abbreviated
// style (initials) is used: the first character of the given and the family name,
// "Ada King Lovelace" -> "AL"; a single name gives one initial.
class PersonNameComponentsFormatter {
public:
  enum class Style { abbreviated };

  Style style = Style::abbreviated;

  // Words separated by white space; a leading title ("Dr.", "Mrs") and a trailing
  // suffix ("Jr.", "III") are set apart; one word is the given name, two or more are
  // given, middle and family name. None for a name without letters or digits.
  std::optional<PersonNameComponents> personNameComponents(const std::string& name) const;
  // The first user-perceived character of the given and of the family name.
  std::string string(const PersonNameComponents& components) const;
};
