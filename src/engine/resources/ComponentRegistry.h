#pragma once
// Every component type that templates may name registers here once: its name, how to
// make one, and its fields with how to read each from JSON. Each run context has its own,
// filled by explicit functions (RegisterGameComponents and the engine's Register*Components)
// when the run starts, so a test's own types never reach the next test.
#include <functional>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"

namespace eng {

using Json = nlohmann::json;

// A data error in a template: the loader adds the file and key path.
class TemplateError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// Handed to field readers while a template is built: resolves references to other objects
// of the same template once the whole tree exists.
class TemplateBuild {
  public:
    // Sets `target` from the reference text `ref` once the tree is complete.
    using RefResolver = void (*)(void* target, std::string_view ref, TemplateBuild& build);

    virtual ~TemplateBuild() = default;
    // Object of the template by path relative to its root ("" or "." = root, "a/b").
    virtual GameObject* FindObject(const std::string& path) = 0;
    virtual GameObject* FindObjectAt(std::string_view path) {
        return FindObject(std::string(path));
    }
    // Runs `fn` after the tree is complete (references are resolved then).
    virtual void Defer(std::function<void()> fn) = 0;
    // The same for a reference: `ref` stays valid until the build ends, so a build can
    // keep the three values as they are instead of a function object for each reference.
    virtual void DeferRef(RefResolver resolve, void* target, const std::string& ref) {
        Defer([this, resolve, target, ref] { resolve(target, ref, *this); });
    }
    // Resolves a resource path relative to the assets (sprites, fonts) for checks.
    virtual const std::string& fileName() const = 0;
    // Whether readers should check settings against the asset folders (a picture exists).
    // The loader checks a template once, when it is first read; its later builds skip the
    // disk.
    virtual bool checksAssets() const { return true; }
};

namespace detail {
Color ParseColor(const Json& j);
GameObject* ResolveRef(TemplateBuild& b, std::string_view path);
Component* FindComponentByType(GameObject& go, std::string_view typeName);
}  // namespace detail

// How a field of type M is read from JSON. Specialised for the supported types.
template <class M, class = void>
struct FieldCodec;

template <>
struct FieldCodec<bool> {
    static void Read(bool& v, const Json& j, TemplateBuild&) {
        if (!j.is_boolean()) throw TemplateError("expected true or false");
        v = j.get<bool>();
    }
};
template <class M>
struct FieldCodec<M, std::enable_if_t<std::is_integral_v<M> && !std::is_same_v<M, bool>>> {
    static void Read(M& v, const Json& j, TemplateBuild&) {
        if (!j.is_number_integer()) throw TemplateError("expected an integer");
        v = j.get<M>();
    }
};
template <class M>
struct FieldCodec<M, std::enable_if_t<std::is_enum_v<M>>> {
    static void Read(M& v, const Json& j, TemplateBuild&) {
        if (!j.is_number_integer()) throw TemplateError("expected an integer (enumeration value)");
        v = static_cast<M>(j.get<long long>());
    }
};
template <class M>
struct FieldCodec<M, std::enable_if_t<std::is_floating_point_v<M>>> {
    static void Read(M& v, const Json& j, TemplateBuild&) {
        if (!j.is_number()) throw TemplateError("expected a number");
        v = j.get<M>();
    }
};
template <>
struct FieldCodec<std::string> {
    static void Read(std::string& v, const Json& j, TemplateBuild&) {
        if (!j.is_string()) throw TemplateError("expected a string");
        v = j.get_ref<const std::string&>();
    }
};
template <>
struct FieldCodec<Vec2> {
    static void Read(Vec2& v, const Json& j, TemplateBuild&) {
        if (!j.is_array() || j.size() != 2 || !j[0].is_number() || !j[1].is_number())
            throw TemplateError("expected [x, y]");
        v = {j[0].get<float>(), j[1].get<float>()};
    }
};
template <>
struct FieldCodec<Vec3> {
    static void Read(Vec3& v, const Json& j, TemplateBuild&) {
        if (!j.is_array() || (j.size() != 2 && j.size() != 3))
            throw TemplateError("expected [x, y, z]");
        for (auto& e : j)
            if (!e.is_number()) throw TemplateError("expected [x, y, z]");
        v = {j[0].get<float>(), j[1].get<float>(), j.size() == 3 ? j[2].get<float>() : 0.f};
    }
};
template <>
struct FieldCodec<Color> {
    static void Read(Color& v, const Json& j, TemplateBuild&) { v = detail::ParseColor(j); }
};
template <class E>
struct FieldCodec<std::vector<E>> {
    static void Read(std::vector<E>& v, const Json& j, TemplateBuild& b) {
        if (!j.is_array()) throw TemplateError("expected a list");
        v.clear();
        v.resize(j.size());
        for (size_t i = 0; i < j.size(); ++i) FieldCodec<E>::Read(v[i], j[i], b);
    }
};
// A reference to an object of the same template, by path; or to a component on it as
// "path:TypeName". Resolved after the tree is built; an unknown path is an error.
template <class T>
struct FieldCodec<Handle<T>> {
    static void Read(Handle<T>& v, const Json& j, TemplateBuild& b) {
        if (j.is_null()) {
            v = nullptr;
            return;
        }
        if (!j.is_string()) throw TemplateError("expected an object path");
        b.DeferRef(&Resolve, &v, j.get_ref<const std::string&>());
    }
    static void Resolve(void* target, std::string_view ref, TemplateBuild& b) {
        std::string_view path = ref, type;
        if (auto colon = ref.rfind(':'); colon != std::string_view::npos) {
            path = ref.substr(0, colon);
            type = ref.substr(colon + 1);
        }
        GameObject* go = detail::ResolveRef(b, path);
        auto& handle = *static_cast<Handle<T>*>(target);
        if constexpr (std::is_same_v<T, GameObject>) {
            handle = go;
        } else {
            T* comp = nullptr;
            if (!type.empty())
                comp = dynamic_cast<T*>(detail::FindComponentByType(*go, type));
            else
                comp = go->GetComponent<T>();
            if (!comp)
                throw TemplateError("reference '" + std::string(ref) +
                                    "': no such component on the object");
            handle = comp;
        }
    }
};

struct FieldDef {
    std::function<void(Component&, const Json&, TemplateBuild&)> read;
};

struct ComponentTypeDef {
    std::string name;
    std::function<std::unique_ptr<Component>()> create;
    std::map<std::string, FieldDef> fields;
    // Runs once a template's fields are all read, before the component wakes: settles what
    // depends on several fields or on the ones a template left out.
    std::function<void(Component&)> afterFields;
};

template <class T>
class TypeBuilder {
  public:
    explicit TypeBuilder(ComponentTypeDef& def) : m_def(def) {}
    template <class M>
    TypeBuilder& Field(const std::string& name, M T::*member) {
        m_def.fields[name].read = [member](Component& c, const Json& j, TemplateBuild& b) {
            FieldCodec<M>::Read(static_cast<T&>(c).*member, j, b);
        };
        return *this;
    }
    // A field read by custom code (setters, derived values).
    TypeBuilder& Custom(const std::string& name,
                        std::function<void(T&, const Json&, TemplateBuild&)> fn) {
        m_def.fields[name].read = [fn](Component& c, const Json& j, TemplateBuild& b) {
            fn(static_cast<T&>(c), j, b);
        };
        return *this;
    }
    TypeBuilder& AfterFields(std::function<void(T&)> fn) {
        m_def.afterFields = [fn](Component& c) { fn(static_cast<T&>(c)); };
        return *this;
    }
    // Inherit the fields registered for a base type.
    TypeBuilder& Base(const std::string& baseName);

  private:
    ComponentTypeDef& m_def;
};

class ComponentRegistry {
  public:
    static ComponentRegistry& Instance();

    template <class T>
    TypeBuilder<T> Define(const std::string& name) {
        auto& def = m_types[name];
        def.name = name;
        def.create = []() -> std::unique_ptr<Component> {
            if constexpr (std::is_default_constructible_v<T> && !std::is_abstract_v<T>)
                return std::make_unique<T>();
            else
                return nullptr;
        };
        return TypeBuilder<T>(def);
    }
    const ComponentTypeDef* Find(const std::string& name) const {
        auto it = m_types.find(name);
        return it == m_types.end() ? nullptr : &it->second;
    }
    const std::map<std::string, ComponentTypeDef>& types() const { return m_types; }

  private:
    std::map<std::string, ComponentTypeDef> m_types;
};

template <class T>
TypeBuilder<T>& TypeBuilder<T>::Base(const std::string& baseName) {
    const ComponentTypeDef* base = ComponentRegistry::Instance().Find(baseName);
    if (!base) throw std::logic_error("component base type not registered: " + baseName);
    for (auto& [k, v] : base->fields) m_def.fields.emplace(k, v);
    return *this;
}

}  // namespace eng
