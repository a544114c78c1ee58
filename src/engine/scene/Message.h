#pragma once
// Messages sent by name ("OnTouchDown", "OnCloseAnim", ...). A component lists the names
// it answers once, in a static table; a name without a receiver is simply ignored.
#include <any>
#include <span>
#include <string_view>

namespace eng {

class Component;
using MessageArg = std::any;

struct MessageEntry {
    std::string_view name;
    void (*fn)(Component&, const MessageArg&);
};
using MessageTable = std::span<const MessageEntry>;

namespace detail {
template <class>
struct MemberTraits;
template <class C>
struct MemberTraits<void (C::*)()> {
    using Class = C;
    static constexpr bool takesArg = false;
};
template <class C>
struct MemberTraits<void (C::*)(const MessageArg&)> {
    using Class = C;
    static constexpr bool takesArg = true;
};
}  // namespace detail

// Msg<&MyComponent::OnCloseAnim>("OnCloseAnim"): an entry calling a member that takes
// nothing or the message argument.
template <auto M>
constexpr MessageEntry Msg(std::string_view name) {
    using Tr = detail::MemberTraits<decltype(M)>;
    return {name, [](Component& c, const MessageArg& a) {
                auto& self = static_cast<typename Tr::Class&>(c);
                if constexpr (Tr::takesArg)
                    (self.*M)(a);
                else {
                    (void)a;
                    (self.*M)();
                }
            }};
}

}  // namespace eng
