// The main menu's edit items and the text that is first responder.
#include "KitTestSupport.h"

#include "platform/appkit/app/NSApplication.h"
#include "platform/appkit/controls/NSButton.h"
#include "platform/appkit/controls/NSTextField.h"
#include "platform/appkit/controls/NSTextView.h"
#include "platform/appkit/testing/TestEvents.h"
#include "platform/appkit/views/NSEvent.h"
#include "platform/appkit/views/NSMenu.h"
#include "platform/appkit/views/NSMenuItem.h"
#include "platform/appkit/views/NSPasteboard.h"
#include "platform/appkit/views/detail/MenuBar.h"
#include "platform/appkit/views/detail/WindowHost.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QMenu>
#include <QMenuBar>

#include <string>
#include <vector>

namespace {

struct EditMenu {
  std::shared_ptr<NSMenu> bar = std::make_shared<NSMenu>("Main");
  std::shared_ptr<NSMenu> edit = std::make_shared<NSMenu>("Edit");
  std::shared_ptr<NSMenuItem> cut = edit->addItem("Cut", "cut:", "x");
  std::shared_ptr<NSMenuItem> copy = edit->addItem("Copy", "copy:", "c");
  std::shared_ptr<NSMenuItem> paste = edit->addItem("Paste", "paste:", "v");
  std::shared_ptr<NSMenuItem> selectAll = edit->addItem("Select All", "selectAll:", "a");
  EditMenu()
  {
    bar->addItem("Edit", "", "")->setSubmenu(edit);
    NSApp->setMainMenu(bar);
  }
  // Cut, Copy, Paste, Select All as validation leaves them: "+" enabled, "-" not.
  std::string enabled() const
  {
    edit->update();
    std::string marks;
    for (const auto& item : {cut, copy, paste, selectAll})
      marks += item->isEnabled() ? '+' : '-';
    return marks;
  }
};

void putOnPasteboard(const std::optional<std::string>& text)
{
  NSPasteboard::general()->clearContents();
  if (text)
    NSPasteboard::general()->setString(*text, NSPasteboardType::string);
}

struct EditMenuFixture : ::testing::Test {
  void SetUp() override
  {
    window = makeTestWindow();
    window->makeKeyAndOrderFront({});
    field = make<NSTextField>(NSRect{20, 200, 200, 22});
    field->setStringValue("shelf");
    window->contentView()->addSubview(field);
    button = make<NSButton>(NSRect{20, 20, 80, 30});
    window->contentView()->addSubview(button);
  }
  EditMenu menu;
  std::shared_ptr<NSWindow> window;
  std::shared_ptr<NSTextField> field;
  std::shared_ptr<NSButton> button;
};

TEST_F(EditMenuFixture, ItemsFollowTheEditingFieldsSelectionAndThePasteboard)
{
  struct Case {
    const char* what;
    bool editable;
    NSRange selection;
    std::optional<std::string> pasteboard;
    const char* expected; // Cut, Copy, Paste, Select All
  };
  const Case cases[] = {
      {"all selected, text to paste", true, {0, 5}, "x", "++++"},
      {"caret only", true, {2, 0}, "x", "--++"},
      {"nothing to paste", true, {1, 2}, std::nullopt, "++-+"},
      {"selectable only", false, {1, 2}, "x", "-+-+"},
      {"selectable only, caret", false, {0, 0}, "x", "---+"},
  };
  for (const auto& c : cases) {
    field->setEditable(c.editable);
    window->makeFirstResponder(button);
    window->makeFirstResponder(field);
    ASSERT_NE(field->currentEditor(), nullptr) << c.what;
    field->currentEditor()->setSelectedRange(c.selection);
    putOnPasteboard(c.pasteboard);
    EXPECT_EQ(menu.enabled(), c.expected) << c.what;
  }

  window->makeFirstResponder(button);
  EXPECT_EQ(field->currentEditor(), nullptr);
  EXPECT_EQ(menu.enabled(), "----") << "no text in the chain, as before";
}

TEST_F(EditMenuFixture, TheItemsActOnTheEditingField)
{
  window->makeFirstResponder(field);
  auto editor = field->currentEditor();
  editor->setSelectedRange({0, 2});
  putOnPasteboard(std::nullopt);

  ASSERT_TRUE(menu.edit->performAction(menu.copy));
  EXPECT_EQ(NSPasteboard::general()->string(NSPasteboardType::string), "sh");
  ASSERT_TRUE(menu.edit->performAction(menu.cut));
  EXPECT_EQ(field->stringValue(), "elf");
  editor->setSelectedRange({3, 0});
  ASSERT_TRUE(menu.edit->performAction(menu.paste));
  EXPECT_EQ(field->stringValue(), "elfsh");
  ASSERT_TRUE(menu.edit->performAction(menu.selectAll));
  EXPECT_EQ(editor->selectedRange(), NSMakeRange(0, 5));

  // The key equivalents now go through the enabled items, and still edit the field.
  putOnPasteboard("books\nmore");
  TestEvents::pressKey(*window, 9, NSEventModifierFlags::command); // V
  EXPECT_EQ(field->stringValue(), "books") << "a one-line field pastes the first line";

  // What a person sees: the bar's Edit menu, validated as it opens.
  QMenuBar* bar = window->host().menuBar();
  ASSERT_NE(bar, nullptr);
  QMenu* opened = nullptr;
  for (QAction* action : bar->actions())
    if (action->text() == "Edit")
      opened = action->menu();
  ASSERT_NE(opened, nullptr);
  Q_EMIT opened->aboutToShow();
  ASSERT_EQ(opened->actions().size(), 4);
  EXPECT_FALSE(opened->actions()[0]->isEnabled()) << "Cut: nothing selected after the paste";
  EXPECT_TRUE(opened->actions()[3]->isEnabled()) << "Select All";
  opened->actions()[3]->trigger();
  EXPECT_EQ(editor->selectedRange(), NSMakeRange(0, 5));
}

TEST_F(EditMenuFixture, ATextViewAnswersTheSameItems)
{
  auto text = make<NSTextView>(NSRect{20, 60, 200, 100});
  window->contentView()->addSubview(text);
  text->setString("one\ntwo");
  window->makeFirstResponder(text);
  putOnPasteboard("x");
  text->setSelectedRange({4, 3});
  EXPECT_EQ(menu.enabled(), "++++");
  ASSERT_TRUE(menu.edit->performAction(menu.cut));
  EXPECT_EQ(text->string(), "one\n");
  EXPECT_EQ(NSPasteboard::general()->string(NSPasteboardType::string), "two");
  ASSERT_TRUE(menu.edit->performAction(menu.paste));
  ASSERT_TRUE(menu.edit->performAction(menu.paste));
  EXPECT_EQ(text->string(), "one\ntwotwo");

  text->setEditable(false);
  text->setSelectedRange({0, 3});
  EXPECT_EQ(menu.enabled(), "-+-+");
  text->setSelectable(false);
  EXPECT_EQ(menu.enabled(), "----") << "a text that is neither editable nor selectable answers nothing enabled";
}

} // namespace
