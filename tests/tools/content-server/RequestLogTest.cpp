/*
 * Fills a request log past its capacity and checks that it drops the oldest lines and returns the
 * rest in the order they were recorded.
 */
#include "tools/content-server/RequestLog.h"

#include <gtest/gtest.h>

namespace {

using contentserver::RequestLog;

TEST(RequestLogTest, KeepsOnlyTheMostRecentLinesOldestFirst)
{
    RequestLog log;
    const std::size_t recorded = RequestLog::kKeptLines + 5;
    for (std::size_t index = 0; index < recorded; ++index)
        log.record("GET /" + std::to_string(index));
    const auto lines = log.lines();
    ASSERT_EQ(lines.size(), RequestLog::kKeptLines);
    // The five extra lines pushed out 0 to 4.
    EXPECT_EQ(lines.front(), "GET /5");
    EXPECT_EQ(lines.back(), "GET /" + std::to_string(recorded - 1));
}

} // namespace
