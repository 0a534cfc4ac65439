#include "platform/ui/Application.h"
#include "platform/ui/SharedPictures.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

// A controller that gives up a child controller on a memory warning; the child stops observing
// as it goes, and must not be called afterwards.
TEST(ApplicationTest, AnObserverRemovedByAnotherDuringAMemoryWarningIsNotCalled)
{
    auto& application = ui::Application::shared();
    application.reset();
    std::vector<int> calls;
    ui::Application::ObserverId child = 0;
    auto childAlive = std::make_shared<bool>(true);
    application.addMemoryWarningObserver([&] {
        calls.push_back(1);
        application.removeMemoryWarningObserver(child);
        *childAlive = false;
    });
    child = application.addMemoryWarningObserver([&, childAlive] {
        EXPECT_TRUE(*childAlive) << "called after it stopped observing";
        calls.push_back(2);
    });
    application.addMemoryWarningObserver([&] { calls.push_back(3); });

    application.receiveMemoryWarning();
    EXPECT_EQ(calls, (std::vector<int>{1, 3}));
    application.reset();
}

TEST(ApplicationTest, AMemoryWarningLetsGoOfPicturesKeptOnlyToDrawFaster)
{
    auto& shared = ui::SharedPictures::shared();
    shared.purge();
    shared.keep({"middle row", {600, 88}, 2}, media::Image());
    ASSERT_EQ(shared.count(), 1u);
    ui::Application::shared().receiveMemoryWarning();
    EXPECT_EQ(shared.count(), 0u);
}

} // namespace
