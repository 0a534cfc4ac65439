/*
 * Finds out which view receives a finger by sending real touches and reading the log that the
 * views write, so the whole delivery path is tested and not just a lookup. Each view carries a
 * number and shares one log with the others; a test builds a tree, touches points and compares
 * numbers.
 */
#include "RecordingView.h"
#include "TouchTestFixture.h"

#include "platform/ui/Transform.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using touchtest::RecordingView;
using ui::Point;
using ui::Rect;

namespace {

class HitTestTest : public touchtest::TouchTestFixture {
protected:
    RecordingView* view(Rect frame, int tag, ui::View* parent = nullptr)
    {
        return add(std::make_shared<RecordingView>(frame, tag, log_), parent);
    }

    // The tag of the view a finger coming down at the point is delivered to.
    std::string hitAt(Point point)
    {
        // Clearing first makes the front entry belong to this touch. An entry starts with the
        // view's tag and a space, so the text before the space is the answer. The finger is lifted
        // again so that the next call starts without one down.
        log_->clear();
        down(1, point);
        up(1, point);
        return log_->empty() ? "nothing" : log_->front().substr(0, log_->front().find(' '));
    }

    std::shared_ptr<std::vector<std::string>> log_ = std::make_shared<std::vector<std::string>>();
};

} // namespace

TEST_F(HitTestTest, TheFrontMostInteractiveViewUnderTheFingerIsHit)
{
    auto* root = view({{0, 0}, {320, 480}}, 1);
    auto* parent = view({{0, 0}, {200, 200}}, 10, root);
    view({{10, 10}, {100, 100}}, 2, parent);
    view({{50, 50}, {100, 100}}, 3, parent);
    view({{0, 150}, {40, 40}}, 4, parent)->setHidden(true);
    view({{50, 150}, {40, 40}}, 5, parent)->setAlpha(0);
    // View 7 lies inside this one and would take touches by itself, so the case at (110, 160)
    // shows that the whole subtree is passed over.
    auto* deaf = view({{100, 150}, {40, 40}}, 6, parent);
    deaf->setUserInteractionEnabled(false);
    view({{0, 0}, {40, 40}}, 7, deaf);
    view({{180, 180}, {60, 60}}, 8, parent);
    view({{250, 50}, {40, 40}}, 11, root)->setAlpha(0.5f);
    // Twice its size about its centre: it covers 230...310 x 280...360.
    view({{250, 300}, {40, 40}}, 9, root)->setTransform(ui::Transform::scale(2, 2));

    const struct {
        Point point;
        const char* hit;
        const char* why;
    } cases[] = {
        {{60, 60}, "3", "the front sibling wins where two overlap"},
        {{20, 20}, "2", "the back sibling where only it lies"},
        {{10, 160}, "10", "a hidden view is skipped"},
        {{60, 160}, "10", "a transparent view is skipped"},
        {{110, 160}, "10", "a non-interactive view and its subviews are skipped"},
        {{190, 190}, "8", "a subview inside its parent's bounds"},
        {{220, 220}, "1", "the part of a subview outside its parent's bounds is not hit"},
        {{260, 60}, "11", "a half-transparent view takes touches"},
        {{235, 285}, "9", "a scaled view is hit where it is drawn, beyond its untransformed frame"},
        {{225, 285}, "1", "and not beyond its drawn extent"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(hitAt(c.point), c.hit) << c.why << " at " << c.point.x << "," << c.point.y;
}

TEST_F(HitTestTest, AScrolledParentHitsItsContentWhereTheContentIsShown)
{
    auto* root = view({{0, 0}, {320, 480}}, 1);
    auto* scrolled = view({{0, 0}, {100, 100}}, 2, root);
    view({{100, 0}, {100, 100}}, 3, scrolled);
    // A finger at (50, 50) falls on content point (150, 50), inside view 3. At (150, 50) the
    // finger is outside the scrolled view's frame, so the root gets it.
    scrolled->setBounds({{100, 0}, {100, 100}}); // shows its content from x = 100

    EXPECT_EQ(hitAt({50, 50}), "3");
    EXPECT_EQ(hitAt({150, 50}), "1");
}
