#pragma once

#include "core/shared/dependencies/StorageEntityDependency/TovarinUserStorageEntityClient.h"
#include "core/shared/dependencies/mocks/MockBook.h"
#include "core/shared/viewmodels/BookViewModel.h"
#include "core/shared/viewmodels/SpeechControllerProtocol.h"
#include "platform/dependencies/DependencyScope.h"
#include "platform/dependencies/DependencyValues.h"
#include "platform/lexivane/base/JQBookLocation.h"
#include "platform/lexivane/books/JQBookMetadata.h"
#include "platform/lexivane/store/LexivaneDatabase.h"
#include "platform/lexivane/store/StorageEntity.h"
#include "platform/lexivane/viewer/speech/JQBookSpeechControllerCallback.h"
#include "platform/lexivane/viewer/speech/JQBookSpeechFilterOptions.h"
#include "support/TemporaryDirectory.h"

#include <memory>
#include <sstream>
#include <string>
#include <vector>

// A speech controller that writes down each command and keeps the state the commands
// leave; a test reports back through `callback`.
class FakeSpeechController : public SpeechControllerProtocol {
public:
  explicit FakeSpeechController(std::string contentLanguage = "en-US", std::string voice = "espeak-ng:en-US")
      : language(std::move(contentLanguage)), voice(std::move(voice))
  {
  }

  bool isSpeaking() const override { return speaking; }
  bool isPaused() const override { return paused; }
  bool isTurningPage() const override { return turningPage; }
  bool isSoundUnavailable() const override { return soundUnavailable; }
  void playbackIsInitiallyPaused(bool value) override
  {
    initiallyPaused = value;
    note("initiallyPaused " + std::string(value ? "true" : "false"));
  }
  void playFromLocation(const JQBookLocation& location) override
  {
    note("playFromLocation " + std::to_string(location.offset()));
    run();
  }
  void playFromPageStart() override
  {
    note("playFromPageStart");
    run();
  }
  void playFromScrollLocation() override
  {
    note("playFromScrollLocation");
    run();
  }
  void pauseSpeaking() override
  {
    note("pause");
    paused = speaking;
  }
  void resumeSpeaking() override
  {
    note("resume");
    paused = false;
  }
  void stopSpeaking() override
  {
    note("stop");
    speaking = paused = false;
  }
  void skipBack() override { note("skipBack"); }
  void skipForward() override { note("skipForward"); }
  void scrollToHighlight() override { note("scrollToHighlight"); }
  double getSpeechRate() const override { return rate; }
  void setSpeechRate(double value) override
  {
    rate = value;
    std::ostringstream text;
    text.precision(17);
    text << "rate " << value;
    note(text.str());
  }
  double getMinimumSpeechRate() const override { return 0.5; }
  double getMaximumSpeechRate() const override { return 4.0; }
  std::string getVoice() const override { return voice; }
  void setVoice(const std::string& identifier) override
  {
    voice = identifier;
    note("voice " + identifier);
  }
  std::string getContentLanguage() const override { return language; }
  bool getAutomaticallyScroll() const override { return autoScroll; }
  void setAutomaticallyScroll(bool on) override
  {
    autoScroll = on;
    note(std::string("autoScroll ") + (on ? "on" : "off"));
  }
  void setFilterOptions(const JQBookSpeechFilterOptions& options) override
  {
    filters = options;
    note(std::string("filters ") + (options.filterFigures() ? "on" : "off"));
  }
  void setDelegate(std::shared_ptr<JQBookSpeechControllerCallback> value) override
  {
    callback = std::move(value);
    note("setDelegate");
  }
  void clearDelegate() override
  {
    callback.reset();
    note("clearDelegate");
  }

  // Speech as the controller would report it.
  void reportSpeaking(bool nowPaused = false)
  {
    speaking = true;
    paused = nowPaused;
    if (callback)
      nowPaused ? callback->speakingPaused() : callback->speakingStarted();
  }
  void reportAutoScroll()
  {
    if (callback)
      callback->automaticallyScrollChanged(autoScroll);
  }

  std::vector<std::string> calls;
  std::string language;
  std::string voice;
  double rate = 0.5;
  bool speaking = false;
  bool paused = false;
  bool turningPage = false;
  bool soundUnavailable = false;
  bool initiallyPaused = false;
  bool autoScroll = true;
  JQBookSpeechFilterOptions filters;
  std::shared_ptr<JQBookSpeechControllerCallback> callback;

private:
  void note(std::string call) { calls.push_back(std::move(call)); }
  // A play command positions a paused run, or starts one.
  void run()
  {
    speaking = true;
    paused = initiallyPaused;
  }
};

// The signed-in account's storage in a temporary framework store, for the account's
// settings and each book's own entity.
class ReadAloudStorage {
public:
  ReadAloudStorage() : scope_(values()) {}

  TemporaryDirectory directory{"read-aloud"};
  std::shared_ptr<LexivaneDatabase> database =
      std::make_shared<LexivaneDatabase>((directory.path() / "store.sqlite").string(), true);
  std::shared_ptr<StorageEntity> account = StorageEntity::root(database)->getOrCreateChild("g-robin");

private:
  DependencyValues values()
  {
    auto values = DependencyValues::current();
    TovarinUserStorageEntityClient client;
    client.getOrCreateChild = [this](const std::string& name) { return account->getOrCreateChild(name); };
    client.hasAttribute = [this](const std::string& key) { return account->hasAttribute(key); };
    client.getFloat = [this](const std::string& key) { return account->getFloat(key); };
    client.setFloat = [this](double value, const std::string& key) { account->setFloat(value, key); };
    client.getText = [this](const std::string& key) { return account->getText(key); };
    client.setText = [this](const std::string& value, const std::string& key) { account->setText(value, key); };
    values.set(client);
    return values;
  }

  DependencyScope scope_;
};

// A mock book of that id and kind ("eBook", "PDF").
inline std::shared_ptr<BookViewModel> readAloudBook(const std::string& id, const std::string& kind = "eBook")
{
  JQBookMetadata::Fields fields;
  fields.bookIdentifier = id;
  fields.title = "Title of " + id;
  fields.kind = kind;
  auto book = std::make_shared<MockBook>(true, std::make_shared<JQBookMetadata>(std::move(fields)));
  if (kind == "PDF")
    book->_contentKind = JQContentKindEnum::pdf;
  return std::make_shared<BookViewModel>(book);
}
