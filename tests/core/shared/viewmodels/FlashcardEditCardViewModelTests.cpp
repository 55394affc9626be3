// The pictures of a card editor's figure sides: loaded from the book when a side takes a
// new figure, through one image handler per side from the factory the editor is given
// (here the reader's), and a picture the book cannot give or that is damaged never costs
// the card its sides.
#include "core/mac/controllers/Reader/FigureViewer/JQImageHandler.h"
#include "core/shared/dependencies/mocks/MockBook.h"
#include "core/shared/viewmodels/FlashcardDeckViewModel.h"
#include "core/shared/viewmodels/FlashcardEditCardViewModel.h"
#include "platform/appkit/graphics/NSImage.h"
#include "platform/foundation/MainScheduler.h"
#include "platform/lexivane/base/JQImage.h"
#include "platform/lexivane/base/LexivaneError.h"
#include "platform/logging/CapturedLogLine.h"
#include "platform/logging/LogCapture.h"
#include "support/PngOf.h"

#include "FakeFlashcards.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

using Content = JQFlashcardContentRecord;

void advancePictures(double seconds) { VirtualScheduler::current().advance(seconds); }
void settlePictures() { VirtualScheduler::current().runUntilIdle(); }

Content textSide(const std::string& value) { return Content(Content::textKind, value); }
Content figureSide(const std::string& path) { return Content(Content::imageKind, path, {{Content::altTextKey, "A pool"}}); }

std::shared_ptr<JQImage> pictureOf(int width, int height)
{
  const auto png = pngOf(width, height);
  return std::make_shared<JQImage>(false, Data(png.begin(), png.end()), Data(), width, height);
}

// A book whose pictures a test writes: a path without one answers none, a failing path
// throws, each after its delay on the virtual clock. Notes every path asked for.
class PictureBook final : public MockBook {
public:
  PictureBook() : MockBook(true, nullptr) {}

  std::map<std::string, std::shared_ptr<JQImage>> pictures;
  std::set<std::string> failing;
  std::map<std::string, double> delays;
  std::vector<std::string> asked;

  using MockBook::getImage;
  Task<ImageResult> getImage(const std::string& path) override
  {
    asked.push_back(path);
    const auto found = pictures.find(path);
    const auto delay = delays.count(path) ? delays.at(path) : 0.0;
    return [](std::shared_ptr<JQImage> picture, bool fails, double delay) -> Task<ImageResult> {
      co_await Task<>::sleep(delay);
      if (fails)
        throw LexivaneError::notFound("no such image");
      co_return picture;
    }(found == pictures.end() ? nullptr : found->second, failing.count(path) > 0, delay);
  }
};

struct EditorPictures : testing::Test {
  EditorPictures()
  {
    book->pictures["images/pool.png"] = pictureOf(30, 20);
    book->pictures["images/crab.png"] = pictureOf(40, 10);
    book->pictures["images/kelp.png"] = pictureOf(12, 50);
  }

  std::shared_ptr<FlashcardEditCardViewModel> editor(Content front, Content back)
  {
    return FlashcardEditCardViewModel::make(
        nullptr, "", std::move(front), std::move(back),
        [this](const Content& f, const Content& b) { sent.push_back(f.value + "/" + b.value); }, nullptr, book, {},
        handlers());
  }

  ImageHandlerFactory handlers()
  {
    return [this] {
      ++handlersMade;
      return std::make_shared<JQImageHandler>();
    };
  }

  static NSSize sizeOf(const std::shared_ptr<NSImage>& image) { return image ? image->size() : NSSize{0, 0}; }

  std::shared_ptr<PictureBook> book = std::make_shared<PictureBook>();
  std::vector<std::string> sent;
  int handlersMade = 0;
};

} // namespace

TEST_F(EditorPictures, EachNewFigureOfASideLoadsThroughThatSidesOwnHandler)
{
  const auto card = editor(figureSide("images/pool.png"), textSide("Where the tide leaves water"));
  EXPECT_TRUE(book->asked.empty()) << "the load starts on a later turn";
  settlePictures();
  EXPECT_EQ(book->asked, std::vector<std::string>{"images/pool.png"}) << "the figure given at creation; no text";
  EXPECT_EQ(sizeOf(card->frontImage.value()), (NSSize{30, 20}));
  EXPECT_EQ(card->backImage.value(), nullptr);
  const auto frontHandler = card->frontImageHandler;
  ASSERT_NE(frontHandler, nullptr);
  EXPECT_EQ(card->backImageHandler, nullptr) << "made on a side's first load only";
  EXPECT_EQ(handlersMade, 1);

  card->frontInput.accept(figureSide("images/pool.png"));
  settlePictures();
  EXPECT_EQ(book->asked.size(), 1u) << "the same figure again loads nothing";
  card->frontInput.accept(textSide("Pool"));
  settlePictures();
  EXPECT_EQ(book->asked.size(), 1u) << "a text side loads nothing";
  EXPECT_EQ(sizeOf(card->frontImage.value()), (NSSize{30, 20}));
  card->frontInput.accept(figureSide("images/pool.png"));
  settlePictures();
  card->frontInput.accept(figureSide("images/crab.png"));
  settlePictures();
  EXPECT_EQ(book->asked, (std::vector<std::string>{"images/pool.png", "images/pool.png", "images/crab.png"}))
      << "a figure after a text side loads again";
  EXPECT_EQ(sizeOf(card->frontImage.value()), (NSSize{40, 10}));
  EXPECT_EQ(card->frontImageHandler, frontHandler) << "one handler for every load of the side";
  EXPECT_EQ(handlersMade, 1);

  card->backInput.accept(figureSide("images/kelp.png"));
  settlePictures();
  EXPECT_EQ(sizeOf(card->backImage.value()), (NSSize{12, 50}));
  EXPECT_EQ(sizeOf(card->frontImage.value()), (NSSize{40, 10})) << "the sides load apart";
  ASSERT_NE(card->backImageHandler, nullptr);
  EXPECT_NE(card->backImageHandler, frontHandler);
  EXPECT_EQ(handlersMade, 2);
}

