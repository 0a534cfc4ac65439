#pragma once

#include "platform/base/BackgroundActivity.h"
#include "platform/base/Clock.h"
#include "platform/base/FileManager.h"
#include "platform/base/RunLoop.h"
#include "platform/base/VirtualClock.h"
#include "platform/net/HttpRequest.h"
#include "platform/net/HttpRequestDelegate.h"
#include "tests/platform/net/LoopbackServer.h"
#include "tests/support/AppFixture.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace nettest {

// Remembers every end it is told of, in order.
class RecordingDelegate : public net::HttpRequestDelegate {
public:
    void requestFinished(net::HttpRequest& request) override
    {
        finished.push_back(&request);
        texts.push_back(request.responseString());
    }
    void requestFailed(net::HttpRequest& request) override { failed.push_back(&request); }

    std::size_t ends() const { return finished.size() + failed.size(); }

    std::vector<net::HttpRequest*> finished;
    std::vector<net::HttpRequest*> failed;
    std::vector<std::string> texts;
};

// A loopback server, a folder for downloads and a clean main run loop; the clock is the system
// one unless a test moves a virtual one.
class NetTestFixture : public ::testing::Test {
protected:
    void SetUp() override { base::RunLoop::main().reset(); }

    void TearDown() override
    {
        server.releaseStalls();
        settle();
        EXPECT_EQ(base::BackgroundActivity::busyCount(), 0) << "a transfer outlived its test";
        base::Clock::setCurrent(nullptr);
        base::RunLoop::main().reset();
    }

    // Runs what the transfers report until none is left running.
    static void settle(double seconds = 10) { base::RunLoop::main().settle(seconds); }

    // Runs what the transfers report as it comes until the condition holds; false when it did
    // not within the time-out of real time. Unlike settle, it does not wait for a transfer to
    // fall quiet.
    static bool runUntil(const std::function<bool()>& done, double seconds = 10)
    {
        auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (!done()) {
            if (std::chrono::steady_clock::now() >= deadline)
                return false;
            base::BackgroundActivity::waitForChange(std::chrono::milliseconds(20));
            base::RunLoop::main().runPending();
        }
        return true;
    }

    std::shared_ptr<base::VirtualClock> useVirtualClock()
    {
        auto clock = std::make_shared<base::VirtualClock>(100);
        base::Clock::setCurrent(clock);
        return clock;
    }

    std::shared_ptr<net::HttpRequest> request(const std::string& path)
    {
        auto made = net::HttpRequest::requestWithURL(server.url(path));
        made->setDelegate(&delegate);
        return made;
    }

    std::string downloadPath(const std::string& name) const { return folder.path() + "/" + name; }

    static std::string contentsOf(const std::string& path)
    {
        return base::FileManager::contentsAtPath(path).value_or("<missing>");
    }

    static void writeFile(const std::string& path, const std::string& contents)
    {
        std::FILE* file = std::fopen(path.c_str(), "wb");
        ASSERT_NE(file, nullptr);
        std::fwrite(contents.data(), 1, contents.size(), file);
        std::fclose(file);
    }

    LoopbackServer server;
    testsupport::TemporaryFolder folder;
    RecordingDelegate delegate;
};

} // namespace nettest
