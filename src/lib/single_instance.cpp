// The single instance through GApplication: its bus name, its command-line forwarding, its
// uid check on the session bus.

#include "lib/single_instance.h"

#include <gio/gio.h>

#include <string_view>
#include <utility>

namespace torvo {

namespace {

// The arguments travel in the forwarded environment, not as GApplication's argument vector: its
// option parser would take options of its own out of a command given after -e. Each argument is
// its length in decimal, ':', then its bytes, so any byte but NUL passes unchanged.
constexpr const char* kForwardedArgs = "TORVO_FORWARDED_ARGS";

struct Resident {
    ForwardedLaunch on_launch;
};

// The instance's application object, kept for the whole run.
GApplication* resident_app = nullptr;

// The launching `torvo` waits on its call until the last reference to the command line goes: its
// answer, with the exit status set last, is sent then. The call has no time limit on that side.
class CommandLineReply final : public LaunchReply {
public:
    explicit CommandLineReply(GApplicationCommandLine* line)
        : line_(static_cast<GApplicationCommandLine*>(g_object_ref(line))) {}
    ~CommandLineReply() override { finish(status_.value_or(0)); }

    void print_error(const std::string& text) override {
        if (line_) g_application_command_line_printerr(line_, "%s", text.c_str());
    }
    void finish(int status) override {
        if (!line_) return;
        status_ = status;
        g_application_command_line_set_exit_status(line_, status);
        g_object_unref(std::exchange(line_, nullptr));
    }
    // What the signal handler returns: GApplication sets it as the status right after the handler,
    // so a launch still running answers later with its own.
    int status_so_far() const { return status_.value_or(0); }

private:
    GApplicationCommandLine* line_;
    std::optional<int> status_;
};

std::optional<std::vector<std::string>> forwarded_args(GApplicationCommandLine* line) {
    const char* text = g_application_command_line_getenv(line, kForwardedArgs);
    if (!text) return std::nullopt;
    return decode_forwarded_args(text);
}

int on_command_line(GApplication*, GApplicationCommandLine* line, gpointer data) {
    auto* resident = static_cast<Resident*>(data);
    auto args = forwarded_args(line);
    if (!args) {
        g_application_command_line_printerr(line, "torvo: the running Torvo could not read this launch\n");
        return 2;
    }
    const char* cwd = g_application_command_line_get_cwd(line);
    auto reply = std::make_shared<CommandLineReply>(line);
    resident->on_launch(*args, cwd ? cwd : "", reply);
    return reply->status_so_far();
}

// Hands the launch to the instance `app` reaches, waits for its answer and drops `app`.
int send_launch(GApplication* app, const std::vector<std::string>& args) {
    g_setenv(kForwardedArgs, encode_forwarded_args(args).c_str(), TRUE);
    char* argv0[] = {const_cast<char*>(args.empty() ? "torvo" : args[0].c_str()), nullptr};
    const int status = g_application_run(app, 1, argv0);
    g_object_unref(app);
    return status;
}

}  // namespace

std::string encode_forwarded_args(const std::vector<std::string>& args) {
    std::string out;
    for (const auto& a : args) out += std::to_string(a.size()) + ":" + a;
    return out;
}

std::optional<std::vector<std::string>> decode_forwarded_args(std::string_view text) {
    std::vector<std::string> args;
    while (!text.empty()) {
        std::size_t colon = text.find(':');
        if (colon == std::string_view::npos || colon == 0 || colon > 9) return std::nullopt;
        std::size_t size = 0;
        for (char c : text.substr(0, colon)) {
            if (c < '0' || c > '9') return std::nullopt;
            size = size * 10 + static_cast<std::size_t>(c - '0');
        }
        text.remove_prefix(colon + 1);
        if (size > text.size()) return std::nullopt;
        args.emplace_back(text.substr(0, size));
        text.remove_prefix(size);
    }
    if (args.empty()) return std::nullopt;
    return args;
}

std::optional<int> join_running_instance(const std::string& app_id, const std::vector<std::string>& args,
                                         ForwardedLaunch on_launch) {
    if (!g_application_id_is_valid(app_id.c_str())) return std::nullopt;
    GApplication* app = g_application_new(
        app_id.c_str(), GApplicationFlags(G_APPLICATION_HANDLES_COMMAND_LINE | G_APPLICATION_SEND_ENVIRONMENT));
    GError* error = nullptr;
    // Without a session bus GApplication stays local: this process is its own instance.
    if (!g_application_register(app, nullptr, &error)) {
        g_error_free(error);
        g_object_unref(app);
        return std::nullopt;
    }
    if (g_application_get_is_remote(app)) return send_launch(app, args);
    // This process is the instance for as long as it runs: the application object stays.
    auto* resident = new Resident{std::move(on_launch)};
    g_signal_connect(app, "command-line", G_CALLBACK(&on_command_line), resident);
    resident_app = app;
    return std::nullopt;
}

void flush_launch_replies() {
    if (!resident_app) return;
    if (GDBusConnection* bus = g_application_get_dbus_connection(resident_app))
        g_dbus_connection_flush_sync(bus, nullptr, nullptr);
}

}  // namespace torvo

namespace torvo {

std::optional<int> forward_to_running_instance(const std::string& app_id, const std::vector<std::string>& args) {
    if (!g_application_id_is_valid(app_id.c_str())) return std::nullopt;
    // A launcher never takes the name: registering succeeds only when an instance answers on it.
    GApplication* app = g_application_new(
        app_id.c_str(), GApplicationFlags(G_APPLICATION_IS_LAUNCHER | G_APPLICATION_HANDLES_COMMAND_LINE |
                                          G_APPLICATION_SEND_ENVIRONMENT));
    GError* error = nullptr;
    if (!g_application_register(app, nullptr, &error)) {
        g_error_free(error);
        g_object_unref(app);
        return std::nullopt;
    }
    // Without a session bus the registration is local: there is no instance to reach.
    if (!g_application_get_is_remote(app)) {
        g_object_unref(app);
        return std::nullopt;
    }
    return send_launch(app, args);
}

}  // namespace torvo
