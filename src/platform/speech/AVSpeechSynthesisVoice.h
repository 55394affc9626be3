#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

enum class AVSpeechSynthesisVoiceQuality { defaultQuality = 1, enhanced = 2, premium = 3 };

// An installed voice. Identifiers are "espeak-ng:" and the voice file's name; languages
// are BCP-47 tags with "-" ("en-GB").
struct AVSpeechSynthesisVoice {
  std::string identifier;
  std::string name;
  std::string language;
  AVSpeechSynthesisVoiceQuality quality = AVSpeechSynthesisVoiceQuality::defaultQuality;

  // In the engine's order; empty when the engine cannot start.
  static std::vector<AVSpeechSynthesisVoice> speechVoices();
  static std::optional<AVSpeechSynthesisVoice> voice(const std::string& identifier);
  // The default voice of a language tag: the first voice of exactly that tag, else the
  // first of its language ("en" for "en-AU"); none when no voice speaks the language.
  static std::optional<AVSpeechSynthesisVoice> voiceWithLanguage(const std::string& language);

  bool operator==(const AVSpeechSynthesisVoice&) const = default;
};

// "en-gb" -> "en-GB", "pt_br" -> "pt-BR", "zh-hans-cn" -> "zh-Hans-CN".
std::string normalizedLanguageTag(const std::string& tag);
