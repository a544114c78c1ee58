/*
 * Compiles template JSON into checked, cached node trees and builds live object trees from them.
 * Compile finds the JSON, Compiler turns it into nodes (compiling included templates on the way),
 * and DryRun builds the result once in a scratch scene before it enters the cache. Instantiate and
 * Clone share the build path: Construct opens the scene's bracket, BuildNode creates objects and
 * reads fields, and RunDeferred then resolves the references. Each built file leaves a
 * TemplateInstance record on its root, which Clone later uses to find the node to rebuild.
 * Problems in a template are thrown as TemplateError with file and key; Clone logs its failures
 * and returns null instead.
 */
#include "engine/resources/TemplateLoader.h"

#include <fmt/format.h>

#include <algorithm>
#include <deque>
#include <filesystem>
#include <map>
#include <set>

#include "engine/core/Context.h"
#include "engine/core/Log.h"
#include "engine/resources/CompiledTemplate.h"
#include "engine/resources/Resources.h"
#include "engine/resources/TemplateInstance.h"
#include "engine/scene/Engine.h"

namespace eng {
namespace {

using OJson = nlohmann::ordered_json;

// Held by the current Context, not by a global. The registered fixtures are kept apart from the
// cache, so a compiled result can be dropped and made again from its source tree.
struct TemplateLoaderState {
    std::map<std::string, std::shared_ptr<const CompiledTemplate>> cache;
    std::map<std::string, OJson> fixtures;
    std::vector<std::string> loading;  // include chain being compiled
};
TemplateLoaderState& State() {
    return Context::Current().Get<TemplateLoaderState>();
}

// Keys locate a value inside the JSON for messages: "components[0]" and "color" give
// "components[0].color". An empty base is the root, which adds no leading dot.
std::string JoinKey(const std::string& base, const std::string& key) {
    return base.empty() ? key : base + "." + key;
}
std::string IndexKey(const std::string& base, size_t i) {
    return fmt::format("{}[{}]", base, i);
}
// Object paths use '/' and leave the root out, so joining with an empty side gives the other side
// unchanged.
std::string JoinPath(const std::string& a, const std::string& b) {
    if (a.empty()) return b;
    if (b.empty()) return a;
    return a + "/" + b;
}

[[noreturn]] void Fail(const std::string& file, const std::string& key, const std::string& msg) {
    throw TemplateError(fmt::format("{}: {}: {}", file, key.empty() ? "(root)" : key, msg));
}

// How deep objects and values may nest in a template: far beyond any real layout, and
// shallow enough that the recursive readers below never run out of stack.
constexpr int kMaxDepth = 200;

// Whether `o` has values nested more than `levels` below it (looked at no deeper).
bool DeeperThan(const OJson& o, int levels) {
    // An empty object or array has nothing below it and so counts as a leaf, even when no levels
    // are left.
    if (!o.is_structured() || o.empty()) return false;
    if (levels == 0) return true;
    for (const auto& e : o)
        if (DeeperThan(e, levels - 1)) return true;
    return false;
}

// Names the first value of `o` (in file order) nested deeper than the readers allow.
void FailTooDeep(const OJson& o, const std::string& file, const std::string& key, int depth) {
    // The value itself is depth 0, so depth 201 is the first to fail. DeeperThan with 200 levels
    // draws the same line, so whenever it answers true this walk ends in a throw.
    if (depth > kMaxDepth) Fail(file, key, fmt::format("nested deeper than {} levels", kMaxDepth));
    if (o.is_object()) {
        for (auto it = o.begin(); it != o.end(); ++it)
            FailTooDeep(it.value(), file, JoinKey(key, it.key()), depth + 1);
    } else if (o.is_array()) {
        for (size_t i = 0; i < o.size(); ++i) FailTooDeep(o[i], file, IndexKey(key, i), depth + 1);
    }
}

// Rebuilds the value recursively in the other JSON type. ToPlain checks the depth first, which is
// what bounds the recursion here. Integers keep their signed or unsigned 64-bit form instead of
// passing through double.
Json Plain(const OJson& o) {
    switch (o.type()) {
        case OJson::value_t::object: {
            Json j = Json::object();
            for (auto it = o.begin(); it != o.end(); ++it) j[it.key()] = Plain(it.value());
            return j;
        }
        case OJson::value_t::array: {
            Json j = Json::array();
            for (const auto& e : o) j.push_back(Plain(e));
            return j;
        }
        case OJson::value_t::boolean:
            return o.get<bool>();
        case OJson::value_t::number_integer:
            return o.get<int64_t>();
        case OJson::value_t::number_unsigned:
            return o.get<uint64_t>();
        case OJson::value_t::number_float:
            return o.get<double>();
        case OJson::value_t::string:
            return o.get<std::string>();
        default:
            return nullptr;
    }
}

// Field readers take plain JSON; templates are parsed in file order. The value's key
// (`name` under `base`) is joined only for a message.
Json ToPlain(const OJson& o, const std::string& file, const std::string& base,
             const std::string& name) {
    // The cheap yes-or-no check runs for each field; the walk that builds key texts runs only once
    // a failure is certain.
    if (DeeperThan(o, kMaxDepth)) FailTooDeep(o, file, JoinKey(base, name), 0);
    return Plain(o);
}

std::string DisplayName(const std::string& file) {
    namespace fs = std::filesystem;
    for (const auto& root : Resources::Roots()) {
        std::string r = root;
        while (!r.empty() && r.back() == '/') r.pop_back();
        // The character after the root must be a slash, otherwise the root /x/assets would also
        // claim files in /x/assets2.
        if (file.size() > r.size() && file.compare(0, r.size(), r) == 0 && file[r.size()] == '/')
            return fs::path(r).filename().string() + file.substr(r.size());
    }
    return file;
}

std::string FixtureName(const std::string& path) {
    return "templates/" + path + ".json (registered)";
}

// Shared by position and scale, which differ in allowScalar. For a scale, 2 gives (2, 2, 2) and
// [2, 3] gives (2, 3, 1); for a position, [2, 3] gives (2, 3, 0), so a missing z is neutral in
// both cases.
Vec3 ReadVec3(const std::string& file, const std::string& key, const OJson& v, bool allowScalar) {
    if (allowScalar && v.is_number()) {
        float s = v.get<float>();
        return {s, s, s};
    }
    if (!v.is_array() || v.size() < 2 || v.size() > 3)
        Fail(file, key,
             allowScalar ? "expected a number, [x, y] or [x, y, z]"
                         : "expected [x, y] or [x, y, z]");
    for (const auto& e : v)
        if (!e.is_number()) Fail(file, key, "expected numbers");
    float z = v.size() == 3 ? v[2].get<float>() : (allowScalar ? 1.f : 0.f);
    return {v[0].get<float>(), v[1].get<float>(), z};
}

// Declared early because Compiler::Nested calls it for included templates, while Compile itself
// uses Compiler.
std::shared_ptr<const CompiledTemplate> Compile(const std::string& path);

// Fills one CompiledTemplate from its JSON, throwing at the first problem. Component types and
// fields are looked up here, so the build works from resolved definitions and does no lookup by
// field name.
class Compiler {
  public:
    explicit Compiler(CompiledTemplate& tpl) : m_tpl(tpl) {}

