// Four downloads at once from the reference content server on loopback into destination files:
// the client's request queue (as the download screen uses it: accurate progress, a progress
// handler, side files moved into place) beside libcurl's multi interface fetching the same four
// files in the same run. The two take turns within each round, so a change of the machine's
// load reaches both. Figures, never a pass/fail: one Google Benchmark row, downloads/four_at_once,
// whose counters are the medians of the rounds.
//   build/<release>/bench/download_bench [--rounds 7] [--megabytes 20] [--benchmark_out=...]
#include "bench/support/BenchFigures.h"
#include "bench/support/TemporaryFolder.h"
#include "platform/base/FileManager.h"
#include "platform/base/RunLoop.h"
#include "platform/net/HttpRequest.h"
#include "platform/net/RequestQueue.h"
#include "tools/content-server/ContentServer.h"

#include <benchmark/benchmark.h>
#include <curl/curl.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr int kFiles = 4;

// What the command line can change; parse lifts both to at least 1, so there is at least one
// measured round and no empty package.
struct Options {
    int rounds = 7;
    std::size_t megabytes = 20;
};

// Looks at flags that have a value after them, so a flag standing last is ignored. Other arguments
// are passed over without complaint, which leaves the --benchmark_ ones for benchmark::Initialize.
// Text that is no number reads as 0 from atoi and becomes 1.
Options parse(int argc, char** argv)
{
    Options options;
    for (int i = 1; i + 1 < argc; ++i) {
        if (std::strcmp(argv[i], "--rounds") == 0)
            options.rounds = std::max(1, std::atoi(argv[++i]));
        else if (std::strcmp(argv[i], "--megabytes") == 0)
            options.megabytes = std::size_t(std::max(1, std::atoi(argv[++i])));
    }
    return options;
}

// Bytes that do not compress, so that no layer gains by squeezing them.
bool writeNoise(const std::string& path, std::size_t bytes, std::uint64_t seed)
{
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file)
        return false;
    std::vector<std::uint64_t> block(1 << 16);
    // The xorshift steps below would stay at zero for ever if they started there; the added 1
    // gives seed 0, used for the first package, a state of 1.
    std::uint64_t state = seed * 0x9E3779B97F4A7C15ull + 1;
    for (std::size_t written = 0; written < bytes;) {
        for (auto& word : block) {
            state ^= state << 13;
            state ^= state >> 7;
            state ^= state << 17;
            word = state;
        }
        // Trims the last block to what is left. A block is 65536 words of 8 bytes, 512 KB, so 20
        // MB is 40 whole blocks.
        std::size_t length = std::min(bytes - written, block.size() * sizeof(std::uint64_t));
        std::fwrite(block.data(), 1, length, file);
        written += length;
    }
    return std::fclose(file) == 0;
}

struct Job {
    std::string url;
    std::string destination;
};

// Compares sizes, not contents, and removes the files as it goes, so that a file left from one
// round cannot pass for the next round's download. It stops at the first wrong size and leaves
// that file and the later ones in place.
bool allArrived(const std::vector<Job>& jobs, std::size_t bytes)
{
    for (const auto& job : jobs) {
        if (base::FileManager::fileSize(job.destination) != bytes)
            return false;
        base::FileManager::removeItem(job.destination);
    }
    return true;
}

// Seconds for the four through the client's queue; negative when one failed.
double downloadWithRequestQueue(const std::vector<Job>& jobs)
{
    // The handlers below refer to this function's locals, which stay alive because the function
    // does not return before the finish handler has set done.
    net::RequestQueue queue;
    queue.setShowAccurateProgress(true);
    bool done = false;
    int failures = 0;
    long progressReports = 0;
    queue.setRequestDidFail([&](net::HttpRequest&) { ++failures; });
    queue.setQueueDidFinish([&] { done = true; });
    for (const auto& job : jobs) {
        auto request = net::HttpRequest::requestWithURL(job.url);
        request->setDownloadDestinationPath(job.destination);
        request->setDownloadProgressHandler([&](float) { ++progressReports; });
        request->setTimeOutSeconds(60);
        queue.addOperation(std::move(request));
    }
    // The requests are built and queued before the clock starts; go and the whole wait for the
    // finish handler are inside the measured time.
    auto start = std::chrono::steady_clock::now();
    queue.go();
    while (!done)
        base::RunLoop::main().settle(1);
    double seconds = benchsupport::millisecondsSince(start) / 1000;
    // A run without a single progress report counts as failed too, since it would have skipped
    // work that this figure is meant to include.
    return failures == 0 && progressReports > 0 ? seconds : -1;
}

