#pragma once

#include "platform/appkit/graphics/AppKitTypes.h"

#include <memory>
#include <optional>
#include <string>

class BasicButton;
class BasicImageView;
class BasicTextField;
class BasicView;
class NSImage;
class NSMutableParagraphStyle;
class NSView;
class NSViewController;
class PopupWindows;

// What the question sheets share: their look, their buttons and how they are shown.
namespace QuestionSheet {

// Margin of the root view around the sheet, so that the sheet's shadow shows.
inline constexpr CGFloat shadowMargin = 10;

// A label that draws only its text, wrapping it unless told not to.
std::shared_ptr<BasicTextField> makeLabel(bool wraps = true);

// The views every sheet is made of, besides its buttons.
struct Views {
  std::shared_ptr<NSView> root;
  std::shared_ptr<BasicView> sheet;
  std::shared_ptr<BasicImageView> image; // null for a sheet made without one
  std::shared_ptr<BasicTextField> header;
  std::shared_ptr<BasicTextField> question;
};
// A root view holding a sheet of `size`, shadowMargin in from its edges, and on the
// sheet the image (when asked for), then the title and question labels.
Views makeViews(NSSize size, bool withImage);
// A button added to the sheet, to be placed by constraints.
std::shared_ptr<BasicButton> addButton(NSView& sheet);
// Makes the window showing `root` key and `button` its first responder; nothing
// while `root` is in no window.
void focusButton(NSView& root, const std::shared_ptr<BasicButton>& button);
// The look given when the view loads: the sheet white with rounded corners, a soft
// shadow under the whole sheet and a smaller one under each given button.
void styleLoadedSheet(NSView& root, NSView& sheet, BasicButton* okButton, BasicButton* cancelButton);
// Title and question, centred, each in its font; neither label takes keyboard focus.
void setTexts(BasicTextField& headerLabel, BasicTextField& questionLabel,
              const std::shared_ptr<NSMutableParagraphStyle>& centered, const std::string& title,
              const std::string& question);
// The confirming answer: white on the brand colour.
void setupOkButton(BasicButton& button, const std::string& title, const std::string& tooltip);
// Any other answer: dark on white. No tooltip removes it.
void setupCancelButton(BasicButton& button, const std::string& title, const std::optional<std::string>& tooltip);
// The width of a button's title as drawn.
CGFloat titleWidth(const BasicButton& button);
CGFloat titleHeight(const BasicButton& button);
// Sizes the root view and the sheet inside it for a sheet `width` wide, placing from
// the top the image (when there is one), the title and the question at their wrapped
// heights, and leaving `buttonsHeight` at the bottom for the buttons, which are laid
// out by constraints to the sheet's bottom edge (20 points up).
void fitSheet(NSView& root, NSView& sheet, BasicImageView* image, BasicTextField& headerLabel,
              BasicTextField& questionLabel, CGFloat width, CGFloat buttonsHeight);
// Space between the lowest button and the sheet's bottom edge.
inline constexpr CGFloat bottomMargin = 20;

// The image the sheet shows when the caller gives none.
std::shared_ptr<NSImage> defaultImage();

// Shows the loaded, filled sheet centred over the main window (else the first
// window; with none at the screen point (100, 100)) in an application-modal popup
// titled `title`, and returns once that popup's session has ended. The presenter is
// handed back still open, for the caller to read its answer and then close it.
std::shared_ptr<PopupWindows> present(const std::shared_ptr<NSViewController>& controller, const std::string& title);

} // namespace QuestionSheet
