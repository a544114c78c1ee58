#pragma once
// Builds object trees from template files, assets/templates/<resource path>.json. A file
// is parsed and checked once (every key, component type, field, value and reference, by
// building it into a scratch scene without waking anything) and then kept for the run, so
// a bad template fails the first time it is asked for and never half-way into the game.
//
// A node of a template:
//   {"name": "btnClose", "active": true, "tag": "", "position": [x, y, z], "rotation": deg,
//    "scale": s | [x, y] | [x, y, z],
//    "components": [{"type": "Image", "enabled": true, <field>: <value>, ...}, ...],
//    "children": [<node>, ...]}
// or an instance of another template, with a few overrides:
//   {"template": "UI/Component/coinEnemy", "name": ..., "active": ..., "tag": ...,
//    "position": ..., "rotation": ..., "scale": ...,
//    "set": {"<object path>:<Type>": {<field>: <value>, ...}}}
// The root's name defaults to the last part of the resource path. Object references are
// paths from the root of the file they are written in ("" or "." is the root itself).
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/resources/ComponentRegistry.h"
#include "engine/scene/Scene.h"

namespace eng {

class TemplateLoader {
  public:
    using OrderedJson = nlohmann::ordered_json;

    // Builds the template `path` under `parent` (a root object when null). Components wake
    // once the whole tree and its references are in place. Throws TemplateError naming the
    // file and key when the template is missing or wrong; the scene is then untouched.
    static GameObject* Instantiate(Scene& scene, const std::string& path,
                                   Transform* parent = nullptr);
    // The same in the current engine's scene.
    static GameObject* Instantiate(const std::string& path, Transform* parent = nullptr);

    // A fresh copy of an object that was built from a template (or a part of one), as its
    // template describes it, with the original's place, rotation, scale and active flag.
    // References inside the copied part point into the copy; others keep their targets.
    // Null (and an error in the log) for an object that no template made.
    static GameObject* Clone(GameObject& original, Transform* parent);

    // Parses and checks `path` now (also what Instantiate does on first use).
    static void Load(const std::string& path);
    static bool Exists(const std::string& path);

    // Makes `path` answer with this template instead of a file (test fixtures). Checked
    // on first use like a file.
    static void Register(const std::string& path, const OrderedJson& tree);
    // Forgets every parsed template and registered fixture.
    static void ClearCache();

    // Every template resource path found in the asset folders, sorted.
    static std::vector<std::string> ListTemplates();
    struct Validation {
        int checked = 0;
        std::vector<std::string> errors;
    };
    // Loads and checks every template (the data check at start and in tests).
    static Validation ValidateAll();
};

}  // namespace eng
