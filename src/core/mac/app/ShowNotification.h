#pragma once

#include "core/shared/viewmodels/MyNotificationCategories.h"

#include <memory>
#include <optional>
#include <string>

class BookViewModel;

// The one way to post a local notification: shown a second later, with the book's cover
// when a book is given (not for application messages), and for the book categories the
// book's identifier, so that the chosen action can act on it. Announced at once for
// assistive technologies. Main thread.
void showNotification(MyNotificationCategories category, const std::string& title,
                      const std::optional<std::string>& details,
                      const std::shared_ptr<BookViewModel>& bookViewModel = nullptr);
