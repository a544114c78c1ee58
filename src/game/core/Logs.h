#pragma once
// The game's levelled logger. Every argument is turned into text and the texts are joined
// with ", "; written lines go to the engine's log at its ordinary level. Errors carry a
// marker in front and are also handed to the error sink (analytics, set where the game is
// wired). Its settings live in the run's context and keep their defaults for the whole run
// (Log and above, no debug channel).
#include <fmt/format.h>

#include <any>
#include <concepts>
#include <cstddef>
#include <functional>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <type_traits>

#include "engine/core/Math.h"
#include "game/core/BigInteger.h"

class Logs {
  public:
    enum class Level { Info = 1, Log = 2, Warning = 3, Error = 4 };
    static constexpr std::string_view ErrorMarker = "~~## ERROR ##~~";

    static Level level();
    static void setLevel(Level l);
    static bool enableDebug();
    static void setEnableDebug(bool on);
    // Errors written in this run (for the run report).
    static int errorCount();
    // Where each error's text goes besides the log; without one errors stay in the log.
    using ErrorSink = std::function<void(const std::string& text)>;
    static void setErrorSink(ErrorSink sink);

    template <class... A>
    static void Debug(const A&... msgs) {
        if (enableDebug()) Write(getString(msgs...));
    }
    template <class... A>
    static void Info(const A&... msgs) {
        if (level() <= Level::Info) Write(getString(msgs...));
    }
    template <class... A>
    static void Log(const A&... msgs) {
        if (level() <= Level::Log) Write(getString(msgs...));
    }
    template <class... A>
    static void Warning(const A&... msgs) {
        if (level() <= Level::Warning) Write(getString(msgs...));
    }
    template <class... A>
    static void Error(const A&... msgs) {
        if (level() <= Level::Error) WriteError(getString(msgs...));
    }
    // An error that a run may meet every frame (a table row the shipped data check should
    // have caught): written the first time its text comes up in the run, then kept quiet.
    template <class... A>
    static void ErrorOnce(const A&... msgs) {
        if (level() <= Level::Error && FirstTime(getString(msgs...)))
            WriteError(getString(msgs...));
    }

    // The arguments' texts in order, joined by ", ".
    template <class... A>
    static std::string getString(const A&... msgs) {
        std::string out;
        bool first = true;
        ((out += (first ? "" : ", "), out += ToText(msgs), first = false), ...);
        return out;
    }

    // The text form of one logged object: "null" for nothing, vectors with four decimals,
    // numbers and amounts in plain decimal, anything else by its own text form.
    template <class T>
    static std::string ToText(const T& v) {
        using D = std::decay_t<T>;
        if constexpr (std::is_same_v<D, std::nullptr_t>) {
            return "null";
        } else if constexpr (std::is_array_v<T>) {
            return std::string(std::string_view(v));
        } else if constexpr (std::is_same_v<D, char*> || std::is_same_v<D, const char*>) {
            return v ? std::string(v) : std::string("null");
        } else if constexpr (std::is_convertible_v<const T&, std::string_view>) {
            return std::string(std::string_view(v));
        } else if constexpr (std::is_same_v<D, bool>) {
            return v ? "true" : "false";
        } else if constexpr (std::is_same_v<D, char>) {
            return std::string(1, v);
        } else if constexpr (std::is_arithmetic_v<D> || std::is_enum_v<D>) {
            if constexpr (std::is_enum_v<D>)
                return fmt::format("{}", static_cast<std::underlying_type_t<D>>(v));
            else
                return fmt::format("{}", v);
        } else if constexpr (std::is_same_v<D, eng::Vec2>) {
            return Vec2Text(v);
        } else if constexpr (std::is_same_v<D, eng::Vec3>) {
            return Vec3Text(v);
        } else if constexpr (std::is_same_v<D, BigInteger>) {
            return v.ToString();
        } else if constexpr (std::is_same_v<D, std::any>) {
            return AnyText(v);
        } else if constexpr (std::is_pointer_v<D>) {
            if (!v) return "null";
            return ToText(*v);
        } else if constexpr (requires {
                                 v.has_value();
                                 *v;
                             }) {
            return v ? ToText(*v) : std::string("null");
        } else if constexpr (fmt::is_formattable<D>::value) {
            return fmt::format("{}", v);
        } else {
            std::ostringstream os;
            os << v;
            return os.str();
        }
    }

  private:
    static void Write(const std::string& text);
    static void WriteError(const std::string& text);
    static bool FirstTime(const std::string& text);
    // Hands the text to the error sink; an error raised by the sink itself stays local.
    static void ForwardErrorToSink(const std::string& text);
    static std::string Vec2Text(eng::Vec2 v);
    static std::string Vec3Text(eng::Vec3 v);
    static std::string AnyText(const std::any& v);
};
