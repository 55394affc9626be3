#include "platform/notifications/UNUserNotificationCenter.h"

#include "platform/foundation/MainScheduler.h"
#include "platform/foundation/MainThread.h"
#include "platform/foundation/NSError.h"
#include "platform/foundation/TestHooks.h"
#include "platform/notifications/RecordingNotificationCenter.h"

#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

UNNotificationAttachment UNNotificationAttachment::attachment(std::string identifier, const URL& url)
{
  std::error_code error;
  if (!url.isFileURL() || !fs::is_regular_file(url.path(), error))
    throw NSError("UNErrorDomain", 100, "The attachment is not a readable file.");
  return UNNotificationAttachment{std::move(identifier), url};
}

UNUserNotificationCenter::~UNUserNotificationCenter() = default;

void UNUserNotificationCenter::setNotificationCategories(std::vector<UNNotificationCategory> categories)
{
  assertMainThread("UNUserNotificationCenter::setNotificationCategories");
  categories_ = std::move(categories);
}

void UNUserNotificationCenter::add(const UNNotificationRequest& request)
{
  assertMainThread("UNUserNotificationCenter::add");
  noteAdded(request);
  std::optional<Data> picture;
  for (const auto& attachment : request.content.attachments) {
    const fs::path path = attachment.url.path();
    std::ifstream in(path, std::ios::binary);
    Data bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (!picture && !bytes.empty())
      picture = std::move(bytes);
    std::error_code ignored;
    fs::remove(path, ignored); // the file was only handed over for this notification
  }
  MainScheduler::main().schedule(std::max(0.0, request.trigger.timeInterval),
                                 [this, request, picture] { present(request, picture); });
}

void UNUserNotificationCenter::present(const UNNotificationRequest& request, const std::optional<Data>& picture)
{
  if (!isFrontmost()) {
    post(request, picture);
    return;
  }
  auto delegate = delegate_.lock();
  if (!delegate)
    return;
  delegate->willPresent(*this, UNNotification{request}, [this, request, picture](unsigned options) {
    if (options & (UNNotificationPresentationOptionBanner | UNNotificationPresentationOptionList))
      post(request, picture);
    else if (options & UNNotificationPresentationOptionSound)
      playSound();
  });
}

void UNUserNotificationCenter::respond(const UNNotificationRequest& request, const std::string& actionIdentifier)
{
  assertMainThread("UNUserNotificationCenter::respond");
  if (auto delegate = delegate_.lock())
    delegate->didReceive(*this, UNNotificationResponse{UNNotification{request}, actionIdentifier}, [] {});
}

const UNNotificationCategory* UNUserNotificationCenter::category(const std::string& identifier) const
{
  for (const auto& category : categories_)
    if (category.identifier == identifier)
      return &category;
  return nullptr;
}

void UNUserNotificationCenter::resetCenter()
{
  delegate_.reset();
  categories_.clear();
}
