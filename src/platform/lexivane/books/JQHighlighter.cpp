#include "platform/lexivane/books/JQHighlighter.h"

#include "platform/foundation/MainThread.h"
#include "platform/lexivane/books/HighlighterStore.h"

#include <utility>

JQHighlighter::JQHighlighter(Fields fields, std::weak_ptr<HighlighterStore> store)
    : fields_(std::move(fields)), store_(std::move(store))
{
}

std::string JQHighlighter::getGUID() const
{
  return fields_.guid;
}

std::string JQHighlighter::getLabel() const
{
  return fields_.label;
}

std::string JQHighlighter::getHexColor() const
{
  return lightHexColor(fields_.color);
}

std::string JQHighlighter::getDarkHexColor() const
{
  return darkHexColor(fields_.color);
}

JQHighlighterColorEnum JQHighlighter::getColor() const
{
  return fields_.color;
}

bool JQHighlighter::isActive() const
{
  return fields_.active;
}

bool JQHighlighter::isShared() const
{
  return fields_.shared;
}

bool JQHighlighter::isSubscribed() const
{
  return fields_.subscribed;
}

void JQHighlighter::makeActive()
{
  assertMainThread("JQHighlighter::makeActive");
  if (auto store = store_.lock())
    store->makeActive(fields_.guid);
}

void JQHighlighter::setLabel(const std::string& label)
{
  assertMainThread("JQHighlighter::setLabel");
  if (auto store = store_.lock())
    store->update(fields_.guid, HighlighterStore::Field::label, label);
}

void JQHighlighter::setColor(JQHighlighterColorEnum color)
{
  assertMainThread("JQHighlighter::setColor");
  if (auto store = store_.lock())
    store->update(fields_.guid, HighlighterStore::Field::color, std::to_string(static_cast<int>(color)));
}

void JQHighlighter::setShared(bool shared)
{
  assertMainThread("JQHighlighter::setShared");
  if (auto store = store_.lock())
    store->update(fields_.guid, HighlighterStore::Field::shared, std::int64_t{shared});
}

void JQHighlighter::mergeInto(const std::shared_ptr<JQHighlighter>& target)
{
  assertMainThread("JQHighlighter::mergeInto");
  if (!target)
    return;
  if (auto store = store_.lock())
    store->merge(fields_.guid, target->getGUID());
}

void JQHighlighter::deleteHighlighter()
{
  assertMainThread("JQHighlighter::delete");
  if (auto store = store_.lock())
    store->remove(fields_.guid);
}
