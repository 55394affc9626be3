#pragma once

#include <optional>
#include <string>

// Text to speak, with its voice, rate and pitch.
struct AVSpeechUtterance {
  explicit AVSpeechUtterance(std::string speechString) : speechString(std::move(speechString)) {}

  std::string speechString;
  // None: the first voice of the engine.
  std::optional<std::string> voiceIdentifier;
  // 0 to 1; 0.5 is normal speed (175 words a minute).
  double rate = 0.5;
  // 0.5 to 2; 1 is the voice's own pitch.
  double pitchMultiplier = 1.0;
};

// The engine's speed for a rate: linear through 0.5 -> 175 and 1 -> 450 words a minute,
// kept within 80 to 450.
int wordsPerMinute(double rate);
