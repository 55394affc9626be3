#pragma once

#include "platform/appkit/views/NSModalSession.h"
#include "platform/foundation/NSObject.h"
#include "platform/foundation/URL.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class NSOpenPanel;
namespace detail {
class OpenDialog;
}

// What an open panel asks its delegate.
class NSOpenSavePanelDelegate {
public:
  virtual ~NSOpenSavePanelDelegate() = default;

  // Whether the user may choose the item; everything by default. Asked about the
  // files the panel lists, and about folders only when folders can be chosen:
  // folders can always be opened to look inside.
  virtual bool panel(NSOpenPanel&, const URL& /*shouldEnable*/) { return true; }
};

// A dialog for choosing existing files or folders. Live it is Qt's own file dialog
// (not the desktop's), so that the delegate and the allowed types decide about every
// item it lists; the items the user chose pass the same checks once more before they
// are answered, since a typed name bypasses the list. When nothing chosen passes,
// the panel answers Cancel. Under test nothing is shown: the scripted choice
// (OpenPanelScripts) passes the same checks, and each panel's settings are recorded.
class NSOpenPanel : public NSObject {
public:
  NSOpenPanel();
  ~NSOpenPanel() override;

  bool allowsMultipleSelection() const { return allowsMultipleSelection_; }
  void setAllowsMultipleSelection(bool allows) { allowsMultipleSelection_ = allows; }
  bool canChooseDirectories() const { return canChooseDirectories_; }
  void setCanChooseDirectories(bool can) { canChooseDirectories_ = can; }
  bool canChooseFiles() const { return canChooseFiles_; }
  void setCanChooseFiles(bool can) { canChooseFiles_ = can; }
  // Content types such as "org.idpf.epub-container"; files of other types cannot be
  // chosen. Empty allows every file.
  const std::vector<std::string>& allowedContentTypes() const { return allowedContentTypes_; }
  void setAllowedContentTypes(std::vector<std::string> types) { allowedContentTypes_ = std::move(types); }
  std::shared_ptr<NSOpenSavePanelDelegate> delegate() const { return delegate_.lock(); }
  void setDelegate(const std::shared_ptr<NSOpenSavePanelDelegate>& delegate) { delegate_ = delegate; }

  // Shows the panel and returns at once; the handler gets NSModalResponseOK or
  // NSModalResponseCancel on a later main-queue turn, once the panel has gone. The
  // panel keeps itself alive until then.
  void begin(std::function<void(NSModalResponse)> completionHandler);
  // Shows the panel application-modally and answers when it has gone.
  NSModalResponse runModal();

  // What was chosen, after an OK.
  const std::vector<URL>& urls() const { return urls_; }
  std::optional<URL> url() const;

private:
  friend class detail::OpenDialog;

  std::shared_ptr<NSOpenPanel> self();
  // Whether the user may choose the item (a folder by its URL's trailing slash or on
  // disk): the kind, the allowed types, then the delegate.
  bool canChoose(const URL& url);
  // Keeps what may be chosen of the user's choice and answers OK, or Cancel when
  // nothing is left.
  NSModalResponse finish(std::optional<std::vector<URL>> chosen);
  std::optional<std::optional<std::vector<URL>>> scriptedAnswer(bool modal);

  bool allowsMultipleSelection_ = false;
  bool canChooseDirectories_ = false;
  bool canChooseFiles_ = true;
  std::vector<std::string> allowedContentTypes_;
  std::weak_ptr<NSOpenSavePanelDelegate> delegate_;
  std::vector<URL> urls_;
  std::unique_ptr<detail::OpenDialog> dialog_;
  std::shared_ptr<NSOpenPanel> running_; // itself, while a begun panel is up
};
