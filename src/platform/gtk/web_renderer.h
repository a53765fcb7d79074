#pragma once
// Which of WebKit's drawing paths the web view uses, chosen once before the first web view.

namespace torvo::platform::gtk {

// Without a GPU render node, turns WebKit's DMA-BUF renderer off (unless the user chose
// either way through WEBKIT_DISABLE_DMABUF_RENDERER). Call before GTK and WebKit start.
void choose_web_renderer();

}  // namespace torvo::platform::gtk
