#include "demo/DemoWindow.h"

#include "platform/appkit/controls/NSBox.h"
#include "platform/appkit/controls/NSButton.h"
#include "platform/appkit/controls/NSImageView.h"
#include "platform/appkit/controls/NSProgressIndicator.h"
#include "platform/appkit/controls/NSClipView.h"
#include "platform/appkit/controls/NSScrollView.h"
#include "platform/appkit/controls/NSTableCellView.h"
#include "platform/appkit/controls/NSTableColumn.h"
#include "platform/appkit/controls/NSTableView.h"
#include "platform/appkit/controls/NSTextField.h"
#include "platform/appkit/graphics/NSBezierPath.h"
#include "platform/appkit/graphics/NSColor.h"
#include "platform/appkit/graphics/NSFont.h"
#include "platform/appkit/graphics/NSGradient.h"
#include "platform/appkit/graphics/NSImage.h"
#include "platform/appkit/layers/CALayer.h"
#include "platform/appkit/views/make.h"

#include <array>

const std::array<const char*, 10> demoTitles = {
    "Middlemarch",      "Persuasion",        "Bleak House",         "The Moonstone", "Villette",
    "North and South",  "Cranford",          "Far from the Madding Crowd", "Silas Marner", "Emma",
};

std::string demoBookTitle(long row)
{
  return row < long(demoTitles.size()) ? demoTitles[std::size_t(row)] : "Volume " + std::to_string(row + 1);
}

namespace {

class FlippedRoot : public NSView {
public:
  using NSView::NSView;
  bool isFlipped() const override { return true; }
};

class Books : public NSTableViewDataSource, public NSTableViewDelegate, public NSObject {
public:
  long numberOfRows(NSTableView&) override { return demoBookCount; }
  std::shared_ptr<NSView> tableView(NSTableView&, NSTableColumn*, long row) override
  {
    auto cell = make<NSTableCellView>();
    auto label = NSTextField::labelWithString(demoBookTitle(row));
    label->setFrameOrigin({8, 4});
    cell->addSubview(label);
    cell->setTextField(label);
    return cell;
  }
};

std::shared_ptr<NSImage> coverImage()
{
  auto image = std::make_shared<NSImage>(NSSize{90, 130});
  image->lockFocus();
  NSGradient::initWithStartingColor(NSColor::colorWithSRGBRed(0.55, 0.12, 0.15, 1),
                                    NSColor::colorWithSRGBRed(0.85, 0.35, 0.2, 1))
      ->draw(NSRect(0, 0, 90, 130), 90);
  NSColor::colorWithSRGBRed(0.98, 0.92, 0.8, 1)->setFill();
  NSBezierPath::bezierPathWithRect({10, 80, 70, 2}).fill();
  NSBezierPath::bezierPathWithOvalInRect({30, 30, 30, 30}).fill();
  image->unlockFocus();
  image->setAccessibilityDescription("Cover of Middlemarch");
  return image;
}

} // namespace

Demo makeDemo()
{
  Demo demo;
  demo.window = make<NSWindow>(NSRect{200, 200, 480, 524});
  demo.window->setTitle("Library");
  auto root = make<FlippedRoot>(NSRect{0, 0, 480, 524});
  root->setWantsLayer(true);
  root->layer()->setBackgroundColor(NSColor::windowBackgroundColor()->cgColor());
  demo.window->setContentView(root);

  demo.heading = NSTextField::labelWithString("Library");
  demo.heading->setFont(NSFont::boldSystemFont(17));
  demo.heading->sizeToFit();
  demo.heading->setFrameOrigin({20, 16});
  root->addSubview(demo.heading);

  demo.cover = make<NSImageView>(NSRect{20, 52, 90, 130});
  demo.cover->setImage(coverImage());
  root->addSubview(demo.cover);

  auto searchLabel = NSTextField::labelWithString("Search:");
  searchLabel->setFrameOrigin({126, 55});
  root->addSubview(searchLabel);
  demo.search = make<NSTextField>(NSRect{190, 52, 270, 22});
  demo.search->setPlaceholderString("Title or author");
  demo.search->setAccessibilityLabel("Search");
  root->addSubview(demo.search);

  demo.newWindow = make<NSButton>(NSRect{126, 88, 250, 20});
  demo.newWindow->setButtonType(NSButtonType::switch_);
  demo.newWindow->setTitle("Open books in a new window");
  demo.newWindow->setState(NSControlStateValue::on);
  root->addSubview(demo.newWindow);

  auto progressLabel = NSTextField::labelWithString("Downloading 3 of 5");
  progressLabel->setTextColor(NSColor::systemGray());
  progressLabel->setFrameOrigin({126, 120});
  root->addSubview(progressLabel);
  demo.progress = make<NSProgressIndicator>(NSRect{126, 142, 334, 20});
  demo.progress->setIndeterminate(false);
  demo.progress->setDoubleValue(60);
  root->addSubview(demo.progress);

  demo.scrollView = make<NSScrollView>(NSRect{20, 196, 440, 260});
  demo.scrollView->setHasVerticalScroller(true);
  demo.scrollView->setBorderType(NSBorderType::lineBorder);
  root->addSubview(demo.scrollView);
  demo.table = make<NSTableView>(NSRect{0, 0, demo.scrollView->contentView()->frame().width(), 0});
  demo.table->addTableColumn(std::make_shared<NSTableColumn>("title"));
  auto books = make<Books>();
  demo.books = books;
  demo.table->setDataSource(books);
  demo.table->setDelegate(books);
  demo.table->reloadData();
  demo.table->setFrameSize({demo.table->frame().width(), demo.table->fittingSize().height});
  demo.scrollView->setDocumentView(demo.table);
  demo.table->selectRowIndexes(IndexSet(2), false);

  auto rule = make<NSBox>(NSRect{20, 472, 440, 1});
  rule->setBoxType(NSBoxType::separator);
  root->addSubview(rule);

  demo.cancel = make<NSButton>(NSRect{300, 486, 76, 24});
  demo.cancel->setTitle("Cancel");
  demo.cancel->setKeyEquivalent("\x1b");
  root->addSubview(demo.cancel);
  demo.open = make<NSButton>(NSRect{384, 486, 76, 24});
  demo.open->setTitle("Open");
  demo.open->setKeyEquivalent("\r");
  root->addSubview(demo.open);

  demo.window->makeKeyAndOrderFront({});
  demo.window->makeFirstResponder(demo.search);
  return demo;
}

