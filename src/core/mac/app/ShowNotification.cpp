#include "core/mac/app/ShowNotification.h"

#include "core/mac/ui/accessibility/Announce.h"
#include "core/shared/viewmodels/BookViewModel.h"
#include "platform/appkit/graphics/NSBitmapImageRep.h"
#include "platform/appkit/graphics/NSGraphicsContext.h"
#include "platform/appkit/graphics/NSImage.h"
#include "platform/foundation/FileManager.h"
#include "platform/foundation/MainThread.h"
#include "platform/foundation/NSError.h"
#include "platform/foundation/TaskHandle.h"
#include "platform/foundation/UUID.h"
#include "platform/logging/LogDebug.h"
#include "platform/notifications/UNUserNotificationCenter.h"

#include <cstdio>

namespace {

constexpr double coverSide = 64;

void schedule(UNMutableNotificationContent content)
{
  UNUserNotificationCenter::current().add(
      UNNotificationRequest(UUID().uuidString(), std::move(content), UNTimeIntervalNotificationTrigger(1.0, false)));
}

// The cover drawn into a 64-point square; an image that is not valid stays as it is.
std::shared_ptr<NSImage> thumbnail(const std::shared_ptr<NSImage>& cover)
{
  if (!cover->isValid())
    return cover;
  auto square = std::make_shared<NSImage>(NSSize{coverSide, coverSide});
  square->lockFocus();
  cover->draw(NSRect{0, 0, coverSide, coverSide}, NSRect{}, NSCompositingOperation::copy, 1.0);
  square->unlockFocus();
  return square;
}

// The image as the notification's one attachment; on any failure the reason is printed
// and the notification goes without it.
void attach(const NSImage& image, UNMutableNotificationContent& content)
{
  const auto tiff = image.tiffRepresentation();
  const auto bitmap = tiff.empty() ? nullptr : NSBitmapImageRep::initWithData(tiff);
  const auto png = bitmap ? bitmap->representation(NSBitmapImageFileType::png) : Data{};
  if (png.empty()) {
    std::puts("Failed to convert NSImage to PNG data.");
    return;
  }
  const URL file = FileManager::default_().temporaryDirectory().appendingPathComponent(UUID().uuidString() + ".png");
  try {
    FileManager::default_().write(png, file);
  } catch (const NSError& error) {
    std::printf("Error writing image to file: %s\n", error.description().c_str());
    return;
  }
  try {
    content.attachments = {UNNotificationAttachment::attachment("imageAttachment", file)};
  } catch (const NSError& error) {
    std::printf("Error attaching image: %s\n", error.description().c_str());
  }
}

Task<> attachCoverThenSchedule(std::shared_ptr<BookViewModel> bookViewModel, UNMutableNotificationContent content)
{
  const auto cover = co_await bookViewModel->loadCoverItem();
  std::shared_ptr<NSImage> image;
  if (!cover) {
    image = NSImage::imageNamed("default-cover");
  } else {
    image = NSImage::initWithData(cover->pngData);
    if (!image) {
      schedule(std::move(content));
      co_return;
    }
  }
  if (image)
    attach(*thumbnail(image), content);
  schedule(std::move(content));
}

} // namespace

void showNotification(MyNotificationCategories category, const std::string& title,
                      const std::optional<std::string>& details, const std::shared_ptr<BookViewModel>& bookViewModel)
{
  assertMainThread("showNotification");
  UNMutableNotificationContent content;
  content.title = title;
  if (details)
    content.body = *details;
  content.sound = UNNotificationSound::defaultSound;
  const std::string bookId = bookViewModel ? bookViewModel->bookid() : std::string();
  switch (category) {
  case MyNotificationCategories::openBook:
    if (bookViewModel) {
      content.categoryIdentifier = "OpenBookCategory";
      content.userInfo.insert_or_assign("openbook", DefaultsValue(bookId));
    }
    break;
  case MyNotificationCategories::downloadBook:
    if (bookViewModel) {
      content.categoryIdentifier = "DownloadBookCategory";
      content.userInfo.insert_or_assign("downloadbook", DefaultsValue(bookId));
    }
    break;
  case MyNotificationCategories::favoriteAdded:
    content.categoryIdentifier = "ShowFavoritesCategory";
    break;
  case MyNotificationCategories::appTextMsg:
  case MyNotificationCategories::bookTextMsg:
    break;
  }
  logDebug("Notification: " + title + " " + details.value_or(""));
  announce(details ? title + ", " + *details : title);
  if (bookViewModel && category != MyNotificationCategories::appTextMsg)
    spawn(attachCoverThenSchedule, bookViewModel, std::move(content));
  else
    schedule(std::move(content));
}
