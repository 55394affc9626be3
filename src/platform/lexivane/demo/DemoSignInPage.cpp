#include "platform/lexivane/demo/DemoSignInPage.h"

#include "platform/foundation/MainScheduler.h"
#include "platform/foundation/TestHooks.h"
#include "platform/foundation/URL.h"
#include "platform/lexivane/base/LexivaneError.h"
#include "platform/lexivane/base/LexivaneLog.h"
#include "platform/lexivane/demo/DemoService.h"
#include "platform/lexivane/demo/DemoTokenStore.h"
#include "platform/logging/OSLog.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QScrollBar>
#include <QVBoxLayout>
#include <QWidget>

#include <deque>
#include <optional>
#include <utility>

namespace {

// An account id, or none for "Cancel".
std::deque<std::optional<std::string>>& script()
{
  static auto& answers = TestHooks::clearedBeforeEachTest(*new std::deque<std::optional<std::string>>);
  return answers;
}

QString accountTitle(const DemoAccount& account)
{
  const auto name = QString::fromStdString(account.firstName + " " + account.lastName).trimmed();
  const auto email = QString::fromStdString(account.email);
  return name.isEmpty() ? email : name + " <" + email + ">";
}

} // namespace

struct DemoSignInPage::Window : QWidget {
  Window(DemoSignInPage& page, const DemoService& service) : page(page)
  {
    setWindowTitle("Sign In");
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel("Choose a demo account:"));
    accounts = new QListWidget;
    for (const auto& account : service.accounts()) {
      auto* item = new QListWidgetItem(accountTitle(account), accounts);
      item->setData(Qt::UserRole, QString::fromStdString(account.id));
    }
    accounts->setCurrentRow(0);
    // The list is as wide as its longest account, so no name is cut and no sideways
    // scroll bar shows.
    accounts->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    accounts->setMinimumWidth(accounts->sizeHintForColumn(0) + 2 * accounts->frameWidth() +
                              accounts->verticalScrollBar()->sizeHint().width());
    layout->addWidget(accounts);
    auto* buttons = new QHBoxLayout;
    auto* cancel = new QPushButton("Cancel");
    auto* signIn = new QPushButton("Sign In");
    signIn->setDefault(true);
    buttons->addStretch();
    buttons->addWidget(cancel);
    buttons->addWidget(signIn);
    layout->addLayout(buttons);
    QObject::connect(cancel, &QPushButton::clicked, this, [this] { answerCancel(); });
    QObject::connect(signIn, &QPushButton::clicked, this, [this] { answerChosen(); });
    QObject::connect(accounts, &QListWidget::itemActivated, this, [this] { answerChosen(); });
  }

  void answerChosen()
  {
    if (auto* item = accounts->currentItem()) {
      answered = true;
      hide();
      page.choose(item->data(Qt::UserRole).toString().toStdString());
    }
  }

  void answerCancel()
  {
    answered = true;
    hide();
    page.cancel();
  }

  void closeEvent(QCloseEvent* event) override
  {
    if (!answered)
      answerCancel();
    QWidget::closeEvent(event);
  }

  DemoSignInPage& page;
  QListWidget* accounts = nullptr;
  bool answered = false;
};

void DemoSignInPage::serve(std::shared_ptr<const DemoService> service, std::weak_ptr<DemoTokenStore> tokens)
{
  registerPage(scheme, [service, tokens](const Request& request, Completion completion) {
    return std::make_unique<DemoSignInPage>(request, std::move(completion), service, tokens);
  });
}

void DemoSignInPage::queueAccount(std::string accountId)
{
  script().push_back(std::move(accountId));
}

void DemoSignInPage::queueCancel()
{
  script().push_back(std::nullopt);
}

DemoSignInPage::DemoSignInPage(Request request, Completion completion, std::shared_ptr<const DemoService> service,
                               std::weak_ptr<DemoTokenStore> tokens)
    : request_(std::move(request)), completion_(std::move(completion)), service_(std::move(service)),
      tokens_(std::move(tokens))
{
  // A page the switch fails answers on a later turn, as a page that failed to load.
  if (DemoService::takeSignInFailure()) {
    scriptedAnswer_ = MainScheduler::main().post([this] { fail("The sign-in page could not be loaded."); });
    return;
  }
  if (runContext() != RunContext::test) {
    showWindow();
    return;
  }
  if (script().empty())
    return;
  auto answer = std::move(script().front());
  script().pop_front();
  // The answer comes from "the user", later than the page opened.
  scriptedAnswer_ = MainScheduler::main().post([this, answer = std::move(answer)] {
    if (answer)
      choose(*answer);
    else
      cancel();
  });
}

DemoSignInPage::~DemoSignInPage()
{
  scriptedAnswer_.cancel();
}

void DemoSignInPage::showWindow()
{
  window_ = std::make_unique<Window>(*this, *service_);
  window_->show();
  window_->raise();
  window_->activateWindow();
}

void DemoSignInPage::choose(const std::string& accountId)
{
  const auto tokens = tokens_.lock();
  if (!tokens)
    return fail("The demo service is no longer available.");
  try {
    const auto callback =
        URL::parse(request_.callbackURLScheme + "://libravo?access_token=" + tokens->issueSignInToken(accountId));
    if (!callback)
      return fail("The application's sign-in address is not valid.");
    completion_(callback, std::nullopt);
  } catch (const LexivaneError& error) {
    fail(error.message());
  }
}

void DemoSignInPage::cancel()
{
  completion_(std::nullopt, ASWebAuthenticationSessionError(ASWebAuthenticationSessionError::Code::canceledLogin));
}

void DemoSignInPage::fail(const std::string& message)
{
  os_log(OSLogType::error, lexivaneLog(), "Demo sign-in page: %s", message);
  completion_(std::nullopt,
              ASWebAuthenticationSessionError(ASWebAuthenticationSessionError::Code::presentationContextInvalid, message));
}
