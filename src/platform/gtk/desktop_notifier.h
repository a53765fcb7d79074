#pragma once
// DesktopNotifier: desktop notifications through the desktop's notification service
// (org.freedesktop.Notifications on the session bus), and which one the user clicked.
//
// Why the service and not GNotification: GNotification needs a registered GApplication, which a
// launch in a process of its own (or a driven run) does not have, and outside GNOME it ends up
// at this same service anyway.

#include <cstdint>
#include <functional>
#include <map>
#include <string>

#include <gio/gio.h>

namespace torvo::platform::gtk {

class DesktopNotifier {
public:
    // What runs (main thread) when the user clicks the notification.
    using Clicked = std::function<void()>;

    // The process's one notifier; main thread only.
    static DesktopNotifier& instance();

    // Shows one notification. Without a session bus or a notification service nothing is shown:
    // a notification is a courtesy, never an error the page has to handle.
    void send(const std::string& title, const std::string& body, Clicked clicked);

private:
    DesktopNotifier() = default;
    bool connect();
    void sent(std::uint32_t id, Clicked clicked);
    static void on_signal(GDBusConnection*, const char*, const char*, const char*, const char* signal,
                          GVariant* parameters, gpointer self);
    static void on_reply(GObject* source, GAsyncResult* result, gpointer data);

    GDBusConnection* bus_ = nullptr;
    bool tried_ = false;
    // Notifications still on screen, by the service's id; the oldest go first past kMaxPending.
    std::map<std::uint32_t, Clicked> pending_;
};

}  // namespace torvo::platform::gtk
