#pragma once

#include "platform/appkit/graphics/AppKitTypes.h"

#include <memory>
#include <optional>
#include <string>

class BasicButton;
class BasicImageView;
class BasicTextField;
class NSImage;
class NSMutableParagraphStyle;
class NSView;
class NSViewController;
class PopupWindows;

// What the question sheets share: their look, their buttons and how they are shown.
namespace QuestionSheet {

// Margin of the root view around the sheet, so that the sheet's shadow shows.
inline constexpr CGFloat shadowMargin = 10;

// A wrapping label that draws only its text.
std::shared_ptr<BasicTextField> makeLabel();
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