    // Checks one object and fills its node, then recurses through Children. Keys left out stay
    // unset in the node, and the build uses that to tell "not given" from a given value.
    void Node(const OJson& j, TemplateNode& node, bool isRoot, const std::string& key,
              const std::string& parentPath, int depth = 0) {
        const std::string& file = m_tpl.file;
        node.keyPath = key;
        if (depth > kMaxDepth)
            Fail(file, key, fmt::format("objects nested deeper than {} levels", kMaxDepth));
        if (!j.is_object()) Fail(file, key, "expected an object");
        const bool nested = j.contains("template");
        if (nested && isRoot)
            Fail(file, "template", "the root cannot be an instance of another template");
        // A node is either written out or an instance of another template. An instance cannot have
        // its own components or children; it changes the included tree through "set".
        static const std::set<std::string> plainKeys = {
            "name", "active", "tag", "position", "rotation", "scale", "components", "children"};
        static const std::set<std::string> nestedKeys = {"template", "name",     "active", "tag",
                                                         "position", "rotation", "scale",  "set"};
        const auto& allowed = nested ? nestedKeys : plainKeys;
        for (auto it = j.begin(); it != j.end(); ++it)
            if (!allowed.count(it.key())) Fail(file, JoinKey(key, it.key()), "unknown key");

        if (auto it = j.find("name"); it != j.end()) {
            if (!it->is_string() || it->get<std::string>().empty())
                Fail(file, JoinKey(key, "name"), "expected a name");
            node.name = it->get<std::string>();
            // Names are the steps of object paths, so a slash inside one would make "a/b"
            // ambiguous.
            if (node.name.find('/') != std::string::npos)
                Fail(file, JoinKey(key, "name"), "a name cannot contain '/'");
        }
        if (auto it = j.find("active"); it != j.end()) {
            if (!it->is_boolean()) Fail(file, JoinKey(key, "active"), "expected true or false");
            node.active = it->get<bool>();
        }
        if (auto it = j.find("tag"); it != j.end()) {
            if (!it->is_string()) Fail(file, JoinKey(key, "tag"), "expected a string");
            node.tag = it->get<std::string>();
        }
        if (auto it = j.find("position"); it != j.end())
            node.position = ReadVec3(file, JoinKey(key, "position"), *it, false);
        if (auto it = j.find("rotation"); it != j.end()) {
            if (!it->is_number()) Fail(file, JoinKey(key, "rotation"), "expected degrees");
            node.rotation = it->get<float>();
        }
        if (auto it = j.find("scale"); it != j.end())
            node.scale = ReadVec3(file, JoinKey(key, "scale"), *it, true);

        if (nested) {
            // Must run before the path is set below, because an instance without a name takes its
            // name from the included template.
            Nested(j, node, key);
        } else {
            if (node.name.empty()) {
                if (!isRoot) Fail(file, key, "missing \"name\"");
                // An unnamed root is called after the last part of the resource path:
                // "UI/ShopWindow" gives "ShopWindow".
                auto slash = m_tpl.path.rfind('/');
                node.name = slash == std::string::npos ? m_tpl.path : m_tpl.path.substr(slash + 1);
            }
            if (auto it = j.find("components"); it != j.end())
                Components(*it, node, JoinKey(key, "components"));
        }
        // Paths are relative to the file's root, whose own path is empty, so its child "panel" has
        // path "panel" and a child of that "panel/list". It has to be set before Children runs,
        // which passes it on as the parent path.
        node.path = isRoot ? "" : JoinPath(parentPath, node.name);
        if (!nested)
            if (auto it = j.find("children"); it != j.end())
                Children(*it, node, JoinKey(key, "children"), depth);
    }

