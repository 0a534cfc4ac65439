/*
 * Sends registration requests to the content server over HTTP and compares the answers with the
 * log file that the server leaves in the test's own folder. The tests that look at the log name
 * its path with setPushLogPath before the first request; the last test leaves that call out and
 * expects the folder to stay empty. That a request was refused or merely asked with HEAD is shown
 * by the log file not existing, so those checks come before an accepted GET.
 */
#include "ContentServerFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>

namespace {

using testsupport::ContentServerFixture;

class PushRegistrationTest : public ContentServerFixture {
protected:
    std::string logPath() const { return root() + "/push.log"; }

    // A log that was never created reads as an empty string, because the unopened stream yields no
    // characters.
    std::string logText() const
    {
        std::ifstream file(logPath());
        std::ostringstream text;
        text << file.rdbuf();
        return text.str();
    }

    // The query goes out as given, so callers percent-encode it themselves. No answer at all gives
    // 0, which matches none of the expected statuses.
    int registrationStatus(const std::string& query)
    {
        auto answer = client().Get("/apns/register_push_device.php?" + query);
        return answer ? answer->status : 0;
    }
};

TEST_F(PushRegistrationTest, EachRegistrationAppendsATimedLine)
{
    server().setPushLogPath(logPath());
    // 200 digits is the longest token accepted; the next test sends 201 and expects a refusal.
    std::string longest(200, 'f');
    auto answer = client().Get("/apns/register_push_device.php?appid=600000100&token=0a1B2c");
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->status, 200);
    EXPECT_EQ(answer->body, "OK");
    EXPECT_EQ(registrationStatus("token=" + longest + "&appid=7"), 200);

    // The match must cover the whole log, so a third line or a missing line break fails it. The
    // second query names the token first, yet the line still starts with appid.
    std::regex lines("\\d{4}-\\d\\d-\\d\\dT\\d\\d:\\d\\d:\\d\\dZ appid=600000100 token=0a1B2c\n"
                     "\\d{4}-\\d\\d-\\d\\dT\\d\\d:\\d\\d:\\d\\dZ appid=7 token=" + longest + "\n");
    EXPECT_TRUE(std::regex_match(logText(), lines)) << logText();
}

TEST_F(PushRegistrationTest, BadRegistrationsAreRefusedAndNotLogged)
{
    server().setPushLogPath(logPath());
    // The query with %0A would, if logged as decoded, add a second line that looks like a
    // registration of its own.
    const char* queries[] = {
        "appid=60000a&token=ab",
        "appid=&token=ab",
        "appid=-1&token=ab",
        "appid=1%20&token=ab",
        "token=ab",
        "appid=1",
        "appid=1&token=",
        "appid=1&token=abz",
        "appid=1&token=ab%0A2000-01-01T00:00:00Z%20appid=2%20token=cd",
        "appid=1&token=ab+cd",
    };
    for (const char* query : queries)
        EXPECT_EQ(registrationStatus(query), 400) << query;
    EXPECT_EQ(registrationStatus("appid=1&token=" + std::string(201, 'a')), 400);
    EXPECT_FALSE(std::filesystem::exists(logPath()));
}

TEST_F(PushRegistrationTest, HeadIsAnsweredAsAGetWouldBeAndRegistersNothing)
{
    server().setPushLogPath(logPath());
    auto sound = client().Head("/apns/register_push_device.php?appid=1&token=ab");
    ASSERT_TRUE(sound);
    EXPECT_EQ(sound->status, 200);
    // Two bytes is the length of "OK", the body that a GET would have received.
    EXPECT_EQ(sound->get_header_value("Content-Length"), "2");
    auto refused = client().Head("/apns/register_push_device.php?appid=1&token=abz");
    ASSERT_TRUE(refused);
    EXPECT_EQ(refused->status, 400);
    EXPECT_FALSE(std::filesystem::exists(logPath()));

    EXPECT_EQ(registrationStatus("appid=2&token=cd"), 200);
    const std::string text = logText();
    // The single line belongs to the GET, so neither HEAD before it left one.
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 1) << text;
}

TEST_F(PushRegistrationTest, WithoutALogRegistrationsAreAnsweredAndKeptNowhere)
{
    EXPECT_EQ(registrationStatus("appid=1&token=ab"), 200);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(root()), std::filesystem::directory_iterator()), 0);
}

} // namespace
