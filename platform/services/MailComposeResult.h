#pragma once
// Ready: other code may build on this header; it changes only compatibly from here on.

namespace services {

// How a composed message ended. Sent means the message was handed on (on the desktop: to the
// user's mail program, which does the sending).
enum class MailComposeResult { Cancelled = 0, Saved = 1, Sent = 2, Failed = 3 };

} // namespace services
