/*
 * Checks how a command line becomes host options, without starting a host. A helper turns a list
 * of words into the argc and argv pair that the parser takes, and the tests read the optional
 * result. Accepted lines are compared field by field, while refused ones must give no options and
 * also leave a reason in the error string.
 */
#include "platform/host/HostOptions.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::optional<host::HostOptions> parseLine(std::vector<std::string> words, std::string* error = nullptr)
{
    // The parser gets a full argv, so a program name has to fill slot 0. It goes in before any
    // pointer is taken, because inserting moves the strings.
    words.insert(words.begin(), "pindrel");
    std::vector<char*> argv;
    for (auto& word : words)
        argv.push_back(word.data());
    // The closing null follows the C convention for argv and is not counted: two words give an
    // argc of 3 and four pointers.
    argv.push_back(nullptr);
    // The strings behind argv die when this returns, so the result has to own the text it keeps.
    return host::HostOptions::parse(int(words.size()), argv.data(), error);
}

TEST(HostOptionsTest, ReadsEveryOptionOfAHeadlessRun)
{
    auto options = parseLine({"--headless", "--device", "ipad", "--data-dir", "/tmp/d", "--pictures-dir", "/tmp/p",
                              "--content-server", "http://127.0.0.1:8080/", "--script", "-"});
    ASSERT_TRUE(options);
    EXPECT_TRUE(options->headless);
    EXPECT_EQ(options->device, "ipad");
    EXPECT_EQ(options->dataDir, "/tmp/d");
    EXPECT_EQ(options->picturesDir, "/tmp/p");
    EXPECT_EQ(options->contentServer, "http://127.0.0.1:8080/");
    EXPECT_EQ(options->script, "-");
}

TEST(HostOptionsTest, DesktopRunDefaultsToTheDoubleDensityPhoneAndTheUsersFolders)
{
    auto options = parseLine({});
    ASSERT_TRUE(options);
    EXPECT_FALSE(options->headless);
    EXPECT_EQ(options->device, "iphone-retina");
    // The four are tested together, so a single one that is set fails the check.
    EXPECT_FALSE(options->dataDir || options->picturesDir || options->contentServer || options->script);
    auto phone = parseLine({"--device", "iphone", "--script", "x"});
    EXPECT_FALSE(phone) << "a script needs --headless";
}

TEST(HostOptionsTest, NotifyTakesTheTextAndTheDataFolder)
{
    auto options = parseLine({"--data-dir", "/tmp/d", "--notify", "New & more"});
    ASSERT_TRUE(options);
    EXPECT_EQ(options->notify, "New & more");
    EXPECT_EQ(options->dataDir, "/tmp/d");
    EXPECT_FALSE(options->headless);
}

TEST(HostOptionsTest, RefusesWrongUsageWithAReason)
{
    const std::vector<std::vector<std::string>> wrong = {
        {"--headless"},                                    // no script
        {"--script", "a.scenario"},                        // script without --headless
        {"--headless", "--script"},                        // value missing at the end
        {"--headless", "--device", "--script", "a"},       // option where the value belongs
        {"--device", "pixel"},                             // unknown device
        {"--data-dir", ""},                                // empty value
        {"--headles", "--script", "a"},                    // misspelt option
        {"--headless", "--script", "a", "extra"},          // stray argument
        {"--notify"},                                      // nothing to send
        {"--notify", "hi", "--headless", "--script", "a"}, // sending is no run
        {"--notify", "hi", "--content-server", "http://x"},
    };
    for (const auto& line : wrong) {
        // Fresh for each line, so a reason left by an earlier refusal cannot pass for this one.
        std::string error;
        std::string joined;
        for (const auto& word : line)
            joined += word + " ";
        EXPECT_FALSE(parseLine(line, &error)) << joined;
        EXPECT_FALSE(error.empty()) << joined;
    }
    EXPECT_NE(host::HostOptions::usage("pindrel").find("--script FILE"), std::string::npos);
}

} // namespace
