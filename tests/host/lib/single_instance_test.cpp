// A launch's arguments reach the running instance byte for byte; a damaged text reads as nothing.

#include <gtest/gtest.h>

#include "lib/single_instance.h"

using namespace torvo;

TEST(ForwardedArgs, EveryByteButNulSurvivesTheTrip) {
    const std::vector<std::vector<std::string>> cases = {
        {"torvo"},
        {"torvo", "-e", "sh", "-c", "echo 'a:b' \"$HOME\"; ls"},
        {"torvo", "", "--", "12:34", "x"},               // empty words and words that look like the framing
        {"torvo", "--working-directory", "caf\xc3\xa9"},  // UTF-8
        {"torvo", "-T", "\xff\xfe not UTF-8\n\t"},       // any byte a file name may hold
        {"torvo", std::string(100000, 'x')},
    };
    for (const auto& args : cases) {
        auto back = decode_forwarded_args(encode_forwarded_args(args));
        ASSERT_TRUE(back) << args.size();
        EXPECT_EQ(*back, args);
    }
}

TEST(ForwardedArgs, DamagedTextReadsAsNothing) {
    for (const char* text : {"", "5:torvo3:", "x:torvo", ":", "5torvo", "99999999999:a", "-1:a", "5:torvo2"})
        EXPECT_FALSE(decode_forwarded_args(text)) << text;
}
