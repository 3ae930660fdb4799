// A stand-in for systemd-logind on the bus in DBUS_SYSTEM_BUS_ADDRESS, for
// lockers that will not run without one (xss-lock): one session, a sleep
// inhibitor that is an open pipe, and every call it gets printed as
// "Method args" on a line of its own. Prints "ready" once it owns the name.
#include <gio/gio.h>
#include <gio/gunixfdlist.h>
#include <unistd.h>

#include <cstdio>

namespace {

constexpr const char* kIntrospection = R"(<node>
  <interface name="org.freedesktop.login1.Manager">
    <method name="GetSession"><arg type="s" direction="in"/><arg type="o" direction="out"/></method>
    <method name="GetSessionByPID"><arg type="u" direction="in"/><arg type="o" direction="out"/></method>
    <method name="Inhibit">
      <arg type="s" direction="in"/><arg type="s" direction="in"/><arg type="s" direction="in"/>
      <arg type="s" direction="in"/><arg type="h" direction="out"/>
    </method>
  </interface>
  <interface name="org.freedesktop.login1.Session">
    <method name="SetIdleHint"><arg type="b" direction="in"/></method>
    <method name="SetLockedHint"><arg type="b" direction="in"/></method>
  </interface>
</node>)";
constexpr const char* kSessionPath = "/org/freedesktop/login1/session/e2e";

void Called(GDBusConnection*, const char*, const char*, const char*, const char* method, GVariant* args,
            GDBusMethodInvocation* invocation, gpointer) {
    gchar* text = g_variant_print(args, FALSE);
    std::printf("%s %s\n", method, text);
    std::fflush(stdout);
    g_free(text);
    if (g_str_has_prefix(method, "GetSession")) {
        g_dbus_method_invocation_return_value(invocation, g_variant_new("(o)", kSessionPath));
    } else if (g_str_equal(method, "Inhibit")) {
        int ends[2];
        if (pipe(ends) != 0) {
            g_dbus_method_invocation_return_error_literal(invocation, G_IO_ERROR, G_IO_ERROR_FAILED, "no pipe");
            return;
        }
        GUnixFDList* fds = g_unix_fd_list_new_from_array(&ends[0], 1);  // takes the read end
        g_dbus_method_invocation_return_value_with_unix_fd_list(invocation, g_variant_new("(h)", 0), fds);
        g_object_unref(fds);  // the write end stays open: the lock is held while we run
    } else {
        g_dbus_method_invocation_return_value(invocation, nullptr);
    }
}

const GDBusInterfaceVTable kVTable = {Called, nullptr, nullptr, {}};

void Acquired(GDBusConnection*, const char*, gpointer) {
    std::printf("ready\n");
    std::fflush(stdout);
}

void Lost(GDBusConnection*, const char*, gpointer loop) {
    std::fprintf(stderr, "fake_logind: cannot own org.freedesktop.login1\n");
    g_main_loop_quit(static_cast<GMainLoop*>(loop));
}

}  // namespace

int main() {
    GError* error = nullptr;
    GDBusConnection* bus = g_bus_get_sync(G_BUS_TYPE_SYSTEM, nullptr, &error);
    if (!bus) {
        std::fprintf(stderr, "fake_logind: %s\n", error->message);
        return 1;
    }
    GDBusNodeInfo* node = g_dbus_node_info_new_for_xml(kIntrospection, nullptr);
    g_dbus_connection_register_object(bus, "/org/freedesktop/login1", node->interfaces[0], &kVTable, nullptr, nullptr,
                                      nullptr);
    g_dbus_connection_register_object(bus, kSessionPath, node->interfaces[1], &kVTable, nullptr, nullptr, nullptr);
    GMainLoop* loop = g_main_loop_new(nullptr, FALSE);
    g_bus_own_name_on_connection(bus, "org.freedesktop.login1", G_BUS_NAME_OWNER_FLAGS_NONE, Acquired, Lost, loop,
                                 nullptr);
    g_main_loop_run(loop);  // until the test kills it, or the name is taken
    return 1;
}
