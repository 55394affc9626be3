#include "platform/speech/AVSpeechSynthesisVoice.h"

#include "platform/speech/SpeechEngine.h"

#include <cctype>

std::vector<AVSpeechSynthesisVoice> AVSpeechSynthesisVoice::speechVoices() { return SpeechEngine::shared().voices(); }

std::optional<AVSpeechSynthesisVoice> AVSpeechSynthesisVoice::voice(const std::string& identifier)
{
  for (auto& voice : speechVoices())
    if (voice.identifier == identifier)
      return voice;
  return std::nullopt;
}

std::optional<AVSpeechSynthesisVoice> AVSpeechSynthesisVoice::voiceWithLanguage(const std::string& language)
{
  const auto tag = normalizedLanguageTag(language);
  const auto primary = tag.substr(0, tag.find('-'));
  if (primary.empty())
    return std::nullopt;
  const auto voices = speechVoices();
  for (const auto& voice : voices)
    if (voice.language == tag)
      return voice;
  for (const auto& voice : voices)
    if (voice.language.substr(0, voice.language.find('-')) == primary)
      return voice;
  return std::nullopt;
}

std::string normalizedLanguageTag(const std::string& tag)
{
  std::string out;
  std::size_t index = 0;
  std::size_t start = 0;
  while (start <= tag.size()) {
    std::size_t end = tag.find_first_of("-_", start);
    if (end == std::string::npos)
      end = tag.size();
    std::string part = tag.substr(start, end - start);
    for (auto& c : part)
      c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (index > 0 && part.size() == 2 && std::isalpha(static_cast<unsigned char>(part[0])))
      for (auto& c : part)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    else if (index > 0 && part.size() == 4 && std::isalpha(static_cast<unsigned char>(part[0])))
      part[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(part[0])));
    if (!part.empty())
      out += (out.empty() ? "" : "-") + part;
    ++index;
    start = end + 1;
  }
  return out;
}
