#pragma once

#include <memory>
#include <string>

// The one read-aloud player window of the application, for one book at a time. An
// early form: it knows its book; the player itself comes with read aloud.
class ReadAloudPopupWindow {
public:
  explicit ReadAloudPopupWindow(std::string bookId);

  // None while no player was opened.
  static std::shared_ptr<ReadAloudPopupWindow> shared();
  static void setShared(std::shared_ptr<ReadAloudPopupWindow> window);

  bool isShowingBook(const std::string& id) const;
  // A hidden player stays the application's player.
  void hide() { visible_ = false; }
  bool isVisible() const { return visible_; }

private:
  std::string bookId_;
  bool visible_ = true;
};