TEST_F(EditorPictures, AMissingOrDamagedPictureLosesNothing)
{
  book->failing.insert("images/gone.png");
  Data damaged{'n', 'o', 't', ' ', 'a', ' ', 'p', 'n', 'g'};
  book->pictures["images/torn.png"] = std::make_shared<JQImage>(false, damaged, Data(), 0, 0);
  const auto card = editor(figureSide("images/pool.png"), textSide("back"));
  settlePictures();
  const auto shown = card->frontImage.value();
  ASSERT_NE(shown, nullptr);

  LogCapture log;
  for (const char* path : {"images/unknown.png", "images/gone.png"}) {
    card->frontInput.accept(figureSide(path));
    settlePictures();
    EXPECT_EQ(card->frontImage.value(), shown) << path << ": the side keeps its picture";
  }
  EXPECT_TRUE(log.lines().empty()) << "a figure the book does not give is no error of the editor";

  // Bytes that do not decode show the placeholder, never an empty side.
  card->frontInput.accept(figureSide("images/torn.png"));
  settlePictures();
  const auto missing = NSImage::imageNamed("missing_image");
  ASSERT_NE(missing, nullptr);
  EXPECT_EQ(card->frontImage.value(), missing);

  // The side is sent as it stands, whatever its picture did.
  card->isEdited = true;
  card->saveCard();
  EXPECT_EQ(sent, std::vector<std::string>{"images/torn.png/back"});
  EXPECT_EQ(card->frontInput.value(), figureSide("images/torn.png"));
}

TEST_F(EditorPictures, ALoadOvertakenByALaterFigureOfTheSideIsDropped)
{
  book->delays["images/crab.png"] = 2;
  const auto card = editor(textSide("front"), textSide("back"));
  card->frontInput.accept(figureSide("images/crab.png"));
  advancePictures(0.5);
  card->frontInput.accept(figureSide("images/kelp.png"));
  advancePictures(0.5);
  EXPECT_EQ(sizeOf(card->frontImage.value()), (NSSize{12, 50}));
  advancePictures(3);
  EXPECT_EQ(book->asked, (std::vector<std::string>{"images/crab.png", "images/kelp.png"}));
  EXPECT_EQ(sizeOf(card->frontImage.value()), (NSSize{12, 50})) << "the earlier figure arrived late and was dropped";
}

TEST_F(EditorPictures, WithoutABookOrAFactoryOrOnceTheEditorIsGoneNothingLoads)
{
  auto card = editor(figureSide("images/pool.png"), figureSide("images/crab.png"));
  card.reset();
  settlePictures();
  EXPECT_TRUE(book->asked.empty()) << "an editor gone before its load began";
  EXPECT_EQ(handlersMade, 0);

  const auto bookless = FlashcardEditCardViewModel::make(nullptr, "", figureSide("images/pool.png"), textSide("b"), nullptr,
                                                         nullptr, nullptr, {}, handlers());
  const auto handlerless = FlashcardEditCardViewModel::make(nullptr, "", figureSide("images/pool.png"), textSide("b"),
                                                            nullptr, nullptr, book, {});
  settlePictures();
  for (const auto& each : {bookless, handlerless}) {
    EXPECT_EQ(each->frontImage.value(), nullptr);
    EXPECT_EQ(each->frontImageHandler, nullptr);
  }
  EXPECT_TRUE(book->asked.empty()) << "nothing to turn the picture into";
  EXPECT_EQ(handlersMade, 0);

  // A factory that gives no handler loads nothing either, rather than failing.
  const auto empty = FlashcardEditCardViewModel::make(nullptr, "", figureSide("images/pool.png"), textSide("b"), nullptr,
                                                      nullptr, book, {}, [] { return std::shared_ptr<ImageMaking>(); });
  settlePictures();
  EXPECT_EQ(empty->frontImage.value(), nullptr);
}

TEST_F(EditorPictures, TheDecksEditorsLoadTheFiguresOfTheirCards)
{
  const auto service = std::make_shared<FakeFlashcards>();
  JQFlashcardDeckRecord record;
  record.uuid = "deck-1";
  record.title = "Tides";
  auto loaded = record;
  loaded.cards = {{"figured", "deck-1", figureSide("images/pool.png"), textSide("A pool"), {}},
                  {"plain", "deck-1", textSide("Ebb"), textSide("Falling"), {}}};
  service->decks["deck-1"] = loaded;
  const auto deck = FlashcardDeckViewModel::make(service, record, {}, book, handlers());
  deck->reloadDeck();
  settlePictures();
  deck->enterEditMode("figured");
  settlePictures();
  ASSERT_EQ(deck->_editCards.value().size(), 2u);
  const auto figured = deck->cardViewModel(0);
  ASSERT_EQ(figured->uuid, "figured");
  EXPECT_EQ(sizeOf(figured->frontImage.value()), (NSSize{30, 20}));
  EXPECT_EQ(deck->cardViewModel(1)->frontImage.value(), nullptr);
  EXPECT_EQ(book->asked, std::vector<std::string>{"images/pool.png"});

  // A new card's editor given a figure side loads it too.
  const auto blank = deck->makeEditCardViewModels();
  blank->backInput.accept(figureSide("images/kelp.png"));
  settlePictures();
  EXPECT_EQ(sizeOf(blank->backImage.value()), (NSSize{12, 50}));
}
