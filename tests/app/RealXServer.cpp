#include "RealXServer.h"

#include <SDL_syswm.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <vector>

extern char** environ;

namespace testutil {
namespace {

using Clock = std::chrono::steady_clock;
constexpr auto kStartLimit = std::chrono::seconds(15);
constexpr auto kAnswerLimit = std::chrono::seconds(5);

std::string FindProgram(const std::string& name) {
    const char* path = std::getenv("PATH");
    std::string dirs = path ? path : "/usr/bin:/bin";
    size_t start = 0;
    while (start <= dirs.size()) {
        size_t end = dirs.find(':', start);
        if (end == std::string::npos) end = dirs.size();
        const std::string file = dirs.substr(start, end - start) + "/" + name;
        if (::access(file.c_str(), X_OK) == 0) return file;
        start = end + 1;
    }
    return "";
}

// Starts `argv` with its output thrown away, `keepFd` as its descriptor 3 when >= 0, killed
// if the test dies first.
pid_t Spawn(const std::string& program, const std::vector<std::string>& args,
            const std::vector<std::string>& env, int keepFd) {
    std::vector<char*> argv, envp;
    argv.push_back(const_cast<char*>(program.c_str()));
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    for (const std::string& e : env) envp.push_back(const_cast<char*>(e.c_str()));
    envp.push_back(nullptr);
    const pid_t pid = ::fork();
    if (pid != 0) return pid;
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    const int null = ::open("/dev/null", O_RDWR);
    ::dup2(null, 0);
    ::dup2(null, 1);
    ::dup2(null, 2);
    if (keepFd >= 0) ::dup2(keepFd, 3);
    ::execve(argv[0], argv.data(), envp.data());
    ::_exit(127);
}

void Stop(pid_t& pid) {
    if (pid <= 0) return;
    ::kill(pid, SIGTERM);
    int status = 0;
    ::waitpid(pid, &status, 0);
    pid = -1;
}

bool Exited(pid_t pid) {
    int status = 0;
    return ::waitpid(pid, &status, WNOHANG) == pid;
}

// Waits for the connection to have something to read, at most until `until`.
void WaitReadable(Display* d, Clock::time_point until) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - Clock::now());
    pollfd p{ConnectionNumber(d), POLLIN, 0};
    // Short slices, so that a manager that died is noticed.
    ::poll(&p, 1, int(std::clamp<long long>(left.count(), 0, 100)));
}

}  // namespace

RealXServer::RealXServer(bool windowManager) {
    if (StartServer() && windowManager) StartWindowManager();
}

RealXServer::~RealXServer() {
    if (m_connection) XCloseDisplay(static_cast<Display*>(m_connection));
    Stop(m_manager);
    Stop(m_server);
}

bool RealXServer::StartServer() {
    const std::string xvfb = FindProgram("Xvfb");
    if (xvfb.empty()) {
        m_missing = true;
        m_error =
            "Xvfb is not installed (Debian package xvfb; scripts/install-deps.sh installs it)";
        return false;
    }
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC) != 0) {
        m_error = "no pipe for Xvfb";
        return false;
    }
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) env.emplace_back(*e);
    // -displayfd: the server picks a free display number and writes it once it is ready.
    m_server = Spawn(xvfb,
                     {"-displayfd", "3", "-screen", "0",
                      std::to_string(kWidth) + "x" + std::to_string(kHeight) + "x24", "-nolisten",
                      "tcp", "-noreset"},
                     env, fds[1]);
    ::close(fds[1]);
    std::string number;
    const auto until = Clock::now() + kStartLimit;
    while (Clock::now() < until) {
        pollfd p{fds[0], POLLIN, 0};
        if (::poll(&p, 1, 100) <= 0) continue;
        char c = 0;
        if (::read(fds[0], &c, 1) != 1) break;  // the server quit without a display
        if (c == '\n') break;
        number += c;
    }
    ::close(fds[0]);
    if (number.empty()) {
        m_error = "Xvfb did not start within 15 s (or quit at once)";
        return false;
    }
    m_display = ":" + number;
    m_connection = XOpenDisplay(m_display.c_str());
    if (!m_connection) {
        m_error = "cannot connect to Xvfb on " + m_display;
        return false;
    }
    return true;
}

