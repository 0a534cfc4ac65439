// The mail composer: the mailto: link a message becomes, and the composer screen's round trip.

#include "platform/host/headless/HeadlessMailComposer.h"
#include "platform/services/MailComposeViewController.h"
#include "platform/services/MailComposer.h"
#include "platform/services/MailtoLink.h"
#include "tests/platform/services/ServicesFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using services::MailComposeResult;
using services::MailMessage;
using services::MailtoLink;

TEST(MailtoLinkTest, EncodesEveryValueAndSendsHtmlAsText)
{
    struct Case {
        MailMessage message;
        std::string link;
    };
    // A plus in an address becomes %2B, while the at sign and the comma between recipients stay. A
    // line feed in the body becomes %0D%0A. Empty fields are left out, so a message with only a
    // body starts it with a question mark, and an empty message is just "mailto:". For HTML,
    // "&amp;" is first read as "&" and then encoded as %26. The literal is split before "e"
    // because "e" is a hex digit and would otherwise be read as part of the \x9F escape.
    const std::vector<Case> cases = {
        {{{"a@example.org", "c+d@example.org"}, "Tips & tricks + more", "Line 1\nLine 2 = 3 #4", false},
         "mailto:a@example.org,c%2Bd@example.org?subject=Tips%20%26%20tricks%20%2B%20more"
         "&body=Line%201%0D%0ALine%202%20%3D%203%20%234"},
        {{{}, "", "Try <b>Example</b> &amp; more<br/>http://store.example/app?id=12&mt=8", true},
         "mailto:?body=Try%20Example%20%26%20more%0D%0Ahttp%3A%2F%2Fstore.example%2Fapp%3Fid%3D12%26mt%3D8"},
        {{{"x@example.org"}, "Gr\xC3\xBC\xC3\x9F" "e", "", true}, "mailto:x@example.org?subject=Gr%C3%BC%C3%9Fe"},
        {{}, "mailto:"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(MailtoLink::build(c.message), c.link) << c.message.subject;
}

TEST(MailtoLinkTest, HtmlBecomesTheTextItShows)
{
    // The paragraph boundary gives one newline and the last paragraph adds none. Entities must be
    // decoded after the tags are stripped, or the "<3>" they produce would itself be taken for a
    // tag.
    EXPECT_EQ(MailtoLink::plainTextOfHTML("<p>One</p><p>Two&nbsp;&lt;3&gt;</p>"), "One\nTwo <3>");
    EXPECT_EQ(MailtoLink::plainTextOfHTML("a<br>b<br/>c"), "a\nb\nc");
}

// Stores each answer's result and error at the same index, then closes the composer itself, as an
// application's delegate would.
class Recorder : public services::MailComposeViewControllerDelegate {
public:
    void didFinishWithResult(services::MailComposeViewController& controller, MailComposeResult result,
                             const std::string& error) override
    {
        results.push_back(result);
        errors.push_back(error);
        controller.dismissModalViewControllerAnimated(false);
    }
    std::vector<MailComposeResult> results;
    std::vector<std::string> errors;
};

class MailComposeViewControllerTest : public servicestest::ServicesFixture {
protected:
    // Delegate and message are set before presenting, since the answer may come during the wait
    // below. Callers can therefore read the recorder as soon as this returns.
    std::shared_ptr<services::MailComposeViewController> present()
    {
        auto composer = std::make_shared<services::MailComposeViewController>();
        composer->setMailComposeDelegate(&recorder);
        composer->setToRecipients({"help@example.org"});
        composer->setSubject("Feedback");
        composer->setMessageBody("Hello<br/>there", true);
        root().presentModalViewController(composer, true);
        synthesizer().wait(1);
        // The caller decides how long this reference lives, which the test of a composer that is
        // gone depends on.
        return composer;
    }

    // The composer is given this object's address. As a fixture member it outlives the test body,
    // and TearDown drops the root controller and the session before it is destroyed.
    Recorder recorder;
};

TEST_F(MailComposeViewControllerTest, HandsTheMessageOnOnceAndTellsTheDelegate)
{
    auto mail = host::HeadlessMailComposer::installed();
    ASSERT_TRUE(mail);
    EXPECT_TRUE(services::MailComposeViewController::canSendMail());
    auto composer = present();

    ASSERT_EQ(mail->sentMessages().size(), 1u);
    // The body is handed on as HTML with its flag still set; turning it into text belongs to the
    // building of the mailto: link.
    EXPECT_EQ(mail->sentMessages()[0], (MailMessage{{"help@example.org"}, "Feedback", "Hello<br/>there", true}));
    EXPECT_EQ(recorder.results, std::vector<MailComposeResult>{MailComposeResult::Sent});
    EXPECT_FALSE(root().modalViewController()) << "the delegate's dismissal took it away";
}

TEST_F(MailComposeViewControllerTest, WithoutAMailProgramItCannotSendAndFails)
{
    // Here a composer is still installed but reports no mail program, unlike the next test, which
    // takes the composer away altogether.
    host::HeadlessMailComposer::installed()->setHasMailHandler(false);
    EXPECT_FALSE(services::MailComposeViewController::canSendMail());
    present();
    EXPECT_EQ(recorder.results, std::vector<MailComposeResult>{MailComposeResult::Failed});
    EXPECT_FALSE(recorder.errors[0].empty());
}

TEST_F(MailComposeViewControllerTest, WithNoComposerAtAllItFails)
{
    services::MailComposer::install(nullptr);
    EXPECT_FALSE(services::MailComposer::isAvailable());
    EXPECT_FALSE(services::MailComposeViewController::canSendMail());
    present();
    EXPECT_EQ(recorder.results, std::vector<MailComposeResult>{MailComposeResult::Failed});
}

TEST_F(MailComposeViewControllerTest, AComposerGoneBeforeTheAnswerTellsNobody)
{
    // Keeps the completion instead of calling it, so the test can choose to answer after the
    // screen has gone.
    class LateComposer : public services::MailComposer {
    public:
        bool canSend() const override { return true; }
        void send(const MailMessage&, Completion done) override { pending = std::move(done); }
        Completion pending;
    };
    auto late = std::make_shared<LateComposer>();
    services::MailComposer::install(late);
    {
        auto composer = present();
        ASSERT_TRUE(late->pending);
        // Dismissing drops the presentation, and the end of this block drops the test's own
        // reference, so neither keeps the controller alive.
        root().dismissModalViewControllerAnimated(false);
    }
    synthesizer().wait(1);
    // The answer arrives for a controller that has been let go. The completion has to cope with
    // that, and the recorder must stay empty.
    late->pending(MailComposeResult::Sent, {});
    synthesizer().wait(0);
    EXPECT_TRUE(recorder.results.empty());
}

} // namespace
