#include "platform/lexivane/viewer/PointsOfInterest.h"

#include "platform/foundation/MainScheduler.h"
#include "platform/foundation/MainThread.h"
#include "platform/lexivane/study/JQAskwynEnrichmentCollection.h"
#include "platform/lexivane/study/JQAskwynEnrichmentStatusCollection.h"
#include "platform/lexivane/books/JQHighlightCollection.h"
#include "platform/lexivane/base/JQObserverConnection.h"
#include "platform/lexivane/viewer/JQCallbackForContentPointsOfInterest.h"

#include <algorithm>
#include <cmath>

struct ContentPointOfInterestSet::State {
  struct Observer {
    std::int64_t id = 0;
    std::shared_ptr<JQCallbackForContentPointsOfInterest> callback;
    bool primed = false; // has had the current state
  };

  std::unique_ptr<Source> source;
  std::shared_ptr<JQHighlightCollection> highlights;
  std::shared_ptr<const JQAskwynEnrichmentCollection> askwyn;
  std::shared_ptr<JQAskwynEnrichmentStatusCollection> status;
  std::vector<Observer> observers;
  std::int64_t nextId = 1;
  double padding = 0;

  // What was last told, to tell only changes.
  std::optional<std::vector<std::int64_t>> publishedKey;
  std::optional<double> publishedHeight;
  std::optional<double> publishedScroll;

  // A callback may change the content again (setScrollHeight, setScrollPos); such
  // changes are told once the current round is over.
  bool publishing = false;
  bool pendingReload = false;
  bool pendingScroll = false;

  struct Report {
    Source::Content content;
    std::vector<JQContentPoiNote> notes;
    std::vector<JQContentPoiAskwyn> askwyn;
    std::vector<Icon> icons; // in content y
  };
  Report last; // the last report made

  Report report() const
  {
    Report report;
    const auto content = source ? source->content() : std::nullopt;
    if (!content)
      return report;
    report.content = *content;
    if (highlights)
      for (const auto& token : highlights->tokens()) {
        const auto note = highlights->getNoteText(token);
        if (!note || note->empty())
          continue;
        if (const auto line = lineOf(token)) {
          report.notes.push_back(notePoint(token, *line));
          report.icons.push_back({Icon::Kind::note, token.id(), iconRect(*line), highlights->getHexColor(token),
                                  highlights->getDarkHexColor(token)});
        }
      }
    std::stable_sort(report.notes.begin(), report.notes.end(),
                     [](const auto& a, const auto& b) { return a.yLocation() < b.yLocation(); });
    if (askwyn)
      for (const auto& token : askwyn->tokens()) {
        const auto location = source->resolve(askwyn->getBookLocationCFI(token));
        if (!location)
          continue;
        const auto line = source->line(*location);
        if (!line)
          continue;
        report.icons.push_back({Icon::Kind::askwyn, token.id, iconRect(*line), "", ""});
        report.askwyn.emplace_back(line->bottom, token, status ? status->getState(token) : 0,
                                   askwyn->getSubType(token) == "formative" ? 1 : 0, askwyn->getContentsCount(token));
      }
    std::stable_sort(report.askwyn.begin(), report.askwyn.end(),
                     [](const auto& a, const auto& b) { return a.yLocationBottom() < b.yLocationBottom(); });
    return report;
  }

  // The line where a highlight starts in the loaded content.
  std::optional<Source::Line> lineOf(const JQHighlightToken& token) const
  {
    const auto start = source && highlights ? highlights->getBookLocation(token) : std::nullopt;
    return start ? source->line(*start) : std::nullopt;
  }

  JQContentPoiNote notePoint(const JQHighlightToken& token, const Source::Line& line) const
  {
    return JQContentPoiNote(line.top, token, highlights->getHexColor(token), highlights->getDarkHexColor(token),
                            highlights->isSubscribed(token), line.page);
  }

  static NSRect iconRect(const Source::Line& line)
  {
    const double middle = (line.top + line.bottom) / 2;
    return NSRect(line.iconX, std::round(middle - iconSize / 2), iconSize, iconSize);
  }

  void tell(const Observer& observer, const Report& report, bool height, bool reload, bool scroll) const
  {
    const auto callback = observer.callback;
    if (height && callback->heightChanged)
      callback->heightChanged(report.content.height);
    if (reload && callback->reloaded)
      callback->reloaded(report.notes, highlights, report.askwyn, askwyn, report.content.pages);
    if (scroll && callback->scrolled)
      callback->scrolled(report.content.scroll);
  }

