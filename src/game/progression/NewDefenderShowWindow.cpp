/*
 * Presents the best defender level with its coin and gem reward, and turns the player's claim into
 * an owed grant. Request shows the window at once or queues it; OnShow then works out the figures
 * and amounts for the level held at that moment. The close button, the claim button and a finished
 * video all end in ClalmIt, which saves the grant before it plays the closing animation. The
 * window object is reused, so OnShow resets the amounts and OnClose removes the figures.
 */
#include "game/progression/NewDefenderShowWindow.h"

#include <algorithm>
#include <string>
#include <vector>

#include "engine/resources/TemplateLoader.h"
#include "engine/ui/Text.h"
#include "game/audio/SoundManager.h"
#include "game/battle/DefenderUI.h"
#include "game/battle/TierMark.h"
#include "game/core/GameLocalizationWrap.h"
#include "game/core/InvokeFunc.h"
#include "game/core/Logs.h"
#include "game/core/StringTools.h"
#include "game/core/TutorialStep.h"
#include "game/platform/ADWrap.h"
#include "game/state/GameData.h"
#include "game/state/OwedGrants.h"
#include "game/state/UserData.h"
#include "game/tables/GameConstance.h"
#include "game/tables/MetaManager.h"
#include "game/ui/TitleButtonPanel.h"

namespace {
// A missing parent or path is passed over, so a template without that part still works.
void SetActive(eng::Transform* parent, const char* path, bool on) {
    if (eng::Transform* t = parent ? parent->Find(path) : nullptr) t->gameObject().SetActive(on);
}
}  // namespace

NewDefenderShowWindow* NewDefenderShowWindow::Show() {
    UIRoot* root = UIRoot::root();
    if (!root) return nullptr;
    NewDefenderShowWindow* w = root->createInstance<NewDefenderShowWindow>(kName);
    SetInstance(w);
    return root->showChildWindow<NewDefenderShowWindow>(w);
}

void NewDefenderShowWindow::Request() {
    UIRoot* root = UIRoot::root();
    // The tutorial's own step shows at once (its hand waits for it), but not over the start
    // screen (a preset or an import at that step): then it waits its turn as the others do.
    const UIWindow* main = root ? root->getCurrentMainWindow() : nullptr;
    const bool loading = main && main->role() == UIWindow::Role::Loading;
    const bool tutorialStep = GameData::getNoviceGuideID() == kTutorialStep;
    // Without a root there is no queue to join, and Show simply returns null.
    if (!root || (tutorialStep && !loading)) {
        Show();
        return;
    }
    UIRoot::PopupRequest r;
    r.name = kName;
    r.open = [] { Show(); };
    r.once = true;  // it shows the best level when it opens
    // True here only when the claim step was held back by the start screen; otherwise the request
    // is an ordinary one.
    r.duringTutorial = tutorialStep;
    root->ShowPopup(std::move(r));
}

// Returns null for a level without a row, a missing slot or a missing template, and callers then
// leave the slot empty. Only the missing template is logged.
eng::GameObject* NewDefenderShowWindow::PlaceFigure(int id, eng::GameObject* slot) {
    const DefenderMeta* meta = MetaManager::defenderMetas().find(id);
    if (!meta || !slot) return nullptr;
    const std::string path = "DefenderUI/" + meta->prefab;
    if (!eng::TemplateLoader::Exists(path)) {
        Logs::Warning("no window figure for a defender", path);
        return nullptr;
    }
    eng::GameObject* fig = eng::TemplateLoader::Instantiate(scene(), path, &slot->transform());
    fig->transform().SetLocalPosition({0, 0, 0});
    TierMark::OnPicture(*fig, id);
    return fig;
}

void NewDefenderShowWindow::OnCreate() {
    // Read before OnShow can move the button to the centre for the tutorial; read later, the
    // centred position could be taken for the normal one.
    if (eng::GameObject* claim = ClalmButton.Get()) m_claimX = claim->transform().localPosition().x;
    eng::Handle<NewDefenderShowWindow> self(this);
    // Closing claims as well, so the reward is not lost by pressing the close button.
    for (eng::GameObject* b : {CloseButton.Get(), ClalmButton.Get()})
        UITools::setOnClick(b, [self] {
            if (NewDefenderShowWindow* w = self.Get()) w->ClalmIt();
        });
    UITools::setOnClick(AdButton.Get(), [self] {
        if (NewDefenderShowWindow* w = self.Get()) w->clickAd();
    });
}

