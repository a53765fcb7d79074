// PNG encoding through libpng, with libpng's errors turned into values.

#include "paste/png_writer.h"

#include <fcntl.h>
#include <png.h>
#include <unistd.h>

#include <cerrno>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <string>

namespace torvo::paste {

namespace {

struct ErrorSink {
    std::string message;
};

// libpng reports errors through this callback, which must not return; we jump back to write_png.
[[noreturn]] void on_png_error(png_structp png, png_const_charp msg) {
    auto* sink = static_cast<ErrorSink*>(png_get_error_ptr(png));
    if (sink) sink->message = std::string("PNG encoding failed: ") + (msg ? msg : "unknown error");
    png_longjmp(png, 1);
}

void on_png_warning(png_structp, png_const_charp) {}

// Everything libpng touches lives here so the setjmp frame holds no C++ objects with destructors.
bool encode(std::FILE* file, std::uint32_t width, std::uint32_t height, const std::uint8_t* rgba, ErrorSink* sink) {
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, sink, on_png_error, on_png_warning);
    if (!png) {
        sink->message = "cannot start the PNG encoder";
        return false;
    }
    png_infop info = png_create_info_struct(png);
    if (!info) {
        png_destroy_write_struct(&png, nullptr);
        sink->message = "cannot start the PNG encoder";
        return false;
    }
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_init_io(png, file);
    // Screenshots are large and the UI waits for the answer: favour speed over size.
    png_set_compression_level(png, 1);
    png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_SUB);
    png_set_IHDR(png, info, width, height, 8, PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    const std::size_t stride = static_cast<std::size_t>(width) * 4;
    for (std::uint32_t y = 0; y < height; ++y)
        png_write_row(png, const_cast<png_bytep>(rgba + stride * y));
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return true;
}

}  // namespace

Result<void> write_png(const std::filesystem::path& path, std::uint32_t width, std::uint32_t height,
                       std::span<const std::uint8_t> rgba) {
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd < 0) return make_error("cannot create " + path.string() + ": " + std::strerror(errno));
    std::FILE* file = ::fdopen(fd, "wb");
    if (!file) {
        std::string why = std::strerror(errno);
        ::close(fd);
        ::unlink(path.c_str());
        return make_error("cannot create " + path.string() + ": " + why);
    }
    ErrorSink sink;
    bool ok = encode(file, width, height, rgba.data(), &sink);
    // Data still buffered in the FILE is written by fclose; a full disk shows up here.
    if (std::fflush(file) != 0 && ok) {
        ok = false;
        sink.message = std::string("cannot write ") + path.string() + ": " + std::strerror(errno);
    }
    if (std::fclose(file) != 0 && ok) {
        ok = false;
        sink.message = std::string("cannot write ") + path.string() + ": " + std::strerror(errno);
    }
    if (!ok) {
        ::unlink(path.c_str());
        return make_error(sink.message);
    }
    return {};
}

}  // namespace torvo::paste
