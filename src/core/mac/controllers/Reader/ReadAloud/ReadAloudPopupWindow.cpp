#include "core/mac/controllers/Reader/ReadAloud/ReadAloudPopupWindow.h"

namespace {

std::shared_ptr<ReadAloudPopupWindow>& sharedWindow()
{
  static std::shared_ptr<ReadAloudPopupWindow> window;
  return window;
}

} // namespace

ReadAloudPopupWindow::ReadAloudPopupWindow(std::string bookId) : bookId_(std::move(bookId)) {}

std::shared_ptr<ReadAloudPopupWindow> ReadAloudPopupWindow::shared() { return sharedWindow(); }

void ReadAloudPopupWindow::setShared(std::shared_ptr<ReadAloudPopupWindow> window) { sharedWindow() = std::move(window); }

bool ReadAloudPopupWindow::isShowingBook(const std::string& id) const { return bookId_ == id; }