void NewDefenderShowWindow::OnShow() {
    const int L = GameData::getMaxDefenderId();
    if (eng::GameObject* fig = PlaceFigure(L, CurrentDerPosition.Get())) {
        fig->transform().SetLocalScale({kFigureScale, kFigureScale, 1});
        if (auto* ui = fig->GetComponent<DefenderUI>()) ui->PlayAttack();
    }
    if (eng::Text* t = CurrentLv.Get())
        t->text = StringTools::Format(GameLocalizationWrap::Get("Level"), {std::to_string(L)});
    eng::Transform* node = CurrentDerPosition ? CurrentDerPosition->transform().parent() : nullptr;
    // At the last level the silhouette and its text are hidden, and no figure is placed for L + 1.
    const bool hasNext = L < GameConstance::maxLevel;
    SetActive(node, "Next", hasNext);
    SetActive(node, "text", hasNext);
    if (hasNext)
        if (eng::GameObject* fig = PlaceFigure(L + 1, NextDefPosition.Get()))
            if (auto* ui = fig->GetComponent<DefenderUI>()) ui->TheStaticItem();
    // The reward is the price of the defender three levels lower, but never below level 1: level
    // 10 pays the price of 7, and level 2 that of 1.
    RewardNum = GameData::GetDefenderBuyPrice(std::max(1, L - 3));
    // The result is dropped on purpose: the text is formatted right below, and LateUpdate handles
    // later changes.
    m_notation.Changed();
    if (eng::Text* t = RewardCoinText.Get()) t->text = StringTools::BigintToFormatString(RewardNum);
    gem = 0;
    // A claim after a video leaves this at 2, and the reused window would otherwise start out
    // doubled.
    adTimes = 1;
    // A level without a row keeps gem at 0, which hides the icon.
    if (const LevelupGemMeta* row = MetaManager::levelupGemMetas().find(L)) gem = row->gem;
    if (eng::GameObject* icon = gemIcon.Get()) icon->SetActive(gem > 0);
    if (eng::Text* t = gemText.Get(); t && gem > 0) t->text = "x" + std::to_string(gem);

    // On the tutorial's claim step its overlay dims the screen: the window's own dim would
    // darken the board twice.
    if (eng::Transform* mask = transform().Find("mask"))
        mask->gameObject().SetActive(GameData::getNoviceGuideID() !=
                                     TutorialStep::ClaimNewDefender);
    SoundManager::playSound("se_newHero");
    const bool tutorial = TutorialStep::Running(GameData::getNoviceGuideID());
    if (eng::GameObject* ad = AdButton.Get()) ad->SetActive(!tutorial);
    // With the video button hidden in the tutorial, the claim button takes the centre; otherwise
    // it returns to the place saved in OnCreate.
    UITools::setLocalPositionX(ClalmButton.Get(), tutorial ? 0 : m_claimX);
}

void NewDefenderShowWindow::LateUpdate(float) {
    if (!m_notation.Changed()) return;
    if (eng::Text* t = RewardCoinText.Get()) t->text = StringTools::BigintToFormatString(RewardNum);
}

void NewDefenderShowWindow::ClalmIt() {
    // A second press during the closing animation must not pay again.
    if (closing || closed()) return;
    OwedGrants::Grant pay;
    // The factor applies to coins only: 500 coins and 3 gems after a video become 1000 coins and 3
    // gems.
    pay.coins = RewardNum * BigInteger(adTimes);
    pay.gems = std::max(0, gem);
    // The coins, the gems and the tutorial's next step are saved as one step; refused, the
    // window stays for another try.
    if (!GameData::SaveAsOneStep([&] {
            // The delay of 0.9 s outlasts the 0.2 s closing animation, so the grant is handed over
            // and not left in the window.
            OwedGrants::PayLater(kPayDelay, pay);
            // Checked again here, so a claim at any other step leaves the tutorial where it is.
            if (GameData::getNoviceGuideID() == kTutorialStep) GameData::changeNoviceGuideID();
        }))
        return;
    // The coin and gem animations start only once the save has been accepted.
    TitleButtonPanel* bar = TitleButtonPanel::Instance();
    if (bar) bar->ShowCoinAnim();
    if (bar && MetaManager::levelupGemMetas().find(GameData::getMaxDefenderId()))
        bar->ShowGemAnim();
    CloseAnim(nullptr, kCloseAnimTime);
}

void NewDefenderShowWindow::clickAd() {
    if (closing || closed()) return;
    WindowOpening<NewDefenderShowWindow> self(this);
    ADWrap::ShowVideo(
        [self] {
            if (NewDefenderShowWindow* w = self.Get(); w && !w->closing) {
                // Set before the claim, which reads it. If the save is refused, the 2 stays and
                // the next try in this opening still pays double.
                w->adTimes = 2;
                w->ClalmIt();
            }
        },
        "newDefender");
}

void NewDefenderShowWindow::OnClose() {
    // The figures are of this opening's levels.
    for (const auto* slot : {&CurrentDerPosition, &NextDefPosition})
        if (eng::GameObject* go = slot->Get()) {
            // Loops over a copy, since destroying a figure can change the slot's own list of
            // children.
            const std::vector<eng::Transform*> figures = go->transform().children();
            for (eng::Transform* fig : figures) scene().Destroy(&fig->gameObject());
        }
    // Cleared only if it still points here, so another window that has taken the place is left
    // alone.
    if (Instance() == this) SetInstance(nullptr);
}
