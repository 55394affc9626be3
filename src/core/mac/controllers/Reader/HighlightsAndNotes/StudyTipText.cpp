#include "core/mac/controllers/Reader/HighlightsAndNotes/StudyTipText.h"

#include "core/mac/ui/PaletteColors.h"
#include "core/mac/ui/StandardFonts.h"
#include "core/mac/ui/buttons/BasicButton.h"
#include "platform/appkit/graphics/NSImage.h"
#include "platform/appkit/text/NSTextAttachment.h"
#include "platform/foundation/Localization.h"

void setStudyTip(BasicButton& button, const std::string& localizedTip, bool addPicture)
{
  NSMutableAttributedString title(NSAttributedString(
      localizedTip + "\n",
      {{NSAttributedString::Key::font, systemFont13Light()}, {NSAttributedString::Key::foregroundColor, paletteBrightText()}}));
  const NSRange preferences = title.rangeOf(NSLocalizedString("Reader Preferences (Aa)"));
  if (preferences.location != NSNotFound)
    title.addAttribute(NSAttributedString::Key::foregroundColor, paletteBrandPrimary(), preferences);
  if (addPicture) {
    const NSRange plus = title.rangeOf("+");
    if (plus.location != NSNotFound) {
      auto attachment = std::make_shared<NSTextAttachment>(NSImage::imageNamed("add"));
      attachment->setBounds({0, -2, 12, 12});
      title.replaceCharacters(plus, NSAttributedString(attachment));
    }
  }
  button.setAttributedTitle(title);
  button.setToolTip(localizedTip);
}
