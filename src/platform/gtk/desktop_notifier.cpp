// Sending notifications to org.freedesktop.Notifications and following their clicks.

#include "platform/gtk/desktop_notifier.h"

#include <memory>
#include <utility>

namespace torvo::platform::gtk {

namespace {

constexpr const char* kService = "org.freedesktop.Notifications";
constexpr const char* kPath = "/org/freedesktop/Notifications";

// A service that never closes its notifications must not make us keep their clicks forever; a
// user does not click one of the hundred before last.
constexpr std::size_t kMaxPending = 100;

// The service answers at once; one that hangs must not keep a reply pending for long.
constexpr int kCallTimeoutMs = 5000;

struct Call {
    DesktopNotifier* self;
    DesktopNotifier::Clicked clicked;
};

}  // namespace

DesktopNotifier& DesktopNotifier::instance() {
    static DesktopNotifier notifier;
    return notifier;
}

bool DesktopNotifier::connect() {
    if (tried_) return bus_ != nullptr;
    tried_ = true;
    GError* error = nullptr;
    bus_ = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, &error);
    if (!bus_) {
        g_error_free(error);
        return false;
    }
    // Both signals, filtered on the service's name, so another program's signals never count.
    g_dbus_connection_signal_subscribe(bus_, kService, kService, "ActionInvoked", kPath, nullptr,
                                       G_DBUS_SIGNAL_FLAGS_NONE, &DesktopNotifier::on_signal, this, nullptr);
    g_dbus_connection_signal_subscribe(bus_, kService, kService, "NotificationClosed", kPath, nullptr,
                                       G_DBUS_SIGNAL_FLAGS_NONE, &DesktopNotifier::on_signal, this, nullptr);
    return true;
}

void DesktopNotifier::send(const std::string& title, const std::string& body, Clicked clicked) {
    if (!connect()) return;
    GVariantBuilder actions;
    g_variant_builder_init(&actions, G_VARIANT_TYPE("as"));
    // "default" is the click on the notification itself.
    g_variant_builder_add(&actions, "s", "default");
    g_variant_builder_add(&actions, "s", "Show");
    GVariantBuilder hints;
    g_variant_builder_init(&hints, G_VARIANT_TYPE("a{sv}"));
    g_variant_builder_add(&hints, "{sv}", "desktop-entry", g_variant_new_string("torvo"));
    GVariant* args = g_variant_new("(susssasa{sv}i)", "Torvo", 0u, "torvo", title.c_str(), body.c_str(), &actions,
                                   &hints, -1);
    g_dbus_connection_call(bus_, kService, kPath, kService, "Notify", args, G_VARIANT_TYPE("(u)"),
                           G_DBUS_CALL_FLAGS_NONE, kCallTimeoutMs, nullptr, &DesktopNotifier::on_reply,
                           new Call{this, std::move(clicked)});
}

void DesktopNotifier::on_reply(GObject* source, GAsyncResult* result, gpointer data) {
    std::unique_ptr<Call> call(static_cast<Call*>(data));
    GError* error = nullptr;
    GVariant* reply = g_dbus_connection_call_finish(G_DBUS_CONNECTION(source), result, &error);
    if (!reply) {  // no service on this desktop: nothing was shown, nothing can be clicked
        g_error_free(error);
        return;
    }
    guint32 id = 0;
    g_variant_get(reply, "(u)", &id);
    g_variant_unref(reply);
    call->self->sent(id, std::move(call->clicked));
}

void DesktopNotifier::sent(std::uint32_t id, Clicked clicked) {
    pending_[id] = std::move(clicked);
    // Ids grow, so the smallest is the oldest (until the service's counter wraps, years away).
    while (pending_.size() > kMaxPending) pending_.erase(pending_.begin());
}

void DesktopNotifier::on_signal(GDBusConnection*, const char*, const char*, const char*, const char* signal,
                                GVariant* parameters, gpointer data) {
    auto* self = static_cast<DesktopNotifier*>(data);
    guint32 id = 0;
    if (g_str_equal(signal, "ActionInvoked")) {
        if (!g_variant_is_of_type(parameters, G_VARIANT_TYPE("(us)"))) return;
        const char* action = nullptr;
        g_variant_get(parameters, "(u&s)", &id, &action);
        auto it = self->pending_.find(id);
        if (it == self->pending_.end()) return;
        Clicked clicked = std::move(it->second);
        self->pending_.erase(it);
        if (clicked) clicked();
    } else if (g_variant_is_of_type(parameters, G_VARIANT_TYPE("(uu)"))) {
        guint32 reason = 0;
        g_variant_get(parameters, "(uu)", &id, &reason);
        self->pending_.erase(id);
    }
}

}  // namespace torvo::platform::gtk
