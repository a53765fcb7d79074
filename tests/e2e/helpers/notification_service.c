/* A stand-in desktop notification service for tests: owns org.freedesktop.Notifications on the
 * session bus, prints each Notify call as one JSON line on standard output, and clicks a
 * notification when a line "click ID" arrives on standard input. Prints "ready" once it owns
 * the name. */

#include <gio/gio.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

/* Introspection data for the one registered interface; its Notify argument list must stay in the
   order the "(&su&s&s&sasa{sv}i)" format in on_call reads it. */
static const char *xml =
    "<node><interface name='org.freedesktop.Notifications'>"
    "<method name='Notify'><arg type='s' direction='in'/><arg type='u' direction='in'/>"
    "<arg type='s' direction='in'/><arg type='s' direction='in'/><arg type='s' direction='in'/>"
    "<arg type='as' direction='in'/><arg type='a{sv}' direction='in'/><arg type='i' direction='in'/>"
    "<arg type='u' direction='out'/></method>"
    "<method name='CloseNotification'><arg type='u' direction='in'/></method>"
    "<method name='GetCapabilities'><arg type='as' direction='out'/></method>"
    "<method name='GetServerInformation'><arg type='s' direction='out'/><arg type='s' direction='out'/>"
    "<arg type='s' direction='out'/><arg type='s' direction='out'/></method>"
    "<signal name='ActionInvoked'><arg type='u'/><arg type='s'/></signal>"
    "<signal name='NotificationClosed'><arg type='u'/><arg type='u'/></signal>"
    "</interface></node>";

/* Session connection, set once in main and reused by on_stdin to emit the click signals. */
static GDBusConnection *bus;
/* Each Notify takes the next id from 1 upward; the replaces id a caller passes is read but never
   used. */
static guint32 next_id = 1;

static void print_json_string(GString *out, const char *s) {
    g_string_append_c(out, '"');
    for (const unsigned char *p = (const unsigned char *)s; *p; p++) {
        if (*p == '"' || *p == '\\') g_string_append_printf(out, "\\%c", *p);
        else if (*p < 0x20) g_string_append_printf(out, "\\u%04x", *p);
        else g_string_append_c(out, (char)*p);
    }
    g_string_append_c(out, '"');
}

/* Every call gets a reply: Notify logs and answers its new id, GetCapabilities and
   GetServerInformation answer fixed values, and any other method, such as CloseNotification, gets
   an empty reply. */
static void on_call(GDBusConnection *c, const char *sender, const char *path, const char *iface, const char *method,
                    GVariant *params, GDBusMethodInvocation *inv, gpointer data) {
    (void)c, (void)sender, (void)path, (void)iface, (void)data;
    if (strcmp(method, "Notify") == 0) {
        const char *app, *icon, *summary, *body;
        guint32 replaces;
        gint32 timeout;
        GVariantIter *actions, *hints;
        /* The "&s" parts borrow strings owned by params, so only the two iterators need freeing
           afterwards. */
        g_variant_get(params, "(&su&s&s&sasa{sv}i)", &app, &replaces, &icon, &summary, &body, &actions, &hints, &timeout);
        guint32 id = next_id++;
        GString *line = g_string_new("{\"id\":");
        g_string_append_printf(line, "%u,\"app\":", id);
        print_json_string(line, app);
        g_string_append(line, ",\"title\":");
        print_json_string(line, summary);
        g_string_append(line, ",\"body\":");
        print_json_string(line, body);
        g_string_append(line, ",\"actions\":[");
        const char *a;
        gboolean first = TRUE;
        while (g_variant_iter_next(actions, "&s", &a)) {
            if (!first) g_string_append_c(line, ',');
            first = FALSE;
            print_json_string(line, a);
        }
        g_string_append(line, "]}");
        printf("%s\n", line->str);
        /* When stdout is a pipe it is block-buffered; flushing lets the reader see each line as
           soon as the call is made. */
        fflush(stdout);
        g_string_free(line, TRUE);
        g_variant_iter_free(actions);
        g_variant_iter_free(hints);
        g_dbus_method_invocation_return_value(inv, g_variant_new("(u)", id));
    } else if (strcmp(method, "GetCapabilities") == 0) {
        const char *caps[] = {"actions", "body", NULL};
        g_dbus_method_invocation_return_value(inv, g_variant_new("(^as)", caps));
    } else if (strcmp(method, "GetServerInformation") == 0) {
        g_dbus_method_invocation_return_value(inv, g_variant_new("(ssss)", "stand-in", "torvo-tests", "1", "1.2"));
    } else {
        g_dbus_method_invocation_return_value(inv, NULL);
    }
}

static gboolean on_stdin(GIOChannel *ch, GIOCondition cond, gpointer data) {
    (void)cond, (void)data;
    char *text = NULL;
    /* End of input or a read error ends the process with status 0, so closing its stdin stops the
       service. */
    if (g_io_channel_read_line(ch, &text, NULL, NULL, NULL) != G_IO_STATUS_NORMAL) exit(0);
    guint32 id = 0;
    /* For "click 3" it emits ActionInvoked(3, "default") then NotificationClosed(3, 2); any other
       line is ignored, and an id is sent whether or not it was ever issued. */
    if (sscanf(text, "click %u", &id) == 1) {
        g_dbus_connection_emit_signal(bus, NULL, "/org/freedesktop/Notifications", "org.freedesktop.Notifications",
                                      "ActionInvoked", g_variant_new("(us)", id, "default"), NULL);
        g_dbus_connection_emit_signal(bus, NULL, "/org/freedesktop/Notifications", "org.freedesktop.Notifications",
                                      "NotificationClosed", g_variant_new("(uu)", id, 2u), NULL);
        /* Flushing makes both signals leave before the next line is read. */
        g_dbus_connection_flush_sync(bus, NULL, NULL);
    }
    g_free(text);
    return TRUE;
}

static void on_acquired(GDBusConnection *c, const char *name, gpointer data) {
    (void)c, (void)name, (void)data;
    /* Printed only once the name is owned, so a test waiting for "ready" knows Notify calls will
       reach this process. */
    printf("ready\n");
    fflush(stdout);
}

static void on_lost(GDBusConnection *c, const char *name, gpointer data) {
    (void)c, (void)data;
    /* Losing the name ends the process with status 1 and a message naming it. */
    fprintf(stderr, "could not own %s\n", name);
    exit(1);
}

int main(void) {
    GError *error = NULL;
    bus = g_bus_get_sync(G_BUS_TYPE_SESSION, NULL, &error);
    if (!bus) {
        fprintf(stderr, "no session bus: %s\n", error->message);
        return 1;
    }
    GDBusNodeInfo *info = g_dbus_node_info_new_for_xml(xml, NULL);
    static const GDBusInterfaceVTable vtable = {on_call, NULL, NULL, {0}};
    /* The object is registered before the name is requested, so a call that arrives as soon as the
       name is owned finds its handler. */
    g_dbus_connection_register_object(bus, "/org/freedesktop/Notifications", info->interfaces[0], &vtable, NULL, NULL, NULL);
    g_bus_own_name_on_connection(bus, "org.freedesktop.Notifications", G_BUS_NAME_OWNER_FLAGS_NONE, on_acquired, on_lost,
                                 NULL, NULL);
    /* G_IO_HUP is watched too, so a closed stdin still wakes on_stdin, whose failed read then
       exits. */
    g_io_add_watch(g_io_channel_unix_new(0), G_IO_IN | G_IO_HUP, on_stdin, NULL);
    g_main_loop_run(g_main_loop_new(NULL, FALSE));
    return 0;
}
