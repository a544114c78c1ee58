/*
 * Checks an address, starts the opener as a child process and remembers its pid in the context.
 * Each Open first collects the children that have exited, so the last one started stays
 * uncollected until the next call.
 */
#include "engine/services/UrlOpener.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "engine/core/Context.h"
#include "engine/core/Log.h"

extern char** environ;

namespace eng {
namespace {

// Openers started and not yet collected.
struct UrlOpenerState {
    std::vector<pid_t> children;
};

void CollectFinished() {
    auto& kids = Context::Current().Get<UrlOpenerState>().children;
    std::erase_if(kids, [](pid_t pid) {
        int status = 0;
        // Returns 0 while the child still runs, its pid once it has exited, and -1 when there is
        // no such child; the last two both drop the entry.
        return ::waitpid(pid, &status, WNOHANG) != 0;  // done, or not ours any more
    });
}

}  // namespace

bool UrlOpener::IsWebAddress(const std::string& url) {
    const bool scheme = url.rfind("https://", 0) == 0 || url.rfind("http://", 0) == 0;
    if (!scheme) return false;
    // Unsigned, so UTF-8 bytes from 0x80 up pass instead of comparing as negative.
    for (unsigned char c : url)
        if (c <= ' ' || c == 0x7f) return false;
    return true;
}

std::vector<std::string> UrlOpener::Command(const std::string& url) {
    return {"xdg-open", url};
}

bool UrlOpener::Open(const std::string& url) {
    CollectFinished();
    if (!IsWebAddress(url)) {
        EngineLog::Warning("not opening '" + url + "': not a web address");
        return false;
    }
    std::vector<std::string> args = Command(url);
    // These pointers lead into the strings of args, which must stay alive and unchanged until the
    // spawn returns; the list has to end with a null.
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    const int rc = ::posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), environ);
    // The spawn call returns the error number itself, so errno is not consulted.
    if (rc != 0) {
        EngineLog::Warning("cannot start " + args[0] + ": " + std::strerror(rc));
        return false;
    }
    Context::Current().Get<UrlOpenerState>().children.push_back(pid);
    return true;
}

}  // namespace eng
