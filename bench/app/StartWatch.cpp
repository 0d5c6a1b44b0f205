// Times a program's start from outside, the same way for any program: starts it on the X
// display of $DISPLAY and watches the display and the process until the program is idle.
//
//   tarnix_start_watch [--quiet MS] [--timeout S] PROGRAM [ARGUMENTS...]
//
// Prints one JSON line and ends the program (SIGTERM):
//
//   mapped_ms   from just before the exec to the X server's MapNotify of the program's first
//               top-level window (its _NET_WM_PID is the program's), seen on the root window
//   painted_ms  to the first drawing inside that window (a DAMAGE report on the root window)
//   idle_ms     to the end of the last CPU use before --quiet ms (default 300) without any,
//               once the window has been mapped and painted; the CPU time of every thread is
//               read from /proc/PID/task/*/schedstat every millisecond
//   cpu_ms      the CPU time all its threads had used by then: unlike the times above, it
//               hardly changes with the load of the machine
//   rss_kib, pss_kib, uss_kib   the memory at that moment (VmRSS; Pss and the private pages of
//               /proc/PID/smaps_rollup)
//   width, height               the mapped window's size
//
// or {"error": "..."} with exit status 1. Nothing is added to either side but the watcher's own
// reaction time to an event or a CPU reading, which is the same for every program.

#include <xcb/damage.h>
#include <xcb/xcb.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fstream>
#include <memory>
#include <optional>
#include <poll.h>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

extern char** environ;

namespace {

double nowMs() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
}

// CPU time of every thread of the process so far, in nanoseconds; nullopt once it is gone.
std::optional<unsigned long long> cpuNs(pid_t pid) {
    const std::string tasks = "/proc/" + std::to_string(pid) + "/task";
    DIR* dir = opendir(tasks.c_str());
    if (!dir)
        return std::nullopt;
    unsigned long long total = 0;
    while (const dirent* entry = readdir(dir)) {
        if (entry->d_name[0] == '.')
            continue;
        std::ifstream stat(tasks + "/" + entry->d_name + "/schedstat");
        unsigned long long running = 0;
        if (stat >> running)
            total += running;
    }
    closedir(dir);
    return total;
}

// One "Key:   value kB" field of a /proc file, in KiB; 0 when it is missing.
long procField(const std::string& file, const std::string& key) {
    std::ifstream in(file);
    std::string line;
    while (std::getline(in, line)) {
        if (line.rfind(key + ":", 0) == 0)
            return std::strtol(line.c_str() + key.size() + 1, nullptr, 10);
    }
    return 0;
}

[[noreturn]] void fail(const std::string& why) {
    std::printf("{\"error\": \"%s\"}\n", why.c_str());
    std::exit(1);
}

struct Reply {
    void operator()(void* p) const { std::free(p); }
};
template <class T> using ReplyPtr = std::unique_ptr<T, Reply>;

xcb_atom_t atom(xcb_connection_t* x, const char* name) {
    ReplyPtr<xcb_intern_atom_reply_t> reply(xcb_intern_atom_reply(
        x, xcb_intern_atom(x, 0, static_cast<uint16_t>(std::strlen(name)), name), nullptr));
    return reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
}

// The _NET_WM_PID of a window, 0 when it has none.
pid_t windowPid(xcb_connection_t* x, xcb_window_t window, xcb_atom_t netWmPid) {
    ReplyPtr<xcb_get_property_reply_t> reply(xcb_get_property_reply(
        x, xcb_get_property(x, 0, window, netWmPid, XCB_ATOM_CARDINAL, 0, 1), nullptr));
    if (!reply || xcb_get_property_value_length(reply.get()) != 4)
        return 0;
    return static_cast<pid_t>(*static_cast<uint32_t*>(xcb_get_property_value(reply.get())));
}

bool intersects(const xcb_rectangle_t& a, int x, int y, int w, int h) {
    return a.x < x + w && x < a.x + a.width && a.y < y + h && y < a.y + a.height;
}

} // namespace

