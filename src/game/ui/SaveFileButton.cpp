/*
 * Wires a button to save export or import: Awake checks the action and attaches the click, and the
 * click shows the text Run returns.
 */
#include "game/ui/SaveFileButton.h"

#include <filesystem>

#include "engine/core/Log.h"
#include "game/core/GameLocalizationWrap.h"
#include "game/state/SaveTransfer.h"
#include "game/ui/TipWindow.h"
#include "game/ui/UITools.h"

std::string SaveFileButton::Run() const {
    const std::string file = SaveTransfer::InDataFolder(SaveTransfer::kWindowFile);
    const bool exporting = action == "export";
    std::error_code ec;
    // An import without its file gets its own tip; the error-code overload keeps a failed lookup
    // from throwing and counts it as no file. An empty path is left to the outcome below.
    if (!exporting && !file.empty() && !std::filesystem::exists(file, ec))
        return GameLocalizationWrap::Get("SaveImportNoFile") + "\n" + SaveTransfer::kWindowFile;
    const SaveTransfer::Outcome o =
        file.empty() ? SaveTransfer::Outcome{false, "the game has no data folder"}
        : exporting  ? SaveTransfer::Export(file)
                     : SaveTransfer::Stage(file);
    eng::EngineLog::Info(std::string(exporting ? "save export: " : "save import: ") + o.message);
    if (!o.ok)
        return GameLocalizationWrap::Get(exporting ? "SaveExportFailed" : "SaveImportRefused") +
               "\n" + o.message;
    return GameLocalizationWrap::Get(exporting ? "SaveExported" : "SaveImportStaged") + "\n" +
           SaveTransfer::kWindowFile;
}

void SaveFileButton::Awake() {
    // Run takes anything but "export" as an import, so an unknown action must not get a handler.
    if (action != "export" && action != "import") {
        eng::EngineLog::Error("SaveFileButton: unknown action '" + action + "'");
        return;
    }
    eng::Handle<SaveFileButton> self(this);
    UITools::setOnClick(&gameObject(), [self] {
        if (const SaveFileButton* b = self.Get()) TipWindow::Show(b->Run());
    });
}