  private:
    // Compiles the included template and checks the overrides of "set" as far as this file allows.
    // Whether the addressed object and component exist is found out in BuildNode, which the dry
    // run reaches before the template is cached.
    void Nested(const OJson& j, TemplateNode& node, const std::string& key) {
        const std::string& file = m_tpl.file;
        const OJson& t = j["template"];
        if (!t.is_string() || t.get<std::string>().empty())
            Fail(file, JoinKey(key, "template"), "expected a template path");
        // Each level of inclusion adds its own line to the message, so an error deep inside shows
        // the whole way from the faulty file out to the requested one.
        try {
            node.nested = Compile(t.get<std::string>());
        } catch (const TemplateError& e) {
            throw TemplateError(fmt::format("{}\n  (included from {}: {})", e.what(), file,
                                            JoinKey(key, "template")));
        }
        if (node.name.empty()) node.name = node.nested->root.name;
        auto it = j.find("set");
        if (it == j.end()) return;
        const std::string setKey = JoinKey(key, "set");
        if (!it->is_object()) Fail(file, setKey, "expected {\"<object path>:<Type>\": {fields}}");
        for (auto e = it->begin(); e != it->end(); ++e) {
            const std::string entryKey = fmt::format("{}[\"{}\"]", setKey, e.key());
            // The last colon splits the key: "panel/btn:Image" addresses the Image of panel/btn.
            // An empty path or "." means the root of the instance.
            auto colon = e.key().rfind(':');
            if (colon == std::string::npos)
                Fail(file, entryKey, "expected \"<object path>:<Type>\"");
            TemplateOverride ov;
            ov.objectPath = e.key().substr(0, colon);
            if (ov.objectPath == ".") ov.objectPath.clear();
            ov.type = e.key().substr(colon + 1);
            ov.keyPath = entryKey;
            ov.def = ComponentRegistry::Instance().Find(ov.type);
            if (!ov.def)
                Fail(file, entryKey, fmt::format("unknown component type \"{}\"", ov.type));
            if (!e.value().is_object()) Fail(file, entryKey, "expected an object of fields");
            for (auto f = e.value().begin(); f != e.value().end(); ++f) {
                auto field = ov.def->fields.find(f.key());
                if (field == ov.def->fields.end())
                    Fail(file, JoinKey(entryKey, f.key()), "unknown field");
                // Keeps a pointer into the registry's definition, so that definition has to stay
                // in place for as long as the compiled template is used.
                ov.fields.push_back(
                    {f.key(), ToPlain(f.value(), file, entryKey, f.key()), &field->second});
            }
            node.overrides.push_back(std::move(ov));
        }
    }