  // Tells every observer that has had the current state what changed.
  void publish(bool reload)
  {
    if (!source)
      return;
    if (publishing) {
      pendingReload = pendingReload || reload;
      pendingScroll = true;
      return;
    }
    publishing = true;
    // Bounded: a margin answers a report with at most a height and a position.
    for (int round = 0; round < 8; ++round) {
      const auto content = source ? source->content() : std::nullopt;
      const auto key = content ? content->key : std::vector<std::int64_t>{};
      if (source && publishedKey && *publishedKey != key && padding > 0) {
        // Other content: the margin asks for the room it needs there.
        padding = 0;
        source->setBottomPadding(0);
      }
      const bool keyChanged = publishedKey != key;
      // A scroll within the same content moves nothing in it: only the position is new.
      Report report;
      if (!reload && !keyChanged && content) {
        report = last;
        report.content = *content;
      } else {
        report = this->report();
      }
      last = report;
      const bool reloading = reload || keyChanged;
      const bool height = !publishedHeight || !same(*publishedHeight, report.content.height);
      const bool scroll = keyChanged || !publishedScroll || !same(*publishedScroll, report.content.scroll);
      publishedKey = key;
      publishedHeight = report.content.height;
      publishedScroll = report.content.scroll;
      std::vector<std::int64_t> ids;
      for (const auto& observer : observers)
        if (observer.primed)
          ids.push_back(observer.id);
      for (const auto id : ids) {
        const auto found = std::find_if(observers.begin(), observers.end(), [&](const auto& each) { return each.id == id; });
        if (found != observers.end())
          tell(Observer(*found), report, height, reloading, scroll);
      }
      if (!pendingReload && !pendingScroll)
        break;
      reload = pendingReload;
      pendingReload = pendingScroll = false;
    }
    publishing = false;
  }

  static bool same(double a, double b) { return std::abs(a - b) < 0.01; }
};

ContentPointOfInterestSet::ContentPointOfInterestSet(std::unique_ptr<Source> source) : state_(std::make_unique<State>())
{
  state_->source = std::move(source);
}

ContentPointOfInterestSet::~ContentPointOfInterestSet() = default;

std::shared_ptr<JQObserverConnection>
ContentPointOfInterestSet::observeChanges(const std::shared_ptr<JQCallbackForContentPointsOfInterest>& callback)
{
  assertMainThread("JQContentPointOfInterestSet::observeChanges");
  const auto id = state_->nextId++;
  if (callback)
    state_->observers.push_back({id, callback, false});
  const std::weak_ptr<ContentPointOfInterestSet> weakSelf = weak_from_this();
  // The current state on the next turn, then every change.
  MainScheduler::main().post([weakSelf, id] {
    const auto self = weakSelf.lock();
    if (!self)
      return;
    auto& state = *self->state_;
    const auto found =
        std::find_if(state.observers.begin(), state.observers.end(), [&](const auto& each) { return each.id == id; });
    if (found == state.observers.end() || found->primed || !state.source)
      return;
    found->primed = true;
    const auto observer = *found;
    state.tell(observer, state.report(), true, true, true);
  });
  return std::make_shared<JQObserverConnection>([weakSelf, id] {
    if (const auto self = weakSelf.lock())
      std::erase_if(self->state_->observers, [&](const auto& each) { return each.id == id; });
  });
}

void ContentPointOfInterestSet::setAskwynEnrichmentCollection(
    const std::shared_ptr<const JQAskwynEnrichmentCollection>& collection)
{
  state_->askwyn = collection;
  state_->publish(true);
}

void ContentPointOfInterestSet::setAskwynEnrichmentStatusCollection(
    const std::shared_ptr<JQAskwynEnrichmentStatusCollection>& collection)
{
  state_->status = collection;
  state_->publish(true);
}

void ContentPointOfInterestSet::setScrollHeight(double height)
{
  if (!std::isfinite(height) || !state_->source)
    return;
  const auto content = state_->source->content();
  // Only what the natural height lacks, so that asking again never adds up.
  const double padding = content ? std::max(0.0, std::round(height - content->height)) : 0.0;
  if (State::same(padding, state_->padding))
    return;
  state_->padding = padding;
  state_->source->setBottomPadding(padding);
  // Less room may have pulled the page back.
  state_->publish(false);
}

void ContentPointOfInterestSet::setScrollPos(double y)
{
  if (std::isfinite(y) && state_->source && state_->source->content()) {
    state_->source->scrollTo(std::max(0.0, y));
    state_->publish(false);
  }
}

std::optional<JQContentPoiNote> ContentPointOfInterestSet::notePoint(const JQHighlightToken& highlight) const
{
  const auto line = state_->lineOf(highlight);
  return line ? std::optional(state_->notePoint(highlight, *line)) : std::nullopt;
}

void ContentPointOfInterestSet::setHighlights(const std::shared_ptr<JQHighlightCollection>& highlights)
{
  state_->highlights = highlights;
  state_->publish(true);
}

void ContentPointOfInterestSet::contentChanged(bool scrolledOnly)
{
  state_->publish(!scrolledOnly);
}

double ContentPointOfInterestSet::bottomPadding() const
{
  return state_->padding;
}

void ContentPointOfInterestSet::detach()
{
  state_->source.reset();
  state_->padding = 0;
}

std::vector<ContentPointOfInterestSet::Icon> ContentPointOfInterestSet::icons() const
{
  if (!state_->source)
    return {};
  auto icons = state_->last.icons;
  for (auto& icon : icons)
    icon.rect.origin.y -= state_->last.content.scroll;
  return icons;
}

std::optional<ContentPointOfInterestSet::Icon> ContentPointOfInterestSet::iconAt(NSPoint viewPoint) const
{
  for (const auto& icon : icons()) {
    // A little larger than drawn, for a pointer's aim.
    const auto& rect = icon.rect;
    if (viewPoint.x >= rect.minX() - 3 && viewPoint.x <= rect.maxX() + 3 && viewPoint.y >= rect.minY() - 3 &&
        viewPoint.y <= rect.maxY() + 3)
      return icon;
  }
  return std::nullopt;
}
