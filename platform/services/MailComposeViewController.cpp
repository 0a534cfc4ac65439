/*
 * Shows a plain sheet and passes the composed message to the installed mail composer when the
 * sheet first appears. The setters fill message_, viewDidAppear leads to handOn, and the answer
 * travels through the main run loop to finish, which tells the delegate. Two flags keep this to
 * one sending and one result, so fields must be set before the screen appears.
 */
#include "platform/services/MailComposeViewController.h"

#include "platform/base/RunLoop.h"
#include "platform/services/MailComposer.h"
#include "platform/ui/Screen.h"
#include "platform/ui/View.h"

namespace services {

namespace {
constexpr ui::Color kSheetColor{0.94f, 0.94f, 0.95f, 1};
const std::string kNoComposer = "no mail composer on this system";
} // namespace

MailComposeViewController::MailComposeViewController() : alive_(std::make_shared<bool>(true)) {}

MailComposeViewController::~MailComposeViewController()
{
    *alive_ = false;
}

bool MailComposeViewController::canSendMail()
{
    return MailComposer::canSendMail();
}

void MailComposeViewController::setToRecipients(std::vector<std::string> recipients)
{
    message_.toRecipients = std::move(recipients);
}

void MailComposeViewController::setSubject(std::string subject)
{
    message_.subject = std::move(subject);
}

void MailComposeViewController::setMessageBody(std::string body, bool isHTML)
{
    message_.body = std::move(body);
    message_.bodyIsHTML = isHTML;
}

void MailComposeViewController::loadView()
{
    auto sheet = std::make_shared<ui::View>(ui::Screen::mainScreen().bounds());
    sheet->setBackgroundColor(kSheetColor);
    setView(std::move(sheet));
}

void MailComposeViewController::viewDidAppear(bool)
{
    handOn();
}

// Once only: appearing again (after a screen over it went) sends nothing more.
void MailComposeViewController::handOn()
{
    if (handedOn_)
        return;
    handedOn_ = true;
    auto composer = MailComposer::current();
    // The completion holds the flag weakly and the controller as a bare pointer, so it does not
    // keep the controller alive. The flag is tested on the main thread just before finish; that
    // protects the call only if the controller is destroyed on that thread too.
    std::weak_ptr<bool> alive = alive_;
    auto answer = [this, alive](MailComposeResult result, std::string error) {
        // The delegate hears of it on the main thread and never inside viewDidAppear.
        base::RunLoop::main().post([this, alive, result, error = std::move(error)] {
            auto living = alive.lock();
            if (living && *living)
                finish(result, error);
        });
    };
    if (!composer) {
        answer(MailComposeResult::Failed, kNoComposer);
        return;
    }
    composer->send(message_, answer);
}

void MailComposeViewController::finish(MailComposeResult result, const std::string& error)
{
    if (finished_)
        return;
    // Set before the delegate is called, so hasFinished() is already true inside the callback and
    // a repeated answer is dropped. With no delegate the result is lost: one set later is not
    // told.
    finished_ = true;
    if (delegate_)
        delegate_->didFinishWithResult(*this, result, error);
}

} // namespace services
