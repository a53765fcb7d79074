// The kept layouts per window.

#include <gtest/gtest.h>

#include "layout/layout_store.h"

namespace torvo {
namespace {

// Traces the bound: a layout of exactly kMaxLayoutBytes is saved, one byte more is refused with an
// error message, and the refused save leaves the stored layout as it was.
TEST(LayoutStore, KeepsOnlyTheLastLayoutWithinItsBound) {
    LayoutStore store;
    EXPECT_FALSE(store.load());
    ASSERT_TRUE(store.save("one"));
    ASSERT_TRUE(store.save("two"));
    EXPECT_EQ(store.load(), "two");
    ASSERT_TRUE(store.save(std::string(kMaxLayoutBytes, 'x'))) << "the bound itself is allowed";
    auto refused = store.save(std::string(kMaxLayoutBytes + 1, 'y'));
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.error(), "the workspace layout is too large to keep");
    EXPECT_EQ(store.load(), std::string(kMaxLayoutBytes, 'x')) << "a refused layout leaves the last one";
    // After forget() the store holds nothing again, so load() comes back empty, just as it did
    // before the first save.
    store.forget();
    EXPECT_FALSE(store.load());
}

}  // namespace
}  // namespace torvo
