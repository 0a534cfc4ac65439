/*
 * Pins down joining and splitting paths as text: one slash at the seam whichever side brings it,
 * none added for an empty side, a trailing slash ignored when taking the last component, and an
 * empty parent for a bare name.
 */
#include "platform/base/Path.h"

#include <gtest/gtest.h>

using base::Path;

TEST(PathTest, JoinAndComponents)
{
    struct Case {
        const char *folder, *component, *joined;
    };
    for (Case c : {Case{"/a", "b", "/a/b"}, Case{"/a/", "b", "/a/b"}, Case{"/a", "/b", "/a/b"}, Case{"", "b", "b"},
                   Case{"/", "b", "/b"}, Case{"/a", "", "/a"}}) {
        EXPECT_EQ(Path::join(c.folder, c.component), c.joined) << c.folder << " + " << c.component;
    }
    EXPECT_EQ(Path::lastComponent("/tmp/x/summer.zip"), "summer.zip");
    EXPECT_EQ(Path::lastComponent("/tmp/x/"), "x");
    EXPECT_EQ(Path::lastComponent("plain"), "plain");
    EXPECT_EQ(Path::deletingLastComponent("/tmp/x/summer.zip"), "/tmp/x");
    EXPECT_EQ(Path::deletingLastComponent("/top"), "/");
    EXPECT_EQ(Path::deletingLastComponent("plain"), "");
}
