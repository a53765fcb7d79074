#pragma once
// Test fixture: a fresh TMPDIR per test, so the paste directory lives in a scratch folder.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace torvo::fakes {

class TempDirTest : public ::testing::Test {
protected:
    std::filesystem::path tmp;
    std::filesystem::path paste;  // tmp / "torvo-paste", not created

    void SetUp() override {
        char pattern[] = "/tmp/torvo-paste-test-XXXXXX";
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        tmp = pattern;
        paste = tmp / "torvo-paste";
        const char* old = std::getenv("TMPDIR");
        saved_ = old ? std::optional<std::string>(old) : std::nullopt;
        ::setenv("TMPDIR", tmp.c_str(), 1);
    }
    void TearDown() override {
        if (saved_) ::setenv("TMPDIR", saved_->c_str(), 1);
        else ::unsetenv("TMPDIR");
        std::error_code ec;
        std::filesystem::remove_all(tmp, ec);
    }

    static unsigned mode_of(const std::filesystem::path& p) {
        struct stat st {};
        if (::lstat(p.c_str(), &st) != 0) return 0;
        return st.st_mode & 07777;
    }

private:
    std::optional<std::string> saved_;
};

}  // namespace torvo::fakes
