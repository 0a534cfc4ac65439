/*
 * Starts a content server on the test's own folder before each test and destroys it afterwards,
 * and supplies the client and files the tests work with.
 */
#include "ContentServerFixture.h"

#include <filesystem>
#include <fstream>

namespace testsupport {

void ContentServerFixture::SetUp()
{
    server_ = std::make_unique<contentserver::ContentServer>(root());
    ASSERT_TRUE(server_->start()) << "the content server cannot listen on loopback";
}

void ContentServerFixture::TearDown()
{
    server_.reset();
}

httplib::Client ContentServerFixture::client() const
{
    httplib::Client client("127.0.0.1", port());
    client.set_url_encode(false);
    client.set_read_timeout(10, 0);
    return client;
}

void ContentServerFixture::writeFile(const std::string& relativePath, const std::string& bytes) const
{
    std::filesystem::path path = std::filesystem::path(root()) / relativePath;
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

std::string ContentServerFixture::patternOfLength(std::size_t bytes)
{
    std::string pattern(bytes, '\0');
    // i * 7 alone repeats every 256 bytes; i / 251 breaks that up: byte 0 is 0, byte 256 is (1792
    // + 1) % 256 = 1.
    for (std::size_t i = 0; i < bytes; ++i)
        pattern[i] = static_cast<char>((i * 7 + i / 251) % 256);
    return pattern;
}

} // namespace testsupport
