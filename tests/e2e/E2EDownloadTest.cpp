// More pictures from the reference content server on loopback: the download screen's list, a
// package downloaded and installed, and its pictures in the workbench.

#include "tests/e2e/E2EFixture.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <functional>

namespace e2e {
namespace {

constexpr int kStarterBackgrounds = 14;

// The names of the background pictures a headless view tree shows.
QStringList shownBackgrounds(const QString& treeFile)
{
    QFile file(treeFile);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QStringList names;
    std::function<void(const QJsonObject&)> visit = [&](const QJsonObject& view) {
        auto picture = view["picture"].toString();
        if (view["visible"].toBool() && picture.contains("/backgrounds/") && !picture.contains("/thumbnails/"))
            names << QFileInfo(picture).fileName();
        for (const auto& child : view["children"].toArray())
            visit(child.toObject());
    };
    for (const auto& window : QJsonDocument::fromJson(file.readAll())["windows"].toArray())
        visit(window.toObject());
    return names;
}

class E2EDownloadTest : public E2EFixture {};

TEST_F(E2EDownloadTest, PackageFromTheContentServerIsInstalledAndShownInTheWorkbench)
{
    startContentServer();
    launchToTheWorkbench();
    const QString resources = dataDir() + "/.myDoc/resouces";
    auto starters = filesBelow(resources);

    // More: the server's packages, each with its size and a Download button.
    tap(160, 36);
    headless("wait-for-text night-sky.zip");
    headless("wait 1");
    expectShown("the server's packages");
    // The first row's Download: its check mark once it is installed.
    tap(270, 86);
    headless("wait 2");
    expectShown("the night sky installed, its row checked");
    ASSERT_FALSE(HasFailure()) << "the folders are compared once the screens agree";
    auto installed = filesBelow(resources);
    for (const auto& file : starters)
        installed.removeOne(file);
    EXPECT_FALSE(installed.isEmpty()) << "the package's pictures are in " << resources.toStdString();
    for (const auto& file : installed)
        EXPECT_TRUE(file.startsWith("backgrounds/")) << file.toStdString();
    EXPECT_EQ(filesBelow(resources).join('\n').toStdString(),
              filesBelow(lastReplay() + "/data/.myDoc/resouces").join('\n').toStdString())
        << "both hosts installed the same pictures";
    tap(287, 42);
    headless("wait 1");
    expectShown("the workbench again");

    // Toolbar: Background builds the workbench again, the new backgrounds after the starter ones.
    tap(43, 452);
    headless("wait 0.5");
    for (int page = 1; page <= kStarterBackgrounds; ++page) {
        drag(280, 300, 40, 300);
        headless("wait 1");
        if (page == kStarterBackgrounds)
            headless("dump-tree " + path("workbench.json"));
        expectShown(QString("background %1").arg(page + 1));
    }
    auto shown = shownBackgrounds(path("workbench.json"));
    ASSERT_EQ(shown.size(), 1) << shown.join(", ").toStdString();
    EXPECT_TRUE(installed.contains("backgrounds/" + shown[0]))
        << "the first installed background, not " << shown[0].toStdString();
}

} // namespace
} // namespace e2e
