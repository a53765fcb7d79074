// A launch with a command ends once, with the command's status, when the command or the window
// is over.

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "lib/launch_status.h"

using namespace torvo;

// A normal end reports the command's own status. A command that cannot start reports 127, and a
// window closed while the command runs reports 129. Only the first event counts; later steps add
// no second report.
TEST(LaunchStatus, EndsOnceWithTheStatusOfWhatHappenedFirst) {
    using Step = std::function<void(LaunchStatus&)>;
    const Step ended7 = [](LaunchStatus& l) { l.command_ended(7); };
    const Step ended0 = [](LaunchStatus& l) { l.command_ended(0); };
    const Step failed = [](LaunchStatus& l) { l.command_failed(); };
    const Step closed = [](LaunchStatus& l) { l.window_closed(); };
    struct Case {
        const char* what;
        // With hold set, the end or failure of the command is reported only when the window
        // closes. A close that comes before the end still reports 129 at once.
        bool hold;
        std::vector<Step> steps;
        std::vector<int> after_each;  // what has been reported after each step: -1 for nothing yet
    };
    const std::vector<Case> cases = {
        {"the command ends", false, {ended7, closed}, {7, 7}},
        {"the window closes over the running command", false, {closed, ended0}, {129, 129}},
        {"the command cannot start", false, {failed, closed}, {127, 127}},
        {"held: the window closes after the command", true, {ended7, closed}, {-1, 7}},
        {"held: the window closes over the running command", true, {closed, ended7}, {129, 129}},
        {"held: the command cannot start", true, {failed, ended0, closed}, {-1, -1, 127}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<int> reported;
        // Each report is appended, so a second report would make reported a two-element vector and
        // fail the equality below.
        LaunchStatus launch(c.hold, [&](int status) { reported.push_back(status); });
        for (std::size_t i = 0; i < c.steps.size(); i++) {
            c.steps[i](launch);
            const int expected = c.after_each[i];
            // -1 in after_each checks that nothing at all has been reported after this step.
            if (expected < 0) {
                EXPECT_TRUE(reported.empty()) << "step " << i;
            } else {
                EXPECT_EQ(reported, std::vector<int>{expected}) << "step " << i;
            }
        }
    }
}
