#pragma once

#include "platform/appkit/controls/NSText.h"
#include "platform/appkit/text/NSAttributedString.h"

#include <memory>
#include <string>

class NSLayoutManager;
class NSTextContainer;
class NSTextStorage;

// The text view's delegate: NSTextDelegate's calls, with the text view as the NSText
// and as the notifications' object. textView(_:doCommandBy:) is offered
// "insertNewline:", "insertLineBreak:", "insertTab:", "insertBacktab:",
// "cancelOperation:" and the moves before the text view acts.
class NSTextViewDelegate : public NSTextDelegate {};

// Multi-line text, editable unless told otherwise.
//
// The text lives in NSText (bytes of UTF-8); textStorage mirrors it with the view's
// font and colour and is laid out in textContainer, textContainerInset from the edges.
// Changes the user makes ask and tell the delegate (and post NSText's notifications on
// the default centre); changes by code tell nobody.
//
// Editing ends when the view resigns first responder: textShouldEndEditing (false
// keeps it first responder), then textDidEndEditing. Commands the delegate leaves:
// insertNewline: and insertLineBreak: insert a line feed, insertTab: a tab character,
// insertBacktab: selects the previous key view, cancelOperation: goes up the
// responder chain (through the virtual cancelOperation, which a subclass may take).
//
// While editable and first responder a native text editor shows the text and the
// caret; otherwise the view paints its text itself.
class NSTextView : public NSText {
public:
  explicit NSTextView(NSRect frame = {});
  NSTextView(NSRect frame, std::shared_ptr<NSTextContainer> container);
  explicit NSTextView(const NSCoder& coder);
  ~NSTextView() override;

  NSAttributedString attributedString() const;
  NSTextStorage* textStorage() const { return storage_.get(); }
  NSLayoutManager* layoutManager() const { return layoutManager_.get(); }
  NSTextContainer* textContainer() const { return container_.get(); }
  // Room between the view's edges and the container, on each side.
  NSSize textContainerInset() const { return inset_; }
  void setTextContainerInset(NSSize inset);

  bool isRichText() const { return richText_; }
  void setRichText(bool rich) { richText_ = rich; }
  bool drawsBackground() const { return drawsBackground_; }
  void setDrawsBackground(bool draws);
  // The control background colour unless set.
  std::shared_ptr<NSColor> backgroundColor() const;
  void setBackgroundColor(std::shared_ptr<NSColor> color);
  void setFont(std::shared_ptr<NSFont> font) override;
  void setTextColor(std::shared_ptr<NSColor> color) override;
  void setAlignment(NSTextAlignment alignment) override;

  // A vertically resizable view (the default) takes the height of its text after every
  // change, between minSize and maxSize; minSize starts as the first frame's size.
  bool isVerticallyResizable() const { return verticallyResizable_; }
  void setVerticallyResizable(bool resizable);
  NSSize minSize() const { return minSize_; }
  void setMinSize(NSSize size) { minSize_ = size; }
  NSSize maxSize() const { return maxSize_; }
  void setMaxSize(NSSize size) { maxSize_ = size; }
  // The height of the laid-out text and the insets, within minSize and maxSize.
  void sizeToFit();

  // Replaces `replacementRange` (the selection when its location is NSNotFound) as
  // typing would: through the delegate, and only while editable.
  void insertText(const std::string& text, NSRange replacementRange);
  void insertText(const std::string& text) override;

  void insertNewline(const std::any& sender) override;
  void insertTab(const std::any& sender) override;
  void insertBacktab(const std::any& sender) override;
  void moveToBeginningOfLine(const std::any& sender) override;
  void moveToEndOfLine(const std::any& sender) override;

  bool isFlipped() const override { return true; }
  void setFrame(NSRect frame) override;
  bool acceptsFirstResponder() const override { return isSelectable(); }
  bool becomeFirstResponder() override;
  bool resignFirstResponder() override;
  void mouseDown(const NSEvent& event) override;
  void draw(NSRect dirtyRect) override;
  void viewDidMoveToWindow() override;

  NSAccessibilityRole accessibilityRole() const override;
  std::any accessibilityValue() const override;

protected:
  bool performTextCommand(const std::string& selector) override;
  void textDidChangeVisibly() override;

private:
  class LiveEditor;

  // The container's rectangle in the view.
  NSRect containerRect() const;
  // The line that holds the insertion point, across the container, in the view.
  NSRect insertionLineRect() const;
  void rebuildStorage();
  void trackWidth();
  // A vertical move by one line of the text, keeping the column.
  void moveLine(bool down);
  void startLiveEditor();
  void stopLiveEditor();

  std::unique_ptr<NSTextStorage> storage_;
  std::shared_ptr<NSLayoutManager> layoutManager_;
  std::shared_ptr<NSTextContainer> container_;
  std::unique_ptr<LiveEditor> live_;
  NSSize inset_;
  NSSize minSize_;
  NSSize maxSize_{1e7, 1e7};
  std::shared_ptr<NSColor> backgroundColor_;
  bool richText_ = true;
  bool drawsBackground_ = true;
  bool verticallyResizable_ = true;
  bool sizing_ = false;
};
