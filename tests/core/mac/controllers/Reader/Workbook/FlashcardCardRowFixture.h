#pragma once

// One card row alone in a window, its panel coordinator a recorder of what the row asks
// for, for tests of the row's display, heights, editing and keyboard order.
#include "FlashcardsFixture.h"

#include "core/mac/controllers/Reader/Flashcards/FlashcardCardItemCellView.h"
#include "core/mac/ui/boxes/BasicBox.h"
#include "core/mac/ui/images/BasicImageView.h"
#include "core/mac/ui/text/NSAttributedStringMeasuring.h"
#include "core/mac/ui/text/TextViews.h"
#include "platform/appkit/controls/NSImageView.h"
#include "platform/appkit/controls/NSScrollView.h"
#include "platform/appkit/graphics/NSFont.h"
#include "platform/appkit/text/NSAttributedString.h"
#include "platform/appkit/views/NSLayoutAnchor.h"
#include "platform/appkit/views/NSLayoutConstraint.h"
#include "platform/foundation/Data.h"
#include "platform/foundation/DispatchQueue.h"
#include "platform/foundation/TaskHandle.h"
#include "platform/lexivane/base/JQImage.h"
#include "platform/lexivane/study/JQFlashcardProficiencyRecord.h"

#include <stdexcept>

// What a card row hands its coordinator, kept instead of acted on. A save is answered
// with `saveAnswer`.
struct RecordingPanel : FlashcardPanelCoordinator {
  RecordingPanel() : FlashcardPanelCoordinator(Partners{}) {}

  TaskHandle<bool> editCard(const std::shared_ptr<FlashcardCardViewModel>& card, const JQFlashcardContentRecord& front,
                            const JQFlashcardContentRecord& back) override
  {
    saves.push_back({card, front, back});
    return spawn([](bool answer) -> Task<bool> { co_return answer; }, saveAnswer);
  }
  std::string cardSaveFailure() const override { return saveFailure; }
  void deleteCard(const std::shared_ptr<FlashcardCardViewModel>& card) override { deleted.push_back(card); }
  bool cancelAddingCard() override
  {
    ++cancels;
    return true;
  }
  void presentFigurePicker(const std::shared_ptr<FlashcardCardViewModel>& card,
                           const std::shared_ptr<FlashcardCardItemCellView>&) override
  {
    pickers.push_back(card);
  }

  struct Save {
    std::shared_ptr<FlashcardCardViewModel> card;
    JQFlashcardContentRecord front;
    JQFlashcardContentRecord back;
  };
  std::vector<Save> saves;
  std::vector<std::shared_ptr<FlashcardCardViewModel>> deleted;
  std::vector<std::shared_ptr<FlashcardCardViewModel>> pickers;
  int cancels = 0;
  bool saveAnswer = true;
  std::string saveFailure;
};

// A book whose pictures come `delay` seconds after they are asked for; a path in
// `refused` fails.
struct SlowPictureBook : MockBook {
  SlowPictureBook() : MockBook(true, std::make_shared<JQBookMetadata>(JQBookMetadata::Fields{})) {}
  Task<ImageResult> getImage(const std::string& path) override
  {
    ++asked;
    const bool refuse = std::find(refused.begin(), refused.end(), path) != refused.end();
    co_await Task<>::sleep(delay);
    if (refuse)
      throw std::runtime_error("no such image");
    co_return std::make_shared<JQImage>(false, Data{1, 2, 3}, Data{}, 1, 1);
  }
  double delay = 1.0;
  std::vector<std::string> refused;
  int asked = 0;
};

inline std::shared_ptr<FlashcardCardViewModel> cardModel(JQFlashcardContentRecord front, JQFlashcardContentRecord back,
                                                         std::vector<std::int32_t> marks = {},
                                                         std::shared_ptr<Book> book = nullptr)
{
  JQFlashcardCardRecord record;
  record.uuid = "card-1";
  record.deckUuid = "deck-1";
  record.front = std::move(front);
  record.back = std::move(back);
  for (const auto level : marks)
    record.proficiencies.emplace_back("mark", "deck-1", "card-1", level, Date());
  return std::make_shared<FlashcardCardViewModel>(nullptr, record, std::move(book), "978-1");
}

struct CardRow {
  static constexpr CGFloat width = 320;

  CardRow()
  {
    registerUIKitScenes();
    window = make<NSWindow>(NSRect{0, 0, 400, 700});
    row = FlashcardCardItemCellView::makeWithViews();
    // As in a table row: the width is given, the row's box decides the height.
    row->setTranslatesAutoresizingMaskIntoConstraints(false);
    window->contentView()->addSubview(row);
    NSLayoutConstraint::activate({row->leadingAnchor().constraintEqualTo(window->contentView()->leadingAnchor()),
                                  row->topAnchor().constraintEqualTo(window->contentView()->topAnchor()),
                                  row->widthAnchor().constraintEqualToConstant(width)});
    row->setFrame({0, 0, width, 177});
    window->makeKeyAndOrderFront(nullptr);
  }
  ~CardRow() { ApplicationRun::advance(1.5); }

  void configure(const std::shared_ptr<FlashcardCardViewModel>& card, bool marks = false, bool figures = false,
                 std::optional<std::string> pendingText = std::nullopt,
                 std::optional<std::string> pendingImagePath = std::nullopt)
  {
    row->configure(
        card, panel, marks, figures, pendingText, std::nullopt, pendingImagePath,
        pendingImagePath ? std::optional<std::string>("A limpet") : std::nullopt, book,
        [this] { ++focusCalls; }, [this] { ++tabs; }, [this] { ++backtabs; });
    window->layoutIfNeeded();
  }
  CGFloat box() const { return row->innerViewHeightConstraint()->constant(); }
  // Typing as a person does: the text view tells the row.
  void type(TextViewWithPlaceholder& text, const std::string& characters) const
  {
    window->makeFirstResponder(std::static_pointer_cast<NSView>(text.shared_from_this()));
    text.insertText(characters);
  }
  void clear(TextViewWithPlaceholder& text) const
  {
    window->makeFirstResponder(std::static_pointer_cast<NSView>(text.shared_from_this()));
    text.setSelectedRange({0, text.string().size()});
    text.insertText("");
  }
  static CGFloat lines(const std::string& text, const std::shared_ptr<NSFont>& font, CGFloat forWidth, int count)
  {
    return height(NSAttributedString(text, {{NSAttributedString::Key::font, font}}), forWidth, count);
  }

  std::shared_ptr<NSWindow> window;
  std::shared_ptr<FlashcardCardItemCellView> row;
  std::shared_ptr<RecordingPanel> panel = std::make_shared<RecordingPanel>();
  std::shared_ptr<Book> book;
  int focusCalls = 0;
  int tabs = 0;
  int backtabs = 0;
};

inline JQFlashcardContentRecord text(std::string value) { return {0, std::move(value)}; }
inline JQFlashcardContentRecord figureSide(std::string path, std::string caption = "Fig. 1")
{
  return {1, std::move(path), {{0, "alt"}, {1, std::move(caption)}, {2, "body"}}};
}
