#pragma once

#include "platform/speech/AVSpeechSynthesisVoice.h"

#include <string>
#include <vector>

// The voices of exactly one language tag, sorted by name; identified by the tag.
struct VoiceListSection {
  std::string language;
  std::vector<AVSpeechSynthesisVoice> voices;

  const std::string& id() const { return language; }
  bool operator==(const VoiceListSection&) const = default;
};