    // Component entries and their fields keep the order of the file, and the build creates and
    // reads them in that same order.
    void Components(const OJson& list, TemplateNode& node, const std::string& key) {
        const std::string& file = m_tpl.file;
        if (!list.is_array()) Fail(file, key, "expected a list of components");
        for (size_t i = 0; i < list.size(); ++i) {
            const std::string ck = IndexKey(key, i);
            const OJson& c = list[i];
            if (!c.is_object()) Fail(file, ck, "expected {\"type\": ..., fields}");
            auto type = c.find("type");
            if (type == c.end() || !type->is_string())
                Fail(file, JoinKey(ck, "type"), "expected a component type name");
            TemplateComponentEntry entry;
            entry.type = type->get<std::string>();
            entry.keyPath = ck;
            entry.def = ComponentRegistry::Instance().Find(entry.type);
            if (!entry.def)
                Fail(file, JoinKey(ck, "type"),
                     fmt::format("unknown component type \"{}\"", entry.type));
            for (auto f = c.begin(); f != c.end(); ++f) {
                if (f.key() == "type") continue;
                // "type" and "enabled" belong to the entry itself and are taken out before the
                // field lookup, so they are not checked against the component's fields.
                if (f.key() == "enabled") {
                    if (!f.value().is_boolean())
                        Fail(file, JoinKey(ck, "enabled"), "expected true or false");
                    entry.enabled = f.value().get<bool>();
                    continue;
                }
                auto field = entry.def->fields.find(f.key());
                if (field == entry.def->fields.end())
                    Fail(file, JoinKey(ck, f.key()), "unknown field");
                entry.fields.push_back(
                    {f.key(), ToPlain(f.value(), file, ck, f.key()), &field->second});
            }
            node.components.push_back(std::move(entry));
        }
    }

    void Children(const OJson& list, TemplateNode& node, const std::string& key, int depth) {
        const std::string& file = m_tpl.file;
        if (!list.is_array()) Fail(file, key, "expected a list of objects");
        // Sized once before filling: Node gets a reference to an element and recurses with it,
        // which growing the vector meanwhile would invalidate.
        node.children.resize(list.size());
        std::set<std::string> names;
        for (size_t i = 0; i < list.size(); ++i) {
            const std::string ck = IndexKey(key, i);
            Node(list[i], node.children[i], false, ck, node.path, depth + 1);
            // Checked after Node, since only then is the name of an unnamed instance known. Unique
            // sibling names let a path lead to one node, which Walk and the path lookups count on.
            if (!names.insert(node.children[i].name).second)
                Fail(file, JoinKey(ck, "name"),
                     fmt::format("duplicate sibling name \"{}\"", node.children[i].name));
        }
    }

    CompiledTemplate& m_tpl;
};

// ---------------------------------------------------------------------------------------
// Building

// Work left for when the tree is complete: a function, or a reference to resolve (most
// of them, kept as plain values). Where it came from is joined into a key only for a
// message; the texts pointed at live in the compiled template.
struct Deferred {
    const std::string* file = nullptr;
    const std::string* fieldBase = nullptr;
    const std::string* fieldName = nullptr;
    std::function<void()> fn;
    TemplateBuild* build = nullptr;
    TemplateBuild::RefResolver resolve = nullptr;
    void* target = nullptr;
    const std::string* ref = nullptr;
    std::string Key() const {
        return fieldBase && fieldName ? JoinKey(*fieldBase, *fieldName) : std::string();
    }
};

struct BuildSession;

// The build of one file's part of a tree: answers references by path from that file's root.
class BuildScope final : public TemplateBuild {
  public:
    BuildScope(BuildSession& session, std::shared_ptr<const CompiledTemplate> file)
        : m_session(session), m_file(std::move(file)) {}

    GameObject* FindObject(const std::string& path) override { return FindObjectAt(path); }
    // Answers a path from the file's root. When a part is copied, say "panel/list", that path
    // gives the copy's root and "panel/list/item" is looked up as "item" inside the copy. "header"
    // goes to the original tree, and so does "panel/listing", because a slash must follow the
    // prefix.
    GameObject* FindObjectAt(std::string_view rawPath) override {
        const std::string_view path = rawPath == "." ? std::string_view() : rawPath;
        if (!cloning) return Below(root, path);
        // An empty prefix means the whole file is being copied, so all its paths lie inside the
        // copy.
        if (clonePrefix.empty()) return Below(root, path);
        if (path == clonePrefix) return root;
        if (path.size() > clonePrefix.size() && path.substr(0, clonePrefix.size()) == clonePrefix &&
            path[clonePrefix.size()] == '/')
            return Below(root, path.substr(clonePrefix.size() + 1));
        return Below(originalRoot.Get(), path);
    }
    void Defer(std::function<void()> fn) override;
    void DeferRef(RefResolver resolve, void* target, const std::string& ref) override;
    const std::string& fileName() const override { return m_file->file; }
    bool checksAssets() const override;

    const std::shared_ptr<const CompiledTemplate>& file() const { return m_file; }
    // The live object of the file's root in the scope's own terms (for records).
    GameObject* ScopeRootForRecords() const { return cloning ? originalRoot.Get() : root; }

