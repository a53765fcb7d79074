#pragma once
// The shell start-up files the integration directory holds, compiled in from src/pty/shell-init.

#include <span>
#include <string_view>

namespace torvo::pty {

struct ShellInitFile {
    std::string_view name;      // the file name inside the integration directory
    std::string_view contents;  // exact bytes
};

// The five files in the order they are written: .zshenv, .zprofile, .zlogin, .zshrc, bashrc.
std::span<const ShellInitFile> shell_init_files();

}  // namespace torvo::pty
