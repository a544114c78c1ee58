#pragma once
// Opens a web address with the desktop's opener (xdg-open). The opener is started directly
// with the address as its one argument, never through a shell, so an address cannot run
// commands; it is not waited for, and its exit is collected on a later call so no finished
// child lingers.
#include <string>
#include <vector>

namespace eng {

class UrlOpener {
  public:
    // False (and a logged line) when the address is not http(s) or the opener cannot start.
    static bool Open(const std::string& url);
    // The argument list Open runs for `url`.
    static std::vector<std::string> Command(const std::string& url);
    // Whether `url` is an http or https address without spaces or control characters.
    static bool IsWebAddress(const std::string& url);
};

}  // namespace eng
