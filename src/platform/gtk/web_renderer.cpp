// Picks WebKit's drawing path by what the machine has.

#include "platform/gtk/web_renderer.h"

#include <glib.h>

#include <filesystem>
#include <system_error>

namespace torvo::platform::gtk {

namespace {

// A render node is what a GPU driver offers for buffer sharing; software GL has none.
bool has_render_node() {
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator("/dev/dri", ec)) {
        if (entry.path().filename().string().rfind("renderD", 0) == 0) return true;
    }
    return false;
}

}  // namespace

void choose_web_renderer() {
    if (g_getenv("WEBKIT_DISABLE_DMABUF_RENDERER")) return;
    // With no GPU, the DMA-BUF renderer shares buffers that software GL fills anyway, and costs
    // the web process about 60 MB more than the shared-memory path, which draws the same and
    // still offers WebGL 2. With a GPU, WebKit's default keeps compositing in hardware.
    if (!has_render_node()) g_setenv("WEBKIT_DISABLE_DMABUF_RENDERER", "1", FALSE);
}

}  // namespace torvo::platform::gtk
