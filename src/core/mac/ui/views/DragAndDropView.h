#pragma once

#include "core/mac/ui/views/BasicView.h"

#include <map>
#include <string>
#include <vector>

class DragAndDropViewProtocol;

// A drop target for EPUB files, which it hands to its delegate as URLs. While an
// acceptable drag hovers over it, it is dimmed to 30 % and outlined. Only a view made
// from an interface file registers for drops (in awakeFromNib).
class DragAndDropView : public BasicView {
public:
  explicit DragAndDropView(NSRect frame = {});
  explicit DragAndDropView(const NSCoder& coder);

  static constexpr const char* urlReadingContentsConformToTypesKey = "NSPasteboardURLReadingContentsConformToTypesKey";
  using FilteringOptions = std::map<std::string, std::vector<std::string>>;

  std::shared_ptr<DragAndDropViewProtocol> dragAndDropDelegate() const { return dragAndDropDelegate_.lock(); }
  void setDragAndDropDelegate(const std::shared_ptr<DragAndDropViewProtocol>& delegate)
  {
    dragAndDropDelegate_ = delegate;
  }
  bool dragAndDropDisabled() const { return dragAndDropDisabled_; }
  void setDragAndDropDisabled(bool disabled) { dragAndDropDisabled_ = disabled; }
  const FilteringOptions& filteringOptions() const { return filteringOptions_; }
  bool isReceivingDrag() const { return isReceivingDrag_; }
  void setReceivingDrag(bool receiving);

  // Whether the drag holds at least one EPUB file, with drops enabled and a delegate.
  virtual bool shouldAcceptDrag(NSDraggingInfo& info) const;

  void draw(NSRect dirtyRect) override;
  void awakeFromNib() override;
  NSDragOperation draggingEntered(NSDraggingInfo& info) override;
  void draggingExited(NSDraggingInfo* info) override;
  bool prepareForDragOperation(NSDraggingInfo& info) override;
  bool performDragOperation(NSDraggingInfo& info) override;

private:
  std::weak_ptr<DragAndDropViewProtocol> dragAndDropDelegate_;
  bool dragAndDropDisabled_ = false;
  const FilteringOptions filteringOptions_{{urlReadingContentsConformToTypesKey, {"org.idpf.epub-container"}}};
  bool isReceivingDrag_ = false;
};
