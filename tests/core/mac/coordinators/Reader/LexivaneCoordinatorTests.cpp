// What the user is told when a book cannot be opened in the viewer.
#include "core/mac/coordinators/Reader/LexivaneCoordinator.h"

#include "platform/lexivane/viewer/BookOpenError.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

TEST(LexivaneCoordinator, EachOpenErrorHasItsMessageAndTwoOfferToDownloadAgain)
{
  const std::string again =
      " Would you like me to delete the downloaded version of the book and download it again for you?";
  const struct {
    std::exception_ptr error;
    std::string message;
    bool offersDownloadAgain;
  } cases[] = {
      {std::make_exception_ptr(BookOpenError::notOnDevice()), "The book was not on the device.", false},
      {std::make_exception_ptr(BookOpenError::notOnDeviceAlternate()), "The book was not on the device.", false},
      {std::make_exception_ptr(BookOpenError::formatNoLongerSupported()), "This format is no longer supported." + again,
       true},
      {std::make_exception_ptr(BookOpenError::appUpdateRequired()),
       "You need to update this app in order to view this.", false},
      {std::make_exception_ptr(BookOpenError::appVersionUpdateRequired()),
       "You need to update this app in order to view this version.", false},
      {std::make_exception_ptr(BookOpenError::contentCorrupted()), "This content is corrupted." + again, true},
      {std::make_exception_ptr(BookOpenError::other("disk full")),
       "Something went wrong. Please try again later. (disk full)", false},
      {std::make_exception_ptr(std::runtime_error("not a book error")),
       "Something went wrong. Please try again later.", false},
      {nullptr, "Something went wrong. Please try again later.", false},
  };
  for (const auto& each : cases) {
    const auto reply = LexivaneCoordinator::openErrorReply(each.error);
    EXPECT_EQ(reply.message, each.message);
    EXPECT_EQ(reply.offersDownloadAgain, each.offersDownloadAgain) << each.message;
  }
}
