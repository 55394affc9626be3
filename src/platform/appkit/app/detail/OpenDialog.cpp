#include "platform/appkit/app/detail/OpenDialog.h"

#include "platform/appkit/app/NSOpenPanel.h"
#include "platform/appkit/views/NSPasteboard.h"
#include "platform/appkit/views/detail/WindowHost.h"

#include <QFileDialog>
#include <QFileSystemModel>
#include <QHash>
#include <QSortFilterProxyModel>
#include <QWindow>

namespace detail {

namespace {

// Greys out what the panel would not let the user choose. Folders stay open to
// browse unless folders are what is chosen.
class ChoosableItems : public QSortFilterProxyModel {
public:
  ChoosableItems(NSOpenPanel& panel, std::function<bool(const URL&)> canChoose, QObject* parent)
      : QSortFilterProxyModel(parent), panel_(panel), canChoose_(std::move(canChoose))
  {
  }

  Qt::ItemFlags flags(const QModelIndex& index) const override
  {
    Qt::ItemFlags flags = QSortFilterProxyModel::flags(index);
    auto* files = qobject_cast<QFileSystemModel*>(sourceModel());
    if (!files || !index.isValid())
      return flags;
    const QFileInfo info = files->fileInfo(mapToSource(index));
    if (info.isDir() && !panel_.canChooseDirectories())
      return flags;
    // The list asks often; the delegate answers once per item and folder visit.
    const QString path = info.absoluteFilePath();
    auto cached = answers_.constFind(path);
    if (cached == answers_.constEnd())
      cached = answers_.insert(path, canChoose_(URL::fileURL(path.toStdString(), info.isDir())));
    return *cached ? flags : flags & ~(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
  }

  void forget() { answers_.clear(); }

private:
  NSOpenPanel& panel_;
  std::function<bool(const URL&)> canChoose_;
  mutable QHash<QString, bool> answers_;
};

} // namespace

OpenDialog::OpenDialog(NSOpenPanel& panel, QWidget* owner) : panel_(panel), dialog_(std::make_unique<QFileDialog>())
{
  QFileDialog& dialog = *dialog_;
  dialog.setOption(QFileDialog::DontUseNativeDialog);
  markAsKitPanel(dialog);
  // Tied to its window as a transient: untied, the window raised over it as it took
  // back the click that chose the menu item, and the dialog opened out of sight.
  if (owner) {
    owner->winId();
    dialog.winId();
    if (QWindow* handle = dialog.windowHandle())
      handle->setTransientParent(owner->windowHandle());
  }
  dialog.setAcceptMode(QFileDialog::AcceptOpen);
  if (panel.canChooseFiles())
    dialog.setFileMode(panel.allowsMultipleSelection() ? QFileDialog::ExistingFiles : QFileDialog::ExistingFile);
  else
    dialog.setFileMode(QFileDialog::Directory);
  QStringList mimeTypes;
  for (const auto& type : panel.allowedContentTypes())
    if (auto mime = NSPasteboard::mimeTypeForContentType(type))
      mimeTypes << QString::fromStdString(*mime);
  if (!mimeTypes.isEmpty())
    dialog.setMimeTypeFilters(mimeTypes);
  auto* items = new ChoosableItems(panel, [&panel](const URL& url) { return panel.canChoose(url); }, &dialog);
  dialog.setProxyModel(items);
  QObject::connect(&dialog, &QFileDialog::directoryEntered, items, [items] { items->forget(); });
}

OpenDialog::~OpenDialog() = default;

NSModalResponse OpenDialog::answer(bool accepted)
{
  if (!accepted)
    return panel_.finish(std::nullopt);
  std::vector<URL> chosen;
  for (const QString& path : dialog_->selectedFiles())
    chosen.push_back(URL::fileURL(path.toStdString()));
  return panel_.finish(std::move(chosen));
}

void OpenDialog::open(std::function<void(NSModalResponse)> finished)
{
  dialog_->setWindowModality(Qt::NonModal);
  QObject::connect(dialog_.get(), &QDialog::finished, dialog_.get(),
                   [this, finished](int result) { finished(answer(result == QDialog::Accepted)); });
  dialog_->show();
}

NSModalResponse OpenDialog::exec() { return answer(dialog_->exec() == QDialog::Accepted); }

} // namespace detail
