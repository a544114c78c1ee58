/*
 * Enters the dialog windows and the keyboard shortcut component in the engine's component
 * registry. Each Define names one type, and the Field calls chained to it pair a text name with a
 * pointer to a public member. The types share nothing here except the registry, so each chain can
 * be read and changed alone.
 */
#include "game/ui/RegisterDialogs.h"

#include "engine/resources/ComponentRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "game/ui/DialogWindow.h"
#include "game/ui/GameRateWindow.h"
#include "game/ui/KeyboardShortcuts.h"
#include "game/ui/KeysWindow.h"
#include "game/ui/SaveTroubleWindow.h"
#include "game/ui/SetWindow.h"
#include "game/ui/TipWindow.h"

void RegisterDialogComponents() {
    // Held by reference so that the definitions land in the shared registry and not in a copy.
    auto& reg = eng::ComponentRegistry::Instance();
    using S = SetWindow;
    // Every text name repeats its member's spelling exactly, "ClalmButton" and "headICon"
    // included. The compiler checks the member pointer but not the text, so renaming a member
    // leaves the old string in place without an error.
    reg.Define<SetWindow>("SetWindow")
        .Field("SoundOpen", &S::SoundOpen)
        .Field("SoundClose", &S::SoundClose)
        .Field("MusicOpen", &S::MusicOpen)
        .Field("MusicClose", &S::MusicClose)
        .Field("btnClose", &S::btnClose)
        .Field("Name_Text", &S::Name_Text)
        .Field("Rename", &S::Rename)
        .Field("RenamePanel", &S::RenamePanel)
        .Field("InputFile_Name", &S::InputFile_Name)
        .Field("CloseButton", &S::CloseButton)
        .Field("ClalmButton", &S::ClalmButton)
        .Field("headICon", &S::headICon)
        .Field("headIConBtn", &S::headIConBtn)
        .Field("setHeadPanel", &S::setHeadPanel)
        .Field("headCloseBtn", &S::headCloseBtn)
        .Field("headClalmBtn", &S::headClalmBtn)
        .Field("headList", &S::headList)
        .Field("btnLanguage", &S::btnLanguage)
        .Field("labelLanguage", &S::labelLanguage)
        .Field("languagePanel", &S::languagePanel)
        .Field("languageClose", &S::languageClose)
        .Field("languageList", &S::languageList)
        .Field("textScaleList", &S::textScaleList)
        .Field("notationList", &S::notationList)
        .Field("labelLegend", &S::labelLegend)
        .Field("ReducedOpen", &S::ReducedOpen)
        .Field("ReducedClose", &S::ReducedClose)
        .Field("ColorblindOpen", &S::ColorblindOpen)
        .Field("ColorblindClose", &S::ColorblindClose);
    // The two handles are the ones OnShow connects to closing; the back key flag is private
    // running state and stays out.
    reg.Define<KeysWindow>("KeysWindow")
        .Field("btnClose", &KeysWindow::btnClose)
        .Field("mask", &KeysWindow::mask);
    // No fields to bind: its keys and button names come from a constant table in the class.
    reg.Define<KeyboardShortcuts>("KeyboardShortcuts");
    reg.Define<TipWindow>("TipWindow")
        .Field("sp", &TipWindow::sp)
        .Field("labelMsg", &TipWindow::labelMsg);
    reg.Define<DialogWindow>("DialogWindow")
        .Field("labelMsg", &DialogWindow::labelMsg)
        .Field("btnOk", &DialogWindow::btnOk)
        .Field("btnCancel", &DialogWindow::btnCancel);
    reg.Define<SaveTroubleWindow>("SaveTroubleWindow")
        .Field("labelMsg", &SaveTroubleWindow::labelMsg)
        .Field("btnOk", &SaveTroubleWindow::btnOk);
    // Both star lists are matched by index in clickStar, so entry i of each must belong to the
    // same star. The score is left out because OnShow sets it to 0 at each opening.
    reg.Define<GameRateWindow>("GameRateWindow")
        .Field("stars", &GameRateWindow::stars)
        .Field("starfulls", &GameRateWindow::starfulls)
        .Field("btnOk", &GameRateWindow::btnOk)
        .Field("btnClose", &GameRateWindow::btnClose);
}
