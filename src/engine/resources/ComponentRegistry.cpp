/*
 * Supplies the current context's registry and the helpers that field readers share: colour parsing
 * and the lookup of referenced objects and components. Bad colours and unknown objects throw
 * TemplateError, while FindComponentByType returns null and leaves the error to its caller.
 */
#include "engine/resources/ComponentRegistry.h"

#include <cstdio>

#include "engine/core/Context.h"

namespace eng {

ComponentRegistry& ComponentRegistry::Instance() {
    return Context::Current().Get<ComponentRegistry>();
}

namespace detail {

Color ParseColor(const Json& j) {
    if (j.is_string()) {
        std::string s = j.get<std::string>();
        if (!s.empty() && s[0] == '#') s = s.substr(1);
        // The length check also bounds the loop below: eight digits exactly fill 32 bits, so v
        // cannot overflow.
        if (s.size() != 6 && s.size() != 8)
            throw TemplateError("expected a colour \"#RRGGBB\" or \"#RRGGBBAA\"");
        unsigned v = 0;
        for (char ch : s) {
            int d = (ch >= '0' && ch <= '9')   ? ch - '0'
                    : (ch >= 'a' && ch <= 'f') ? ch - 'a' + 10
                    : (ch >= 'A' && ch <= 'F') ? ch - 'A' + 10
                                               : -1;
            if (d < 0) throw TemplateError("bad hexadecimal digit in colour");
            v = v * 16 + unsigned(d);
        }
        if (s.size() == 6) return Color::Rgb(v);
        // Red is the highest byte and alpha the lowest: "#FF800080" gives 1, about 0.5, 0 and
        // about 0.5.
        return {((v >> 24) & 255) / 255.f, ((v >> 16) & 255) / 255.f, ((v >> 8) & 255) / 255.f,
                (v & 255) / 255.f};
    }
    if (j.is_array() && (j.size() == 3 || j.size() == 4)) {
        for (auto& e : j)
            if (!e.is_number()) throw TemplateError("expected colour components as numbers 0..1");
        // Array components are taken as given, without clamping; a missing fourth means opaque.
        return {j[0].get<float>(), j[1].get<float>(), j[2].get<float>(),
                j.size() == 4 ? j[3].get<float>() : 1.f};
    }
    throw TemplateError("expected a colour \"#RRGGBB\", \"#RRGGBBAA\" or [r, g, b, a]");
}

GameObject* ResolveRef(TemplateBuild& b, std::string_view path) {
    GameObject* go = b.FindObjectAt(path);
    if (!go)
        throw TemplateError("reference '" + std::string(path) +
                            "': no such object in the template");
    return go;
}

Component* FindComponentByType(GameObject& go, std::string_view typeName) {
    // Names must match exactly, so a base type's name does not find a derived component that
    // reports its own. Of several matches the first wins.
    for (auto& c : go.components())
        if (typeName == c->TypeName()) return c.get();
    return nullptr;
}

}  // namespace detail
}  // namespace eng