    GameObject* root = nullptr;
    // The field being read, as its component's key path and its name in the compiled
    // template; joined only for a message or a deferred reference.
    const std::string* fieldBase = nullptr;
    const std::string* fieldName = nullptr;
    std::string CurrentKey() const {
        return fieldBase && fieldName ? JoinKey(*fieldBase, *fieldName) : std::string();
    }
    // Copying a part of an existing instance: paths inside the copied node map into the
    // copy, the others resolve in the original instance.
    bool cloning = false;
    std::string clonePrefix;
    Handle<GameObject> originalRoot;

  private:
    // Null when the base or the object is absent; the callers get no exception from here.
    static GameObject* Below(GameObject* base, std::string_view path) {
        if (!base) return nullptr;
        if (path.empty()) return base;
        Transform* t = base->transform().Find(path);
        return t ? &t->gameObject() : nullptr;
    }
    BuildSession& m_session;
    std::shared_ptr<const CompiledTemplate> m_file;
};

// Everything one Construct or DryRun call needs until its references are resolved. Scopes are kept
// to the end, since deferred entries hold pointers to them.
struct BuildSession {
    explicit BuildSession(Scene& s) : scene(s) {}
    Scene& scene;
    std::deque<BuildScope> scopes;  // stable addresses: field readers keep them until resolved
    std::vector<Deferred> deferred;
    GameObject* first = nullptr;  // the outermost object created (to undo a failed build)
    bool dryRun = false;          // the check of a template, read once before any build
};

// True only in the dry run, so field readers can do asset checks once per compiled template and
// not again for each instance.
bool BuildScope::checksAssets() const {
    return m_session.dryRun;
}

// Copies the current field pointers, because the scope moves on to other fields before the
// function runs and a failure must still name this one.
void BuildScope::Defer(std::function<void()> fn) {
    Deferred& d = m_session.deferred.emplace_back();
    d.file = &m_file->file;
    d.fieldBase = fieldBase;
    d.fieldName = fieldName;
    d.fn = std::move(fn);
}

// Stores the address of the reference text, not a copy, so the text must live until RunDeferred.
// The caller must not pass a temporary string.
void BuildScope::DeferRef(RefResolver resolve, void* target, const std::string& ref) {
    Deferred& d = m_session.deferred.emplace_back();
    d.file = &m_file->file;
    d.fieldBase = fieldBase;
    d.fieldName = fieldName;
    d.build = this;
    d.resolve = resolve;
    d.target = target;
    d.ref = &ref;
}

// Serves both component entries and overrides. Setting the current field before each read lets a
// failure, or an entry deferred by the reader, name the right key.
void ReadFields(BuildScope& scope, Component& comp, const TemplateFieldValues& entry) {
    for (const TemplateField& field : entry.fields) {
        scope.fieldBase = &entry.keyPath;
        scope.fieldName = &field.name;
        try {
            field.def->read(comp, field.value, scope);
        } catch (const std::exception& e) {
            Fail(scope.fileName(), scope.CurrentKey(), e.what());
        }
    }
    // Runs once all fields of this entry are read, so it may rely on several of them together. A
    // component that also has an override gets the call again after the override's fields.
    if (entry.def->afterFields) entry.def->afterFields(comp);
}

// Applies only what the node gives. For an instance this runs after the included root has placed
// itself, so a value left out here keeps the one from the included template.
void ApplyPlace(GameObject& go, const TemplateNode& node) {
    if (node.tag) go.SetTag(*node.tag);
    Transform& t = go.transform();
    if (node.position) t.SetLocalPosition(*node.position);
    if (node.rotation) t.SetLocalRotationZ(*node.rotation);
    if (node.scale) t.SetLocalScale(*node.scale);
    if (node.active) go.SetActive(*node.active);
}

GameObject* BuildFile(BuildSession& s, std::shared_ptr<const CompiledTemplate> file,
                      Transform* parent, const TemplateInstance::Origin* outer);

// Creates the object for a node and everything below it, and returns it. An instance goes through
// BuildFile with a scope of its own; a plain node is created in the given scope.
GameObject* BuildNode(BuildSession& s, BuildScope& scope, const TemplateNode& node,
                      Transform* parent) {
    if (node.nested) {
        // Records which node of the including file made the instance, so that Clone can rebuild it
        // with its name, place and overrides.
        TemplateInstance::Origin outer{scope.file(), &node, node.path, scope.ScopeRootForRecords()};
        GameObject* go = BuildFile(s, node.nested, parent, &outer);
        go->SetName(node.name);
        ApplyPlace(*go, node);
        // Overrides are read after the included file is built and so come last. They use the
        // including file's scope: a reference in an override is a path from that file's root, not
        // from the instance's.
        for (const TemplateOverride& ov : node.overrides) {
            GameObject* target = go;
            if (!ov.objectPath.empty()) {
                Transform* t = go->transform().Find(ov.objectPath);
                if (!t)
                    Fail(scope.fileName(), ov.keyPath,
                         fmt::format("no object \"{}\" in {}", ov.objectPath, node.nested->path));
                target = &t->gameObject();
            }
            Component* comp = detail::FindComponentByType(*target, ov.type);
            if (!comp)
                Fail(scope.fileName(), ov.keyPath, fmt::format("the object has no {}", ov.type));
            ReadFields(scope, *comp, ov);
        }
        return go;
    }
    GameObject* go = s.scene.CreateGameObject(node.name, parent);
    // The first object made in a session is the outermost one, since parents are created before
    // their children. Construct destroys it when the build fails.
    if (!s.first) s.first = go;
    // Only the first object in a scope becomes its root; for a clone that is the copied part's top
    // object.
    if (!scope.root) scope.root = go;
    ApplyPlace(*go, node);
    for (const TemplateComponentEntry& entry : node.components) {
        // A type may be known and still refuse to be created on its own; that shows as a null
        // result and is reported under the entry's "type" key.
        std::unique_ptr<Component> made = entry.def->create();
        if (!made)
            Fail(scope.fileName(), JoinKey(entry.keyPath, "type"),
                 fmt::format("{} cannot be placed itself", entry.type));
        Component* comp = go->AddComponentRaw(std::move(made));
        // Switched off before its fields are read, so the readers and afterFields already see the
        // component as disabled.
        if (!entry.enabled) comp->SetEnabled(false);
        ReadFields(scope, *comp, entry);
    }
    // Children come after this object's components, so a field that refers to a child finds
    // nothing while it is being read. That is why references are deferred until the tree is
    // complete.
    for (const TemplateNode& child : node.children) BuildNode(s, scope, child, &go->transform());
    return go;
}

// Builds a whole file under its own scope and leaves the record on its root. For an instance,
// outer describes the including node; for a top-level build it is null and the record's outer part
// stays empty.
GameObject* BuildFile(BuildSession& s, std::shared_ptr<const CompiledTemplate> file,
                      Transform* parent, const TemplateInstance::Origin* outer) {
    BuildScope& scope = s.scopes.emplace_back(s, file);
    GameObject* go = BuildNode(s, scope, file->root, parent);
    // Added after the root's own components and children, once the tree of this file stands.
    auto* rec = go->AddComponent<TemplateInstance>();
    rec->self = {file, &file->root, "", go};
    if (outer) rec->outer = *outer;
    return go;
}

// Works through the queue in the order it was filled, so references of an included file are
// resolved before those of the overrides on it.
void RunDeferred(BuildSession& s) {
    // Index loop: a deferred function may defer more.
    for (size_t i = 0; i < s.deferred.size(); ++i) {
        try {
            if (s.deferred[i].resolve) {
                const Deferred& d = s.deferred[i];
                d.resolve(d.target, *d.ref, *d.build);
            } else {
                // Moved out before the call: if the function defers more, the vector may grow and
                // move its elements while the function is still running.
                auto fn = std::move(s.deferred[i].fn);
                fn();
            }
        } catch (const std::exception& e) {
            Fail(*s.deferred[i].file, s.deferred[i].Key(), e.what());
        }
    }
}

// Builds inside the scene's construction bracket; a failure removes what was made.
template <class BuildFn>
GameObject* Construct(Scene& scene, BuildFn&& build) {
    // The session lives until this function returns, which keeps the scopes valid throughout
    // RunDeferred.
    BuildSession session(scene);
    scene.BeginConstruct();
    GameObject* root = nullptr;
    try {
        root = build(session);
        RunDeferred(session);
    } catch (...) {
        // The half-built tree goes while the bracket is still open, and the bracket is closed on
        // this path too before the error goes on to the caller. Nothing has to be destroyed when
        // the failure came before the first object.
        if (session.first) scene.Destroy(session.first);
        scene.EndConstruct();
        throw;
    }
    scene.EndConstruct();
    return root;
}

// Builds the template into a scene of its own that is thrown away unwoken: every value
// and reference is read once, nothing runs.
void DryRun(const std::shared_ptr<const CompiledTemplate>& tpl) {
    Scene scratch;
    BuildSession session(scratch);
    session.dryRun = true;
    // The bracket is opened and deliberately left open: the session and the scene both end with
    // this function, on success as on an exception.
    scratch.BeginConstruct();
    BuildFile(session, tpl, nullptr, nullptr);
    RunDeferred(session);
}

// Turns the parser's byte position into line and column, both counted from 1. The column counts
// bytes, so a character of several bytes advances it by more than one.
std::string ParseMessage(const std::string& text, const nlohmann::json::parse_error& e) {
    size_t line = 1, col = 1;
    for (size_t i = 0; i + 1 < e.byte && i < text.size(); ++i) {
        if (text[i] == '\n') {
            line++;
            col = 1;
        } else {
            col++;
        }
    }
    std::string what = e.what();
    // The library's text repeats the position; keep only its explanation.
    if (auto at = what.find(": syntax error"); at != std::string::npos)
        what = what.substr(at + 2);
    else if (auto br = what.find("] "); br != std::string::npos)
        what = what.substr(br + 2);
    return fmt::format("{}:{}: {}", line, col, what);
}

// Returns the compiled template for a path, from the cache when possible. A template is cached
// only after both the compile and the dry run succeed, so a failed one is tried afresh on the next
// call.
std::shared_ptr<const CompiledTemplate> Compile(const std::string& path) {
    TemplateLoaderState& st = State();
    if (auto it = st.cache.find(path); it != st.cache.end()) return it->second;
    // A path still being compiled has been reached again through its includes. With A including B
    // and B including A, the message shows "A -> B -> A"; without this check the recursion would
    // not end.
    if (std::find(st.loading.begin(), st.loading.end(), path) != st.loading.end()) {
        std::string chain;
        for (const auto& p : st.loading) chain += p + " -> ";
        throw TemplateError(
            fmt::format("templates/{}.json: includes itself ({}{})", path, chain, path));
    }

    auto tpl = std::make_shared<CompiledTemplate>();
    tpl->path = path;
    OJson tree;
    // A registered fixture takes precedence over a file of the same path, and no file is looked
    // for then.
    if (auto fx = st.fixtures.find(path); fx != st.fixtures.end()) {
        tpl->file = FixtureName(path);
        tree = fx->second;
    } else {
        auto located =
            path.empty() ? std::nullopt : Resources::Locate("templates/" + path, {".json"});
        if (!located)
            throw TemplateError(fmt::format("assets/templates/{}.json: no such template", path));
        tpl->file = DisplayName(*located);
        auto text = Resources::ReadFile(*located);
        if (!text) throw TemplateError(tpl->file + ": cannot be read");
        try {
            // The last two arguments make the parser throw on errors and skip comments, so
            // template files may contain comments.
            tree = OJson::parse(*text, nullptr, true, true);
        } catch (const nlohmann::json::parse_error& e) {
            throw TemplateError(tpl->file + ":" + ParseMessage(*text, e));
        }
    }

    // The path stays on the chain during the compile and the dry run. It must come off on failure
    // as well, or the next attempt would be reported as including itself.
    st.loading.push_back(path);
    try {
        Compiler(*tpl).Node(tree, tpl->root, true, "", "");
        DryRun(tpl);
    } catch (...) {
        State().loading.pop_back();
        throw;
    }
    State().loading.pop_back();
    State().cache[path] = tpl;
    return tpl;
}

// Follows names down the compiled tree; an empty list gives the starting node itself. Null means
// that the live tree has a name its template does not know, for instance after an object was
// renamed.
const TemplateNode* Walk(const TemplateNode* node, const std::vector<std::string>& names) {
    for (const auto& n : names) {
        const TemplateNode* next = nullptr;
        for (const auto& ch : node->children)
            if (ch.name == n) next = &ch;
        if (!next) return nullptr;
        node = next;
    }
    return node;
}

}  // namespace

// Compiles before the scene is touched, so a broken template throws with nothing begun. The local
// pointer keeps the compiled template alive for the build, even if the cache is cleared meanwhile.
GameObject* TemplateLoader::Instantiate(Scene& scene, const std::string& path, Transform* parent) {
    auto tpl = Compile(path);
    return Construct(scene, [&](BuildSession& s) { return BuildFile(s, tpl, parent, nullptr); });
}

GameObject* TemplateLoader::Instantiate(const std::string& path, Transform* parent) {
    Engine* engine = Engine::TryCurrent();
    if (!engine)
        throw TemplateError("templates/" + path + ".json: there is no scene to build it in");
    return Instantiate(engine->scene(), path, parent);
}

// Rebuilds the object from its template node instead of copying live state. Apart from the active
// flag and the local position, rotation and scale, changes made to the original since it was built
// do not carry over.
GameObject* TemplateLoader::Clone(GameObject& original, Transform* parent) {
    // The nearest record above (or on) the object, and the names down from it.
    TemplateInstance* rec = nullptr;
    std::vector<std::string> names;
    for (Transform* t = &original.transform(); t; t = t->parent()) {
        rec = t->gameObject().GetComponent<TemplateInstance>();
        if (rec) break;
        // Collected from the bottom up and inserted at the front, so the list reads downward: for
        // "list" inside "panel" under the recorded root it is panel, list.
        names.insert(names.begin(), t->gameObject().name());
    }
    if (!rec) {
        EngineLog::Error(fmt::format("cannot copy \"{}\": no template made it", original.name()));
        return nullptr;
    }
    TemplateInstance::Origin from;
    if (names.empty() && rec->outer.node) {
        from = rec->outer;  // a nested instance: rebuild it with its overrides
    } else {
        // Covers a part below a record as well as a root without an including node. The record may
        // itself belong to a copied part, so the names are added to its path: "panel" plus "list"
        // gives "panel/list".
        from = rec->self;
        from.node = Walk(rec->self.node, names);
        for (const auto& n : names) from.nodePath = JoinPath(from.nodePath, n);
    }
    if (!from.node) {
        EngineLog::Error(fmt::format("cannot copy \"{}\": it no longer matches its template {}",
                                     original.name(), rec->self.file->path));
        return nullptr;
    }
    Scene& scene = original.scene();
    try {
        GameObject* copy = Construct(scene, [&](BuildSession& s) {
            // This scope stands for the file the part came from. The prefix and the original's
            // root have to be set before BuildNode, because field readers may look up paths at
            // once.
            BuildScope& scope = s.scopes.emplace_back(s, from.file);
            scope.cloning = true;
            scope.clonePrefix = from.nodePath;
            scope.originalRoot = from.scopeRoot;
            GameObject* go = BuildNode(s, scope, *from.node, parent);
            // A plain node has set this already. For an instance the objects belong to the inner
            // file's scope, so this scope learns its root only here, before the deferred
            // references are resolved.
            scope.root = go;
            // BuildFile has already left a record on a copied instance. A plain part gets its
            // record here, with the original's node and scope root, so the copy can be copied in
            // turn.
            if (!go->GetComponent<TemplateInstance>()) {
                auto* r = go->AddComponent<TemplateInstance>();
                r->self = from;
            }
            // The live state of the original wins over the "active" value of its template.
            go->SetActive(original.activeSelf());
            return go;
        });
        // Placed once awake, so a rectangle takes the move as its own position.
        Transform& src = original.transform();
        copy->transform().SetLocalPosition(src.localPosition());
        copy->transform().SetLocalRotationZ(src.localRotationZ());
        copy->transform().SetLocalScale(src.localScale());
        return copy;
    } catch (const std::exception& e) {
        EngineLog::Error(fmt::format("cannot copy \"{}\": {}", original.name(), e.what()));
        return nullptr;
    }
}

// Compiles and dry-runs the template without building it in a scene of the caller's, so errors
// appear now and a later Instantiate finds it in the cache.
void TemplateLoader::Load(const std::string& path) {
    Compile(path);
}

// Tells only whether a source can be found; a template that exists may still fail to compile. An
// empty path can exist as a fixture but not as a file.
bool TemplateLoader::Exists(const std::string& path) {
    if (State().fixtures.count(path)) return true;
    return !path.empty() && Resources::Locate("templates/" + path, {".json"}).has_value();
}

// Drops the compiled result of the same path, so the next build uses the new tree. Nothing is
// checked until then. Trees already built keep their old compiled template through their records.
void TemplateLoader::Register(const std::string& path, const OrderedJson& tree) {
    TemplateLoaderState& st = State();
    st.fixtures[path] = tree;
    st.cache.erase(path);
}

// Forgets the fixtures as well as the compiled templates, so registered paths must be registered
// again. Live trees can still be copied, since their records share ownership of what they were
// built from.
void TemplateLoader::ClearCache() {
    TemplateLoaderState& st = State();
    st.cache.clear();
    st.fixtures.clear();
}

std::vector<std::string> TemplateLoader::ListTemplates() {
    namespace fs = std::filesystem;
    // A set merges templates found under several roots into one entry and gives the result in
    // sorted order. Registered fixtures are not listed.
    std::set<std::string> found;
    for (const auto& root : Resources::Roots()) {
        fs::path dir = fs::path(root) / "templates";
        std::error_code ec;
        if (!fs::is_directory(dir, ec)) continue;
        for (auto it = fs::recursive_directory_iterator(dir, ec);
             !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
            if (!it->is_regular_file() || it->path().extension() != ".json") continue;
            fs::path rel = fs::relative(it->path(), dir, ec);
            if (ec) continue;
            // Turns the file back into the path the loader takes: UI/ShopWindow.json under the
            // templates folder becomes "UI/ShopWindow", with forward slashes on each platform.
            rel.replace_extension();
            found.insert(rel.generic_string());
        }
    }
    return {found.begin(), found.end()};
}

// Loads each listed template and collects the messages instead of stopping at the first one. The
// checked count includes the templates that failed, and a fault in a shared include is reported
// once for each template that uses it.
TemplateLoader::Validation TemplateLoader::ValidateAll() {
    Validation v;
    for (const auto& path : ListTemplates()) {
        v.checked++;
        try {
            Load(path);
        } catch (const TemplateError& e) {
            v.errors.push_back(e.what());
        }
    }
    return v;
}

}  // namespace eng
