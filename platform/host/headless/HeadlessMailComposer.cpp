/*
 * Keeps each message first, then calls the completion before send returns, with Failed when there
 * is no handler and the preset result otherwise.
 */
#include "platform/host/headless/HeadlessMailComposer.h"

namespace host {

void HeadlessMailComposer::send(const services::MailMessage& message, Completion done)
{
    messages_.push_back(message);
    if (!hasMailHandler_) {
        done(services::MailComposeResult::Failed, "no mail program takes mailto: links");
        return;
    }
    // The preset result stays in force for later messages.
    done(result_, result_ == services::MailComposeResult::Failed ? "the mail program failed" : "");
}

std::shared_ptr<HeadlessMailComposer> HeadlessMailComposer::installed()
{
    return std::dynamic_pointer_cast<HeadlessMailComposer>(services::MailComposer::current());
}

} // namespace host
