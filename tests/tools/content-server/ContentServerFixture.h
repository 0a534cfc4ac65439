#pragma once

#include "tests/support/AppFixture.h"
#include "tools/content-server/ContentServer.h"

#include <gtest/gtest.h>
#include <httplib.h>

#include <cstdint>
#include <memory>
#include <string>

namespace testsupport {

// A content folder of the test's own, served on a free loopback port for the whole test.
class ContentServerFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    const std::string& root() const { return folder_.path(); }
    contentserver::ContentServer& server() { return *server_; }
    int port() const { return server_->port(); }
    // A client that sends paths exactly as given ("//", "%2e%2e" and all).
    httplib::Client client() const;

    // Writes bytes at a path relative to the content folder, making its folders.
    void writeFile(const std::string& relativePath, const std::string& bytes) const;
    // bytes bytes of a pattern that differs from byte to byte, so a shifted body shows.
    static std::string patternOfLength(std::size_t bytes);

private:
    TemporaryFolder folder_;
    std::unique_ptr<contentserver::ContentServer> server_;
};

} // namespace testsupport