// libcurl expects the number of bytes taken and ends the transfer with a write error if it differs
// from what it handed over. fwrite counts items, hence the multiplication by size.
std::size_t writeToFile(char* data, std::size_t size, std::size_t count, void* file)
{
    return std::fwrite(data, size, count, static_cast<std::FILE*>(file)) * size;
}

// Seconds for the four through libcurl's multi interface, one connection each, as
// `curl --parallel` fetches them.
double downloadWithCurl(const std::vector<Job>& jobs)
{
    CURLM* multi = curl_multi_init();
    std::vector<CURL*> handles;
    std::vector<std::FILE*> files;
    for (const auto& job : jobs) {
        std::FILE* file = std::fopen(job.destination.c_str(), "wb");
        CURL* easy = curl_easy_init();
        curl_easy_setopt(easy, CURLOPT_URL, job.url.c_str());
        curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, writeToFile);
        curl_easy_setopt(easy, CURLOPT_WRITEDATA, file);
        // The receive buffer the curl command line tool uses.
        curl_easy_setopt(easy, CURLOPT_BUFFERSIZE, 100L * 1024);
        // Adding a handle sends nothing yet; the transfers move in curl_multi_perform, after the
        // clock has started.
        curl_multi_add_handle(multi, easy);
        handles.push_back(easy);
        files.push_back(file);
    }
    auto start = std::chrono::steady_clock::now();
    int running = 0;
    do {
        curl_multi_perform(multi, &running);
        // Waits up to a second for socket activity instead of spinning, and is skipped once
        // nothing is running, so the end of the last transfer adds no wait.
        if (running > 0)
            curl_multi_poll(multi, nullptr, 0, 1000, nullptr);
    } while (running > 0);
    // Closed before the time is read, so that writing out what stdio still buffers is part of the
    // figure.
    for (std::FILE* file : files)
        std::fclose(file);
    double seconds = benchsupport::millisecondsSince(start) / 1000;
    bool allGood = true;
    int pending = 0;
    // A running count of zero says that the transfers ended, not that they succeeded; the result
    // of each is in its message. The messages are read before the handles they point to are
    // removed and freed.
    while (CURLMsg* message = curl_multi_info_read(multi, &pending)) {
        if (message->msg == CURLMSG_DONE && message->data.result != CURLE_OK)
            allGood = false;
    }
    for (CURL* easy : handles) {
        curl_multi_remove_handle(multi, easy);
        curl_easy_cleanup(easy);
    }
    curl_multi_cleanup(multi);
    return allGood ? seconds : -1;
}

} // namespace

