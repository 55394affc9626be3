#pragma once

#include "platform/lexivane/books/JQHighlighter.h"

#include <string>

// A stand-alone highlighter for previews and tests; nothing in the running system
// makes one. Its GUID is always "12345"; it keeps its colour, title and sharing.
class MockJQHighlighter : public JQHighlighter {
public:
  MockJQHighlighter() = default;

  JQHighlighterColorEnum color{1};
  std::string title = "default";
  bool shared = false;

  std::string getGUID() const override { return "12345"; }
  std::string getLabel() const override { return title; }
  std::string getHexColor() const override;
  std::string getDarkHexColor() const override { return "0x000000"; }
  JQHighlighterColorEnum getColor() const override { return color; }
  bool isShared() const override { return shared; }

  void setColor(JQHighlighterColorEnum value) override { color = value; }
  void setLabel(const std::string& label) override { title = label; }
  void setShared(bool value) override { shared = value; }
};
