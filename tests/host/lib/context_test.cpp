// The embedded context: built on a large-stack thread, exit status 101 when that fails.

#include <gtest/gtest.h>

#include <pthread.h>

#include <algorithm>
#include <stdexcept>

#include "lib/context.h"
#include "lib/large_stack.h"
#include "platform/gtk/builtins.h"

using namespace torvo;

// The body records its own thread and the stack size that thread reports. A thread other than the
// caller's shows that run_with_stack starts a new thread, and a size of at least
// kContextStackBytes shows that the requested stack was granted.
TEST(LargeStack, TheBodyRunsOnAThreadWithAtLeastTheAskedStack) {
    std::size_t stack = 0;
    pthread_t caller = pthread_self(), runner{};
    auto r = run_with_stack(kContextStackBytes, [&] {
        runner = pthread_self();
        pthread_attr_t attr;
        // pthread_getattr_np is a GNU extension that fills attr with the running thread's
        // attributes; attr must be destroyed once its stack size has been read.
        pthread_getattr_np(pthread_self(), &attr);
        pthread_attr_getstacksize(&attr, &stack);
        pthread_attr_destroy(&attr);
    });
    ASSERT_TRUE(r.ok());
    EXPECT_FALSE(pthread_equal(caller, runner));
    EXPECT_GE(stack, kContextStackBytes);
}

// An exception that escapes the body does not propagate; it becomes the failed result, and its
// what() text is kept as the error message.
TEST(LargeStack, AThrowingBodyIsAFailureWithItsMessage) {
    auto r = run_with_stack(kContextStackBytes, [] { throw std::runtime_error("no assets"); });
    ASSERT_FALSE(r.ok());
    EXPECT_EQ(r.error(), "no assets");
}

// EXPECT_EXIT runs the call in a child process and checks two things: the exit status is 101, and
// stderr matches the fixed prefix followed by the thrown exception's text.
TEST(ContextDeathTest, AFailedBuildEndsTheProcessWithStatus101) {
    EXPECT_EXIT(build_context_or_exit([]() -> platform::ShellConfig {
                    throw std::runtime_error("the embedded UI has no index.html");
                }),
                ::testing::ExitedWithCode(101), "cannot build the application context: the embedded UI has no index.html");
}

// Each builtin the default context exposes must be in the GTK shell's known list, and none may
// contain "size", "position" or "shortcut". Default Options also leave automation off and serve
// /index.html.
TEST(Context, PageMayCallOnlyBuiltinsTheShellKnowsAndNoneThatMoveOrResize) {
    auto context = make_context(Options{});
    auto known = platform::gtk::known_builtins();
    for (const auto& name : context.builtins) {
        EXPECT_NE(std::find(known.begin(), known.end(), name), known.end()) << name;
        EXPECT_EQ(name.find("size"), std::string::npos) << name;
        EXPECT_EQ(name.find("position"), std::string::npos) << name;
        EXPECT_EQ(name.find("shortcut"), std::string::npos) << name;
    }
    EXPECT_TRUE(context.lookup("/index.html").has_value());
    EXPECT_FALSE(context.automation);
}