bool RealXServer::StartWindowManager() {
    const std::string openbox = FindProgram("openbox");
    if (openbox.empty()) {
        m_missing = true;
        m_error =
            "openbox is not installed (Debian package openbox; scripts/install-deps.sh "
            "installs it)";
        return false;
    }
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e)
        if (std::strncmp(*e, "DISPLAY=", 8) != 0) env.emplace_back(*e);
    env.push_back("DISPLAY=" + m_display);
    m_manager = Spawn(openbox, {"--sm-disable"}, env, -1);
    // A manager that runs names itself on the root window.
    auto* d = static_cast<Display*>(m_connection);
    const Window root = DefaultRootWindow(d);
    const Atom check = XInternAtom(d, "_NET_SUPPORTING_WM_CHECK", False);
    XSelectInput(d, root, PropertyChangeMask);
    const auto until = Clock::now() + kStartLimit;
    while (Clock::now() < until) {
        Atom type = 0;
        int format = 0;
        unsigned long count = 0, after = 0;
        unsigned char* data = nullptr;
        XGetWindowProperty(d, root, check, 0, 1, False, XA_WINDOW, &type, &format, &count, &after,
                           &data);
        if (data) XFree(data);
        if (count == 1) {
            XSelectInput(d, root, NoEventMask);
            return StartProbe();
        }
        if (Exited(m_manager)) {
            m_manager = -1;
            m_error = "openbox quit at start";
            return false;
        }
        WaitReadable(d, until);
        while (XPending(d)) {
            XEvent e;
            XNextEvent(d, &e);
        }
    }
    m_error = "openbox did not take the screen within 15 s";
    return false;
}

bool RealXServer::StartProbe() {
    // A small window of our own in the corner, managed like any other.
    auto* d = static_cast<Display*>(m_connection);
    m_probe = XCreateSimpleWindow(d, DefaultRootWindow(d), kWidth - 8, kHeight - 8, 8, 8, 0, 0, 0);
    XSelectInput(d, m_probe, StructureNotifyMask);
    const auto until = Clock::now() + kStartLimit;
    bool mapped = false;
    while (!mapped && Clock::now() < until) {
        // Asked again until it shows: a manager still starting may drop the first request.
        XMapWindow(d, m_probe);
        XFlush(d);
        if (!XPending(d)) WaitReadable(d, until);
        while (XPending(d)) {
            XEvent e;
            XNextEvent(d, &e);
            if (e.type == MapNotify && e.xmap.window == m_probe) mapped = true;
        }
    }
    // The manager's own moves of it at the start are answered before ours.
    if (!mapped || !AskManager()) {
        m_error = "openbox did not manage a window within 15 s";
        return false;
    }
    return true;
}

bool RealXServer::Settle(SDL_Window* window, std::string& why) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) {
        why = "the window is not an X11 window";
        return false;
    }
    Display* sdl = info.info.x11.display;
    XSync(sdl, False);
    if (m_manager > 0) {
        if (!AskManager()) {
            why = "the window manager did not answer within 5 s";
            return false;
        }
        // Whatever the manager sent SDL's window before its answer is now in SDL's queue.
        XSync(sdl, False);
    }
    return true;
}

bool RealXServer::AskManager() {
    // A manager must answer a client's configure request, even one that changes nothing,
    // and it handles requests in order: once it answers ours about our own window, it has
    // dealt with everything SDL asked before.
    auto* d = static_cast<Display*>(m_connection);
    XWindowChanges none{};
    XConfigureWindow(d, m_probe, CWBorderWidth, &none);
    XFlush(d);
    const auto until = Clock::now() + kAnswerLimit;
    while (Clock::now() < until) {
        if (!XPending(d)) WaitReadable(d, until);
        while (XPending(d)) {
            XEvent e;
            XNextEvent(d, &e);
            if (e.type == ConfigureNotify && e.xconfigure.send_event &&
                e.xconfigure.window == m_probe)
                return true;
        }
    }
    return false;
}

}  // namespace testutil