int main(int argc, char** argv)
{
    Options options = parse(argc, argv);
    base::RunLoop::main();
    benchsupport::TemporaryFolder folder("download-bench");
    // The folders below content repeat the path in the download addresses, because the server is
    // given content as its root.
    std::string packages = folder.join("content/pindrel/resources/iphone");
    std::string downloads = folder.join("downloads");
    base::FileManager::createDirectory(packages, true);
    base::FileManager::createDirectory(downloads, true);
    std::size_t bytes = options.megabytes << 20;
    for (int i = 0; i < kFiles; ++i) {
        if (!writeNoise(packages + "/bench" + std::to_string(i) + ".zip", bytes, std::uint64_t(i))) {
            std::fprintf(stderr, "cannot write the packages under %s\n", packages.c_str());
            return 1;
        }
    }
    contentserver::ContentServer server(folder.join("content"));
    if (!server.start()) {
        std::fprintf(stderr, "the content server cannot bind\n");
        return 1;
    }
    curl_global_init(CURL_GLOBAL_DEFAULT);

    // Both clients fetch the same addresses but write to separate names, so neither finds the
    // other's files.
    std::vector<Job> ours, curls;
    for (int i = 0; i < kFiles; ++i) {
        std::string url = server.baseURL() + "/pindrel/resources/iphone/bench" + std::to_string(i) + ".zip";
        ours.push_back({url, downloads + "/ours" + std::to_string(i) + ".zip"});
        curls.push_back({url, downloads + "/curl" + std::to_string(i) + ".zip"});
    }
    // In units of 2^20 bytes: four files of 20 MB make 80, so a turn of 0.5 seconds gives 160
    // MB/s.
    double megabytesPerRound = double(kFiles * bytes) / (1 << 20);
    std::printf("%d files of %zu MB at once from %s, %d rounds\n", kFiles, options.megabytes, server.baseURL().c_str(),
                options.rounds);

    // A round of each first, not counted: connections, the page cache, the thread start.
    downloadWithRequestQueue(ours);
    // Called for its removal of the files; the answer is not used in this uncounted round.
    allArrived(ours, bytes);
    downloadWithCurl(curls);
    allArrived(curls, bytes);

    int status = 0;
    // The body runs later, inside RunSpecifiedBenchmarks, and uses main's variables by reference;
    // they are still in scope there.
    benchmark::RegisterBenchmark("downloads/four_at_once", [&](benchmark::State& state) {
        std::vector<double> oursRates, curlRates;
        // Iterations(1) makes this loop run once; the repetition comes from the rounds inside it.
        for (auto _ : state) {
            for (int round = 0; round < options.rounds; ++round) {
                for (int turn = 0; turn < 2; ++turn) {
                    // Swaps who goes first: in round 0 the queue runs and then libcurl, in round 1
                    // libcurl and then the queue.
                    bool oursNow = (round + turn) % 2 == 0;
                    double seconds = oursNow ? downloadWithRequestQueue(ours) : downloadWithCurl(curls);
                    // The sign is tested first, so a failed turn is reported without looking at
                    // its files, and the division below gets a time above zero.
                    if (seconds <= 0 || !allArrived(oursNow ? ours : curls, bytes)) {
                        std::fprintf(stderr, "%s: a download failed in round %d\n",
                                     oursNow ? "RequestQueue" : "libcurl", round);
                        status = 1;
                        state.SkipWithError("a download failed");
                        return;
                    }
                    (oursNow ? oursRates : curlRates).push_back(megabytesPerRound / seconds);
                }
            }
        }
        double oursMedian = benchsupport::percentile(oursRates, 0.5);
        double curlMedian = benchsupport::percentile(curlRates, 0.5);
        auto row = [](const char* name, const std::vector<double>& rates) {
            // Fractions 0.5, 0 and 1 pick the median, the smallest and the largest rate.
            std::printf("%-14s median %7.0f MB/s   min %7.0f   max %7.0f\n", name, benchsupport::percentile(rates, 0.5),
                        benchsupport::percentile(rates, 0), benchsupport::percentile(rates, 1));
        };
        row("RequestQueue", oursRates);
        row("libcurl multi", curlRates);
        std::printf("ratio          %.2f (RequestQueue / libcurl)\n", oursMedian / curlMedian);
        state.counters["ours_MBps"] = oursMedian;
        state.counters["curl_MBps"] = curlMedian;
        state.counters["ours_per_curl"] = oursMedian / curlMedian;
        state.counters["rounds"] = options.rounds;
    })->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();
    // Comes after parse, which has already taken --rounds and --megabytes from the same arguments.
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    curl_global_cleanup();
    // SkipWithError marks the row but does not set the exit code, so the failure is carried out of
    // the benchmark body in status.
    return status;
}
