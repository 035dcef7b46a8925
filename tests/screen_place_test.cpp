// Where a window goes so that its caption is in reach, on two monitors side by side: Wine shows
// one screen only, so the choice between monitors is tested on the rule itself.
#include "platform/forms/ScreenPlace.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// A 1024 x 768 monitor with a 40-pixel taskbar, and a taller one on its right.
const std::vector<RECT> TwoMonitors{{0, 0, 1024, 728}, {1024, 0, 2944, 1080}};
constexpr int Caption = 30;

TEST(PlaceInReach, KeepsAReachableCaptionAndMovesAnyOtherTheLeastDistance) {
    struct Case {
        const char* name;
        RECT frame;
        POINT place;
    };
    const Case cases[] = {
        {"half the caption on the first monitor, the rest on the second",
         {924, 100, 1124, 400},
         {924, 100}},
        {"less than half the caption on either", {-101, 100, 99, 400}, {0, 100}},
        {"off to the right of the second", {3000, 100, 3200, 400}, {2744, 100}},
        {"caption above the second", {1500, -200, 1700, 100}, {1500, 0}},
        // Below the first, beside the second: moving up onto the first is the shorter way.
        {"below the first monitor", {100, 900, 300, 1200}, {100, 428}},
        {"caption under the taskbar", {100, 710, 300, 1010}, {100, 428}},
        {"larger than any monitor", {-50, -50, 2000, 1200}, {0, 0}},
    };
    for (const Case& c : cases) {
        const POINT place = platform::PlaceInReach(c.frame, Caption, TwoMonitors);
        EXPECT_EQ(place.x, c.place.x) << c.name;
        EXPECT_EQ(place.y, c.place.y) << c.name;
    }
}

TEST(PlaceInReach, WithoutMonitorsLeavesTheFrame) {
    const POINT place = platform::PlaceInReach({-5000, -5000, -4800, -4700}, Caption, {});
    EXPECT_EQ(place.x, -5000);
    EXPECT_EQ(place.y, -5000);
}

} // namespace
