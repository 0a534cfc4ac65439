#pragma once
// Ready: other code may build on this header; it changes only compatibly from here on.

#include "platform/services/MailComposeViewControllerDelegate.h"
#include "platform/services/MailMessage.h"
#include "platform/ui/controllers/ViewController.h"

#include <string>
#include <vector>

namespace services {

// The mail composer screen, presented modally:
//
//   auto composer = std::make_shared<services::MailComposeViewController>();
//   composer->setMailComposeDelegate(this);
//   composer->setToRecipients({"support@example.com"});   // each field only when given
//   composer->setSubject("Hello");
//   composer->setMessageBody("Hi<br/>there", true);        // true: the body is HTML
//   presentModalViewController(composer, true);
//   ... delegate: didFinishWithResult(controller, result, error) -> dismissModalViewControllerAnimated(true)
//
// Once it has appeared it hands the message to the installed MailComposer (MailComposer.h); the
// delegate hears the result once, on the main thread, after that. Ask canSendMail() first: with
// nothing to send through, presenting it ends at once with Failed.
class MailComposeViewController : public ui::ViewController {
public:
    MailComposeViewController();
    ~MailComposeViewController() override;

    // Whether a presented composer could hand a message on now.
    static bool canSendMail();

    // Not owned; must outlive the composer's end (or be cleared with null).
    void setMailComposeDelegate(MailComposeViewControllerDelegate* delegate) { delegate_ = delegate; }
    MailComposeViewControllerDelegate* mailComposeDelegate() const { return delegate_; }

    void setToRecipients(std::vector<std::string> recipients);
    void setSubject(std::string subject);
    void setMessageBody(std::string body, bool isHTML);
    const MailMessage& message() const { return message_; }

    // Whether the delegate has been told (false while the message is still with the mail program).
    bool hasFinished() const { return finished_; }

    void loadView() override;
    void viewDidAppear(bool animated) override;

private:
    void handOn();
    void finish(MailComposeResult result, const std::string& error);

    MailComposeViewControllerDelegate* delegate_ = nullptr;
    MailMessage message_;
    bool handedOn_ = false;
    bool finished_ = false;
    // Shared with the completion, so that an answer after the composer has gone is dropped.
    std::shared_ptr<bool> alive_;
};

} // namespace services
