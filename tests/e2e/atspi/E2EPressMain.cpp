// Presses a button or menu entry of another program through the accessibility bus:
//   murvo_e2e_press <pid> <name prefix> [timeout seconds]
// Looks through the program's accessible objects (the program with that process id) for a
// showing object with an action whose name starts with the prefix, and runs its first action.
// Tries again until the time-out (default 10 s). Exits 0 when pressed, 1 when nothing matched,
// 2 on bad arguments. Prints what it pressed, or the names it saw.
#include <atspi/atspi.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <set>
#include <string>
#include <thread>

namespace {

struct Search {
    std::string prefix;
    std::set<std::string> seen;
};

bool showing(AtspiAccessible* object) {
    AtspiStateSet* states = atspi_accessible_get_state_set(object);
    if (!states) return false;
    const bool result = atspi_state_set_contains(states, ATSPI_STATE_SHOWING);
    g_object_unref(states);
    return result;
}

// Depth-first; answers true once something was pressed.
bool pressIn(AtspiAccessible* object, Search& search, int depth) {
    if (!object || depth > 40) return false;
    GError* error = nullptr;
    gchar* name = atspi_accessible_get_name(object, &error);
    if (error) g_clear_error(&error);
    const std::string text = name ? name : "";
    g_free(name);
    if (!text.empty()) search.seen.insert(text);
    if (!text.empty() && text.rfind(search.prefix, 0) == 0 && showing(object)) {
        if (AtspiAction* action = atspi_accessible_get_action_iface(object)) {
            const gint count = atspi_action_get_n_actions(action, &error);
            if (error) g_clear_error(&error);
            bool pressed = false;
            if (count > 0) {
                pressed = atspi_action_do_action(action, 0, &error);
                if (error) {
                    std::fprintf(stderr, "action failed on \"%s\": %s\n", text.c_str(), error->message);
                    g_clear_error(&error);
                    pressed = false;
                }
            }
            g_object_unref(action);
            if (pressed) {
                std::printf("pressed %s\n", text.c_str());
                return true;
            }
        }
    }
    const gint children = atspi_accessible_get_child_count(object, &error);
    if (error) {
        g_clear_error(&error);
        return false;
    }
    for (gint i = 0; i < children; ++i) {
        AtspiAccessible* child = atspi_accessible_get_child_at_index(object, i, &error);
        if (error) {
            g_clear_error(&error);
            continue;
        }
        const bool done = pressIn(child, search, depth + 1);
        if (child) g_object_unref(child);
        if (done) return true;
    }
    return false;
}

bool pressOnce(int pid, Search& search) {
    AtspiAccessible* desktop = atspi_get_desktop(0);
    GError* error = nullptr;
    const gint apps = atspi_accessible_get_child_count(desktop, &error);
    if (error) g_clear_error(&error);
    bool pressed = false;
    for (gint i = 0; i < apps && !pressed; ++i) {
        AtspiAccessible* app = atspi_accessible_get_child_at_index(desktop, i, &error);
        if (error) {
            g_clear_error(&error);
            continue;
        }
        if (!app) continue;
        const guint appPid = atspi_accessible_get_process_id(app, &error);
        if (error) g_clear_error(&error);
        if (static_cast<int>(appPid) == pid) pressed = pressIn(app, search, 0);
        g_object_unref(app);
    }
    g_object_unref(desktop);
    return pressed;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s <pid> <name prefix> [timeout seconds]\n", argv[0]);
        return 2;
    }
    const int pid = std::atoi(argv[1]);
    Search search{argv[2], {}};
    const double timeout = argc > 3 ? std::atof(argv[3]) : 10.0;
    if (atspi_init() < 0) {
        std::fprintf(stderr, "the accessibility bus is not reachable\n");
        return 1;
    }
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(timeout);
    do {
        if (pressOnce(pid, search)) return 0;
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
    } while (std::chrono::steady_clock::now() < deadline);
    std::fprintf(stderr, "nothing named \"%s\" to press; names seen:", search.prefix.c_str());
    for (const auto& name : search.seen) std::fprintf(stderr, " [%s]", name.c_str());
    std::fprintf(stderr, "\n");
    return 1;
}
