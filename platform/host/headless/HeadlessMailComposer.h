#pragma once
// Ready: other code may build on this header; it changes only compatibly from here on.

#include "platform/services/MailComposer.h"

#include <memory>
#include <vector>

namespace host {

// The mail composer of a run without a display: it keeps every message it is handed and answers
// at once with the result set for it (Sent unless told otherwise). The headless session installs a
// fresh one; tests reach it with installed():
//
//   auto mail = host::HeadlessMailComposer::installed();
//   mail->setHasMailHandler(false);            // canSendMail() answers false
//   ... mail->sentMessages().back().subject
//
// Scenarios: "mail-handler present|none", "expect-mail TEXT" (a kept message's subject).
class HeadlessMailComposer : public services::MailComposer {
public:
    bool canSend() const override { return hasMailHandler_; }
    // Kept even when there is no handler (then answered Failed), so a test sees what was tried.
    void send(const services::MailMessage& message, Completion done) override;

    void setHasMailHandler(bool has) { hasMailHandler_ = has; }
    void setNextResult(services::MailComposeResult result) { result_ = result; }
    const std::vector<services::MailMessage>& sentMessages() const { return messages_; }

    // The installed composer when it is this kind, else null.
    static std::shared_ptr<HeadlessMailComposer> installed();

private:
    bool hasMailHandler_ = true;
    services::MailComposeResult result_ = services::MailComposeResult::Sent;
    std::vector<services::MailMessage> messages_;
};

} // namespace host
