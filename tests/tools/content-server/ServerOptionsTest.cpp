/*
 * Feeds command lines to the content server's option parser and checks both the values it reads
 * and the input it turns down. The tests go through one helper, which builds the argument array
 * the parser expects and hands back its result together with the reason for a refusal.
 */
#include "tools/content-server/ServerOptions.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using contentserver::Fault;
using contentserver::ServerOptions;

std::optional<ServerOptions> parsed(std::vector<std::string> arguments, std::string* error = nullptr)
{
    // The program name takes the first place, as in a real argument array, so the options start at
    // index 1.
    arguments.insert(arguments.begin(), "content-server");
    std::vector<char*> argv;
    // The loop goes by reference because argv points into these very strings; copies would leave
    // it dangling, and so would growing the vector afterwards.
    for (std::string& argument : arguments)
        argv.push_back(argument.data());
    std::string reason;
    auto options = ServerOptions::parse(static_cast<int>(argv.size()), argv.data(), "/default", reason);
    if (error)
        *error = reason;
    return options;
}

TEST(ServerOptionsTest, ReadsEveryOption)
{
    auto options = parsed({"--host", "0.0.0.0", "--port", "8080", "--content", "/c", "--push-log", "/p.log",
                           "--port-file", "/port", "--fault", "pindrel/resources/iphone/a.zip=stall", "--fault",
                           "ads/Pindrel.zip=error-500", "--served-size", "ads/Pindrel.zip=1000000", "--write-list"});
    ASSERT_TRUE(options);
    EXPECT_EQ(options->host, "0.0.0.0");
    EXPECT_EQ(options->port, 8080);
    EXPECT_EQ(options->contentFolder, "/c");
    EXPECT_EQ(options->pushLogPath, "/p.log");
    EXPECT_EQ(options->portFile, "/port");
    using Faults = std::vector<std::pair<std::string, Fault>>;
    EXPECT_EQ(options->faults,
              (Faults{{"pindrel/resources/iphone/a.zip", Fault::Stall}, {"ads/Pindrel.zip", Fault::ErrorPage500}}));
    using Sizes = std::vector<std::pair<std::string, std::uint64_t>>;
    EXPECT_EQ(options->servedSizes, (Sizes{{"ads/Pindrel.zip", 1'000'000}}));
    EXPECT_TRUE(options->writeList);

    // With no arguments, the content folder is the fallback that the helper passes to parse.
    auto defaults = parsed({});
    ASSERT_TRUE(defaults);
    EXPECT_EQ(defaults->host, "127.0.0.1");
    EXPECT_EQ(defaults->port, 0);
    EXPECT_EQ(defaults->contentFolder, "/default");
    EXPECT_TRUE(defaults->pushLogPath.empty());
}

TEST(ServerOptionsTest, RefusesWhatItCannotUse)
{
    // Among the refusals are a port one above 65535, a number with a trailing letter, an option
    // lacking its value, a fault with an unknown name or no "=", a negative size and a size with
    // no path before the "=". Each must also give a reason.
    const std::vector<std::vector<std::string>> commandLines = {
        {"--port", "65536"}, {"--port", "80x"},           {"--port"},
        {"--fault", "a.zip=slow"}, {"--fault", "a.zip"},  {"--served-size", "a.zip=-1"},
        {"--served-size", "=5"},   {"--verbose", "yes"},   {"stray"},
    };
    for (const auto& commandLine : commandLines) {
        std::string error;
        EXPECT_FALSE(parsed(commandLine, &error)) << commandLine.front();
        EXPECT_FALSE(error.empty()) << commandLine.front();
    }
}

} // namespace
