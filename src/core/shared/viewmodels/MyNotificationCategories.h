#pragma once

// What a local notification is about; it decides the action offered and the book
// identifier carried.
enum class MyNotificationCategories { openBook, appTextMsg, favoriteAdded, bookTextMsg, downloadBook };
