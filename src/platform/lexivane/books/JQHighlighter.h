#pragma once

#include "platform/lexivane/base/JQHighlighterColorEnum.h"

#include <memory>
#include <string>

class HighlighterStore;

// One highlighter of the signed-in account as the list stream last published it. Its
// getters answer that snapshot; its mutations go to the store, which publishes a new
// list. A subscribed highlighter (another person's) is read-only. The system's fakes
// derive from it.
class JQHighlighter {
public:
  struct Fields {
    std::string guid;
    std::string label;
    JQHighlighterColorEnum color{};
    bool active = false;
    bool shared = false;
    bool subscribed = false;
  };

  JQHighlighter(Fields fields, std::weak_ptr<HighlighterStore> store);
  virtual ~JQHighlighter() = default;

  virtual std::string getGUID() const;
  virtual std::string getLabel() const;
  virtual std::string getHexColor() const;
  virtual std::string getDarkHexColor() const;
  virtual JQHighlighterColorEnum getColor() const;
  // Exactly one own highlighter of the account is active.
  virtual bool isActive() const;
  virtual bool isShared() const;
  virtual bool isSubscribed() const;

  virtual void makeActive();
  virtual void setLabel(const std::string& label);
  virtual void setColor(JQHighlighterColorEnum color);
  virtual void setShared(bool shared);
  // Moves its highlights to `target` (another own highlighter), then deletes itself.
  virtual void mergeInto(const std::shared_ptr<JQHighlighter>& target);
  // `delete`, a keyword in C++: removes it with its highlights and notes.
  virtual void deleteHighlighter();

  bool operator==(const JQHighlighter& other) const { return getGUID() == other.getGUID(); }

protected:
  JQHighlighter() = default;

private:
  Fields fields_;
  std::weak_ptr<HighlighterStore> store_;
};
