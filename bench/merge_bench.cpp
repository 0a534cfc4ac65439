// The package list merge the download screen does when the content server's list arrives: the
// list body of 2,000 entries parsed, the saved packages read from the real catalogue database
// (1,000 of the listed ones saved as installed, as after a long use), and each listed entry marked
// installed or available. A budget, without an anchor: at most 20 ms.
//   build/release/bench/merge_bench
#include "bench/support/TemporaryFolder.h"
#include "core/DBManager.h"
#include "packages/Package.h"
#include "packages/PackageListMerge.h"
#include "packages/PackageService.h"
#include "platform/base/StandardPaths.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

namespace {

constexpr int kListed = 2000;
constexpr int kSaved = 1000;

std::string packageName(int index)
{
    char name[40];
    std::snprintf(name, sizeof name, "package_%04d_backgrounds.zip", index);
    return name;
}

// As the server builds it from its folder: name, size text, description, type code.
std::string listBody()
{
    std::string body = "[";
    for (int i = 0; i < kListed; ++i) {
        if (i > 0)
            body += ",\n";
        body += "{\"filename\": \"" + packageName(i) + "\", \"size\": \"" + std::to_string(4000 + i * 7) +
            " KB\", \"description\": \"Fifty backgrounds of the series number " + std::to_string(i) +
            ", photographed at dawn\", \"type\": " + std::to_string(1 + i % 3) + "}";
    }
    return body + "]";
}

// Every other listed package, saved in the order a user would have installed them.
void saveInstalledPackages()
{
    for (int i = 0; i < kSaved; ++i) {
        Package package;
        package.setFilename(packageName(i * 2));
        package.setFilesize("4000 KB");
        package.setDescription("Fifty backgrounds");
        package.setStatus(Package::kInstalled);
        package.setType(Package::kBackgrounds);
        PackageService::sharedPackageService().savePackage(package);
    }
}

void Merge(benchmark::State& state)
{
    benchsupport::TemporaryFolder data("pindrel-merge-bench");
    base::StandardPaths::setDocumentsDirectory(data.path());
    if (data.path().empty() || !DBManager::getInstance().openDB()) {
        state.SkipWithError("the catalogue database could not be opened");
        return;
    }
    saveInstalledPackages();
    const std::string body = listBody();
    std::size_t installed = 0;
    for (auto _ : state) {
        auto fresh = PackageListMerge::freshList(body, PackageService::sharedPackageService().allSavedPackages());
        installed = 0;
        for (const auto& package : fresh)
            installed += package->status() == Package::kInstalled;
        if (fresh.size() != std::size_t(kListed) || installed != std::size_t(kSaved)) {
            state.SkipWithError("the merge did not give every listed package with its status");
            break;
        }
    }
    state.counters["listed"] = kListed;
    state.counters["installed"] = double(installed);
    state.counters["body_KB"] = double(body.size()) / 1024;
}

BENCHMARK(Merge)->Name("package_list/merge_2000")->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(0.5);

} // namespace

BENCHMARK_MAIN();
