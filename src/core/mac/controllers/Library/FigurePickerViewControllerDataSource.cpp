#include "core/mac/controllers/Library/FigurePickerViewControllerDataSource.h"

#include "core/mac/controllers/Reader/FigureViewer/FigureChooserCollectionViewItem.h"
#include "core/mac/controllers/Reader/FigureViewer/FigureChooserHeaderView.h"
#include "core/mac/ui/tables/JQCollectionView.h"
#include "core/shared/viewmodels/TableOfContentsItemViewModel.h"
#include "platform/foundation/MainThread.h"

#include <any>

void FigurePickerViewControllerDataSource::configure(std::vector<FiguresInTOCItem> figures,
                                                     std::shared_ptr<JQCollectionView> collectionView,
                                                     ActionMethod actionMethod)
{
  assertMainThread("FigurePickerViewControllerDataSource.configure");
  this->figures = std::move(figures);
  this->collectionView = std::move(collectionView);
  this->actionMethod = std::move(actionMethod);
  reload();
}

void FigurePickerViewControllerDataSource::setFigures(std::vector<FiguresInTOCItem> figures)
{
  assertMainThread("FigurePickerViewControllerDataSource.setFigures");
  this->figures = std::move(figures);
  if (collectionView)
    collectionView->deselectAll(std::any(shared_from_this()));
  reload();
}

void FigurePickerViewControllerDataSource::reload()
{
  if (collectionView)
    emptyAndReload(*collectionView);
}

long FigurePickerViewControllerDataSource::numberOfSections(NSCollectionView&)
{
  assertMainThread("FigurePickerViewControllerDataSource.numberOfSections");
  return long(figures.size());
}

long FigurePickerViewControllerDataSource::collectionViewNumberOfItemsInSection(NSCollectionView&, long section)
{
  assertMainThread("FigurePickerViewControllerDataSource.numberOfItemsInSection");
  return section >= 0 && section < long(figures.size()) ? long(figures[std::size_t(section)].figures.size()) : 0;
}

std::shared_ptr<NSCollectionViewItem>
FigurePickerViewControllerDataSource::collectionViewItemForRepresentedObjectAt(NSCollectionView& collectionView,
                                                                               const IndexPath& indexPath)
{
  assertMainThread("FigurePickerViewControllerDataSource.itemForRepresentedObjectAt");
  auto item = collectionView.makeItem(FigureChooserCollectionViewItem::identifier, indexPath);
  auto tile = std::dynamic_pointer_cast<FigureChooserCollectionViewItem>(item);
  if (!tile)
    return item;
  tile->prepareForReuse();
  if (indexPath.count() != 2 || indexPath.section() >= figures.size() ||
      indexPath.item() >= figures[indexPath.section()].figures.size())
    return item;
  std::weak_ptr<FigurePickerViewControllerDataSource> weakSelf =
      std::static_pointer_cast<FigurePickerViewControllerDataSource>(shared_from_this());
  tile->configure(figures[indexPath.section()].figures[indexPath.item()], indexPath,
                  [weakSelf](const IndexPath& activated) {
                    if (auto self = weakSelf.lock(); self && self->actionMethod)
                      self->actionMethod(activated);
                  });
  return item;
}

std::shared_ptr<NSView> FigurePickerViewControllerDataSource::collectionViewViewForSupplementaryElementOfKind(
    NSCollectionView& collectionView, const std::string&, const IndexPath& at)
{
  assertMainThread("FigurePickerViewControllerDataSource.viewForSupplementaryElementOfKind");
  auto view = collectionView.makeSupplementaryView(NSCollectionView::elementKindSectionHeader,
                                                   FigureChooserHeaderView::identifier, at);
  auto header = std::dynamic_pointer_cast<FigureChooserHeaderView>(view);
  if (!header)
    return view;
  const std::size_t section = at.count() > 0 ? at.section() : figures.size();
  const auto& toc = section < figures.size() ? figures[section].tocItem : nullptr;
  header->setTitle(toc ? toc->title() : std::string());
  return header;
}

std::optional<NSSize>
FigurePickerViewControllerDataSource::collectionViewReferenceSizeForHeaderInSection(NSCollectionView&,
                                                                                    NSCollectionViewLayout&, long)
{
  return NSSize{1000, 35};
}

std::optional<NSSize> FigurePickerViewControllerDataSource::collectionViewSizeForItemAt(NSCollectionView&,
                                                                                        NSCollectionViewLayout&,
                                                                                        const IndexPath&)
{
  return NSSize{84, 84};
}
