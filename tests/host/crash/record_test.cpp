// The record's exact text and the choice of log directory.

#include <gtest/gtest.h>

#include <map>

#include "crash/log_file.h"
#include "crash/record.h"

using namespace torvo::crash;

TEST(CrashRecord, ExactLayout) {
    // The fields in order are epoch seconds, thread, location, message, backtrace text and build.
    PanicRecord r{1700000000, "worker", "src/a.cpp:12:5", "boom", "frame one\nframe two", "torvo 1.2.3, build ab12"};
    // The backtrace text is copied as given and followed by one newline, and the build line comes
    // last.
    EXPECT_EQ(format_record(r),
              "\n===== panic epoch=1700000000 =====\nthread: worker\nat: src/a.cpp:12:5\nmessage: boom\n"
              "backtrace:\nframe one\nframe two\nbuild: torvo 1.2.3, build ab12\n");
    // A negative epoch is shown as 0.
    r.epoch_seconds = -5;  // a clock before 1970
    EXPECT_NE(format_record(r).find("===== panic epoch=0 ====="), std::string::npos);
}

TEST(CrashLogDir, FollowsEnvironment) {
    struct Case {
        std::map<std::string, std::string> env;
        std::optional<std::string> dir;
    };
    const std::vector<Case> cases = {
        {{{"LOCALAPPDATA", "/l"}, {"HOME", "/h"}}, "/l/Torvo/logs"},
        {{{"HOME", "/h"}}, "/h/.torvo/Torvo/logs"},
        {{}, std::nullopt},
        // An empty value would put the log below whatever the working directory is.
        {{{"LOCALAPPDATA", ""}, {"HOME", "/h"}}, "/h/.torvo/Torvo/logs"},
        {{{"HOME", ""}}, std::nullopt},
    };
    for (const auto& c : cases) {
        // The lookup stands in for the environment and returns nullptr for an unset key. An empty
        // value counts as unset, so an empty HOME with no LOCALAPPDATA gives no directory.
        auto dir = log_dir_from_env([&](const char* key) -> const char* {
            auto it = c.env.find(key);
            return it == c.env.end() ? nullptr : it->second.c_str();
        });
        EXPECT_EQ(dir, c.dir);
    }
}
