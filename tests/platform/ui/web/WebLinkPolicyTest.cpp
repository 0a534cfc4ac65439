/*
 * Pins which links may leave a page: web and store addresses pass unchanged, mail links are
 * rebuilt from a few fields, and the local, script and other links tried here give none.
 */
#include "platform/ui/web/WebLinkPolicy.h"

#include <gtest/gtest.h>

namespace {

using ui::WebLinkPolicy;

TEST(WebLinkPolicyTest, WebAndStoreLinksOpenAsTheyAreAndNothingLocalOpens)
{
    for (const char* link : {"http://example.com/a?b=c#d", "https://example.com/", "itms-apps://store.example/app?id=1"})
        EXPECT_EQ(WebLinkPolicy::openableLink(link), std::optional<std::string>(link)) << link;
    for (const char* link : {"file:///usr/bin/xterm", "/etc/passwd", "javascript:alert(1)", "ssh://host",
                             "data:text/html,<b>x</b>", "help.desktop", ""})
        EXPECT_EQ(WebLinkPolicy::openableLink(link), std::nullopt) << link;
}

TEST(WebLinkPolicyTest, AMailLinkKeepsOnlyItsRecipientsSubjectAndBody)
{
    // %40 is decoded, the "to" field joins the recipients, "Subject" is lowered, and %0A grows to
    // %0D%0A.
    EXPECT_EQ(WebLinkPolicy::openableLink("mailto:help@example.com,b%40example.com?Subject=Hi%20there"
                                          "&attach=/home/me/.ssh/id_rsa&attachment=file:///etc/shadow"
                                          "&to=c@example.com&body=Line%0Anext"),
              "mailto:help@example.com,b@example.com,c@example.com?subject=Hi%20there&body=Line%0D%0Anext");
    // The scheme is matched in capitals too, and with the only field dropped the question mark
    // goes as well.
    EXPECT_EQ(WebLinkPolicy::openableLink("MAILTO:?attach=/etc/passwd"), "mailto:");
}

} // namespace