int main(int argc, char** argv) {
    double quietMs = 300;
    double timeoutMs = 60000;
    int first = 1;
    for (; first < argc && argv[first][0] == '-'; first += 2) {
        if (first + 1 >= argc)
            fail("usage: tarnix_start_watch [--quiet MS] [--timeout S] PROGRAM [ARGUMENTS...]");
        if (std::strcmp(argv[first], "--quiet") == 0)
            quietMs = std::atof(argv[first + 1]);
        else if (std::strcmp(argv[first], "--timeout") == 0)
            timeoutMs = std::atof(argv[first + 1]) * 1e3;
        else
            fail(std::string("unknown option ") + argv[first]);
    }
    if (first >= argc)
        fail("usage: tarnix_start_watch [--quiet MS] [--timeout S] PROGRAM [ARGUMENTS...]");

    xcb_connection_t* x = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(x))
        fail("cannot open the display");
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(x)).data->root;
    const xcb_query_extension_reply_t* damage = xcb_get_extension_data(x, &xcb_damage_id);
    if (!damage || !damage->present)
        fail("the display has no DAMAGE extension");
    ReplyPtr<xcb_damage_query_version_reply_t> version(xcb_damage_query_version_reply(
        x, xcb_damage_query_version(x, XCB_DAMAGE_MAJOR_VERSION, XCB_DAMAGE_MINOR_VERSION),
        nullptr));
    const xcb_atom_t netWmPid = atom(x, "_NET_WM_PID");

    // Top-level windows being mapped, and every drawing on the screen.
    const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_change_window_attributes(x, root, XCB_CW_EVENT_MASK, &mask);
    xcb_damage_create(x, xcb_generate_id(x), root, XCB_DAMAGE_REPORT_LEVEL_RAW_RECTANGLES);
    ReplyPtr<xcb_get_input_focus_reply_t> sync(
        xcb_get_input_focus_reply(x, xcb_get_input_focus(x), nullptr));
    while (xcb_generic_event_t* old = xcb_poll_for_event(x))
        std::free(old);

    const double start = nowMs();
    pid_t pid = 0;
    if (posix_spawnp(&pid, argv[first], nullptr, nullptr, argv + first, environ) != 0)
        fail(std::string("cannot start ") + argv[first]);

    std::optional<double> mapped, painted;
    xcb_window_t window = 0;
    int wx = 0, wy = 0, ww = 0, wh = 0;
    unsigned long long cpu = 0;
    double lastBusy = start;
    pollfd display{xcb_get_file_descriptor(x), POLLIN, 0};
    for (;;) {
        poll(&display, 1, 1);
        const double now = nowMs();
        while (xcb_generic_event_t* event = xcb_poll_for_event(x)) {
            const uint8_t type = event->response_type & 0x7F;
            if (type == XCB_MAP_NOTIFY && !mapped) {
                const auto* map = reinterpret_cast<xcb_map_notify_event_t*>(event);
                if (!map->override_redirect && windowPid(x, map->window, netWmPid) == pid) {
                    mapped = now;
                    window = map->window;
                    ReplyPtr<xcb_get_geometry_reply_t> g(
                        xcb_get_geometry_reply(x, xcb_get_geometry(x, window), nullptr));
                    if (g) {
                        wx = g->x;
                        wy = g->y;
                        ww = g->width;
                        wh = g->height;
                    }
                }
            } else if (type == damage->first_event + XCB_DAMAGE_NOTIFY && mapped && !painted) {
                const auto* drawn = reinterpret_cast<xcb_damage_notify_event_t*>(event);
                if (intersects(drawn->area, wx, wy, ww, wh))
                    painted = now;
            }
            std::free(event);
        }
        if (xcb_connection_has_error(x))
            fail("the display went away");

        const std::optional<unsigned long long> used = cpuNs(pid);
        int status = 0;
        if (!used || waitpid(pid, &status, WNOHANG) == pid)
            fail(std::string(argv[first]) + " ended before it was idle");
        if (*used != cpu) {
            cpu = *used;
            lastBusy = now;
        }
        if (mapped && painted && now - lastBusy >= quietMs)
            break;
        if (now - start > timeoutMs) {
            kill(pid, SIGKILL);
            waitpid(pid, &status, 0);
            fail(mapped ? "no quiet moment before the time-out" : "no window before the time-out");
        }
    }

    const std::string proc = "/proc/" + std::to_string(pid);
    const long rss = procField(proc + "/status", "VmRSS");
    const long pss = procField(proc + "/smaps_rollup", "Pss");
    const long uss = procField(proc + "/smaps_rollup", "Private_Clean") +
                     procField(proc + "/smaps_rollup", "Private_Dirty");
    kill(pid, SIGTERM);
    int status = 0;
    for (int i = 0; i < 200 && waitpid(pid, &status, WNOHANG) == 0; ++i)
        usleep(50000);
    if (waitpid(pid, &status, WNOHANG) == 0) {
        kill(pid, SIGKILL);
        waitpid(pid, &status, 0);
    }
    xcb_disconnect(x);

    std::printf("{\"mapped_ms\": %.3f, \"painted_ms\": %.3f, \"idle_ms\": %.3f, \"cpu_ms\": %.3f, "
                "\"rss_kib\": %ld, \"pss_kib\": %ld, \"uss_kib\": %ld, \"width\": %d, "
                "\"height\": %d}\n",
                *mapped - start, *painted - start, std::max(lastBusy, *painted) - start,
                static_cast<double>(cpu) / 1e6, rss, pss, uss, ww, wh);
    return 0;
}
