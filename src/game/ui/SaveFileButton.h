#pragma once
// A settings-window button that carries the save in a file of the data folder: "export"
// writes the whole save to it, "import" checks it and stages it for the next start (the
// running game keeps its own save until then). Either way a tip says what happened, naming
// the file, or why nothing did. Lives with its button.
#include <string>

#include "engine/scene/Component.h"

class SaveFileButton : public eng::Component {
  public:
    std::string action;  // "export" or "import"

    // Runs the action and returns the tip it shows.
    std::string Run() const;

    void Awake() override;
    const char* TypeName() const override { return "SaveFileButton"; }
};
