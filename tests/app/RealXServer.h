#pragma once
// A real X server for one test: Xvfb on a display number it picks itself, with or without a
// window manager (openbox), stopped at the end. Settle() waits, without guessing a delay,
// until the server and the window manager have handled every request about a window.
#include <SDL.h>
#include <sys/types.h>

#include <string>

namespace testutil {

class RealXServer {
  public:
    static constexpr int kWidth = 1600, kHeight = 1000;

    explicit RealXServer(bool windowManager);
    ~RealXServer();
    RealXServer(const RealXServer&) = delete;
    RealXServer& operator=(const RealXServer&) = delete;

    bool ok() const { return m_error.empty(); }
    // Why it did not start; `missing()` when a program is not installed at all.
    const std::string& error() const { return m_error; }
    bool missing() const { return m_missing; }
    const std::string& display() const { return m_display; }

    // Flushes SDL's requests about `window`, then (with a window manager) asks the manager
    // something and waits for its answer: the manager handles requests in order, so every
    // earlier move, resize or fullscreen of `window` has been dealt with. False, with `why`,
    // when no answer comes within a few seconds.
    bool Settle(SDL_Window* window, std::string& why);

  private:
    bool StartServer();
    bool StartWindowManager();
    bool StartProbe();
    // Asks the manager something about our probe window and waits for the answer.
    bool AskManager();

    pid_t m_server = -1, m_manager = -1;
    void* m_connection = nullptr;  // our own Display*, for the manager's answers
    unsigned long m_probe = 0;     // our window, which the manager answers about
    std::string m_display, m_error;
    bool m_missing = false;
};

}  // namespace testutil
