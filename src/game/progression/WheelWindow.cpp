/*
 * Runs the prize wheel: fills its segments, takes a price in video views or gems, turns the wheel
 * and pays what it lands on. OnShow takes the prize set kept in UserData or has ShowAward draw
 * one. A paid spin passes from PaySpin, which fixes the end angle and records the prize as owed,
 * to StartSpin, then frame by frame through Update and SpinStep to WheelAward, which clears the
 * debt and pays. A debt left from an earlier run is settled through RequestOwedPrize and
 * PayOwedPrize instead. Both ways end in Award.
 */
#include "game/progression/WheelWindow.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioSource.h"
#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/storage/PrefStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/audio/SoundManager.h"
#include "game/battle/DefenderManager.h"
#include "game/battle/TierMark.h"
#include "game/core/GameLocalizationWrap.h"
#include "game/core/Logs.h"
#include "game/core/StringTools.h"
#include "game/core/TimeUtil.h"
#include "game/platform/ADWrap.h"
#include "game/platform/SDKUtilsWrap.h"
#include "game/progression/ClaimWindow.h"
#include "game/state/GameData.h"
#include "game/state/OwedGrants.h"
#include "game/state/PlayerSettings.h"
#include "game/state/UserData.h"
#include "game/tables/GameConstance.h"
#include "game/tables/MetaManager.h"
#include "game/ui/GameMainWindow.h"
#include "game/ui/TitleButtonPanel.h"

namespace {

constexpr eng::Vec2 kIconSize{65, 66}, kHeadSize{85, 85}, kDroneSize{55, 68};

void SetActive(const eng::Handle<eng::GameObject>& h, bool on) {
    if (eng::GameObject* go = h.Get()) go->SetActive(on);
}

void SetText(const eng::Handle<eng::Text>& h, const std::string& s) {
    if (eng::Text* t = h.Get()) t->text = s;
}

eng::Random& Rng() {
    return eng::Engine::Current().random();
}

const SpinLevelMeta* SpinLevel() {
    const SpinLevelMeta* row = MetaManager::spinLevelMetas().find(GameData::getMaxDefenderId());
    if (!row)
        Logs::Error("no spinLevel row for the best defender level", GameData::getMaxDefenderId());
    return row;
}

// The defender level of a "coin" or "plant" prize; 0 when the table has none.
int SpinDefender(const SpinItemMeta& item) {
    // A prize's rarity doubles as the index into the level's spins: rarity 3 reads the fourth
    // entry. An index outside the list gives 0, which callers take as no prize.
    const SpinLevelMeta* row = SpinLevel();
    if (!row || item.rarity < 0 || item.rarity >= int(row->spins.size())) return 0;
    return row->spins[size_t(item.rarity)];
}

// The size is set with each sprite because a segment can change kind between draws: a defender's
// head at 85 by 85 may follow an icon at 65 by 66.
void SetSprite(eng::Image* image, const std::string& sprite, eng::Vec2 size) {
    if (!image) return;
    image->sprite = sprite;
    if (auto* rt = image->gameObject().GetComponent<eng::RectTransform>()) rt->SetSizeDelta(size);
}

}  // namespace

WheelWindow* WheelWindow::Show() {
    UIRoot* root = UIRoot::root();
    if (!root) return nullptr;
    WheelWindow* w = root->createInstance<WheelWindow>(kName);
    SetInstance(w);
    return root->showChildWindow<WheelWindow>(w);
}

void WheelWindow::Wire(const eng::Handle<eng::GameObject>& button, void (WheelWindow::*action)()) {
    eng::Handle<WheelWindow> self(this);
    // The callback holds a handle rather than the bare pointer, since the button may be pressed
    // when the window is gone. The spinning check covers all four buttons, the close button
    // included.
    UITools::setOnClick(button.Get(), [self, action] {
        WheelWindow* w = self.Get();
        if (w && !w->closing && !w->closed() && !w->m_spinning) (w->*action)();
    });
}

void WheelWindow::OnShow() {
    if (TitleButtonPanel* p = TitleButtonPanel::Instance()) p->SetCli();
    Wire(btnFree, &WheelWindow::VideoSpin);
    Wire(btnDim, &WheelWindow::GemSpin);
    Wire(btnNextFree, &WheelWindow::GemSpin);
    Wire(btnColse, &WheelWindow::CloseAnimDefault);
    ShowFree();
    // A reference to the set kept for the run. ShowAward writes a new set back there, while a kept
    // one is copied into the window and only drawn on screen.
    std::vector<SpinItemMeta>& kept = UserData::awardValue();
    if (kept.empty()) {
        ShowAward();
    } else {
        awardValue = kept;
        ShowPrizes();
    }
    const std::string price = std::to_string(GameConstance::WheelDim);
    SetText(btnFreeText, price);
    SetText(btnNextFreeText, std::to_string(GameConstance::WheelNextFreeDim));
}

void WheelWindow::OnClose() {
    // Ends the countdown and the looping spin sound. An unfinished spin needs nothing more here:
    // its prize stays recorded as owed until it is paid.
    m_countdown = -1;
    if (eng::AudioSource* as = wheelAS.Get()) as->Stop();
}

void WheelWindow::Update(float dt) {
    // The spin itself is the game; the glow behind it may rest.
    if (eng::GameObject* glow = bgLight.Get(); glow && !PlayerSettings::getReducedMotion())
        glow->transform().SetLocalRotationZ(
            std::fmod(glow->transform().localRotationZ() - dt * GlowSpeed, 360.f));
    // m_countdown is only a switch: -1 is off and 0 is on. The seconds themselves are counted in
    // nextFreeTiem.
    if (m_countdown >= 0) {
        m_countdownClock += dt;
        // A long frame is made up second by second: after 2.5 seconds the text ticks twice and 0.5
        // stays on the clock.
        while (m_countdownClock >= 1) {
            m_countdownClock -= 1;
            SetNextFreeText();
        }
    }
    if (m_spinning) SpinStep(dt);
}

void WheelWindow::ShowFree() {
    const int left = GameData::getWheelNumberOfFree();
    if (left > 0) {
        SetActive(Free, true);
        SetActive(NextFree, false);
        SetText(numberOfAbs, fmt::format("({}/{})", left, GameConstance::WheelNumberOfFree));
        m_countdown = -1;
        return;
    }
    if (GameMainWindow* main = GameMainWindow::Instance()) main->UpdateWheel();
    SetActive(Free, false);
    SetActive(NextFree, true);
    // The time left is read once here and then counted down locally, so the clock's remainder is
    // cleared with it.
    nextFreeTiem = TimeUtil::GetNextDay();
    m_countdown = 0;
    m_countdownClock = 0;
    SetNextFreeText();
}

void WheelWindow::SetNextFreeText() {
    // Each call takes one second off, so this must run once per second and not as a plain redraw.
    // ShowFree's own call already counts: 3600 seconds left first shows as 3599. The shown value
    // stops at 0.
    nextFreeTiem -= 1;
    SetText(
        nextFreeText,
        StringTools::Format(GameLocalizationWrap::Get("WheelWindowNextFreeText"),
                            {TimeUtil::FormatRemainTimeSimple(std::max(0.f, nextFreeTiem), true)}));
}

// Draws a prize by repeated tries. Each try picks a row evenly and adds its weight to s, and the
// row is taken if a random share of the total is no greater than s. With a total of 100, a row of
// weight 30 is refused at r = 45; a row of 60 next raises s to 90 and is taken at r = 80. After n
// refusals s starts again from 0. The table must not be empty, or the loop would never end, and
// weight must already hold the total.
const SpinItemMeta& WheelWindow::Draw() {
    const auto& rows = MetaManager::spinItemMetas();
    const int n = int(rows.size());
    for (;;) {
        float s = 0;
        for (int i = 0; i < n; ++i) {
            const SpinItemMeta& row = (rows.begin() + Rng().Range(0, n))->second;
            const float r = Rng().Value() * weight;
            s += row.weight;
            if (r <= s) return row;
        }
    }
}

void WheelWindow::ShowAward() {
    awardValue.clear();
    awardS.clear();
    awardC.clear();
    // The total is rebuilt from nothing on each draw of a set, because Draw measures its random
    // share against it.
    weight = 0;
    for (const auto& [id, row] : MetaManager::spinItemMetas()) {
        if (row.rarity == 0) awardS.push_back(row);
        if (row.rarity == 3) awardC.push_back(row);
        weight += row.weight;
    }
    // The start-up data check guarantees both lists and a positive weight.
    if (awardS.empty() || awardC.empty() || !(weight > 0)) {
        Logs::Error("the wheel's table lacks a prize of rarity 0 or 3, or any weight");
        return;
    }
    // The position in awardValue is the segment number that SegmentAt returns, so the order of
    // these pushes decides where the two fixed prizes sit.
    awardValue.push_back(awardS[size_t(Rng().Range(0, int(awardS.size())))]);
    awardValue.push_back(awardC[size_t(Rng().Range(0, int(awardC.size())))]);
    while (int(awardValue.size()) < SegmentCount) awardValue.push_back(Draw());
    // Kept before it is shown, so that the next OnShow finds this set and does not draw another.
    UserData::awardValue() = awardValue;
    ShowPrizes();
}

void WheelWindow::ShowPrizes() {
    for (size_t i = 0; i < awardObjects.size() && i < awardValue.size(); ++i) {
        eng::GameObject* seg = awardObjects[i].Get();
        if (!seg) continue;
        eng::Transform* text = seg->transform().Find("Text");
        eng::Transform* image = seg->transform().Find("Image");
        // A segment without one of the two children passes null for it, and Prize then fills only
        // the other.
        Prize(text ? text->gameObject().GetComponent<eng::Text>() : nullptr,
              image ? image->gameObject().GetComponent<eng::Image>() : nullptr, awardValue[i]);
    }
}

void WheelWindow::Prize(eng::Text* text, eng::Image* image, const SpinItemMeta& item) {
    std::string caption;
    int figure = 0;  // the defender level the picture shows, for its tier badge
    if (item.type == "coin") {
        const int id = SpinDefender(item);
        // With no defender level for the prize the segment is left as it was. The same lookup in
        // Award then pays nothing.
        if (id <= 0) return;
        caption = "\u00d7" + StringTools::BigintToFormatString(GameData::GetDefenderBuyPrice(id));
        SetSprite(image, "WheelUI/" + item.type, kIconSize);
    } else if (item.type == "plant") {
        const int id = SpinDefender(item);
        const DefenderMeta* d = id > 0 ? MetaManager::defenderMetas().find(id) : nullptr;
        if (!d) return;
        caption = "LV." + std::to_string(id);
        SetSprite(image, "DefenderHead/" + d->head, kHeadSize);
        figure = id;
    } else if (item.type == "gem") {
        caption = fmt::format("\u00d7{}", item.rewards);
        SetSprite(image, "WheelUI/" + item.type, kIconSize);
    } else if (item.type == "speedup") {
        caption = fmt::format("{}s", item.rewards);
        SetSprite(image, "WheelUI/" + item.type, kIconSize);
    } else if (item.type == "drone") {
        caption = fmt::format("\u00d7{}", GameConstance::droneAwardNumber);
        SetSprite(image, "WheelUI/" + item.type, kDroneSize);
    } else {
        return;
    }
    if (image) TierMark::OnPicture(image->gameObject(), figure);
    if (text) text->text = caption;
}

void WheelWindow::VideoSpin() {
    eng::Handle<WheelWindow> self(this);
    ADWrap::ShowVideo(
        [self] {
            WheelWindow* w = self.Get();
            // The window may have closed or begun another spin while the video ran, so the checks
            // made at the button press are made again. Stopping here also leaves the day's count
            // alone, since it only changes inside the charge.
            if (!w || w->closing || w->closed() || w->m_spinning) return;
            w->PaySpin([] { GameData::changeWheelNumberOfFree(); });
            w->ShowFree();
        },
        "wheelDefender");
}

void WheelWindow::GemSpin() {
    const bool videoLeft = GameData::getWheelNumberOfFree() > 0;
    // Both gem buttons come here, and the price follows from the video spins left rather than from
    // the button pressed.
    const int price = videoLeft ? GameConstance::WheelDim : GameConstance::WheelNextFreeDim;
    if (UserData::getUserGem() < price) return;
    // The event is logged only for a spin whose step was accepted.
    if (PaySpin([price] { UserData::changeUserGem(-price); }))
        SDKUtilsWrap::SdkLogEvent("WheelDiamond");
}

bool WheelWindow::PaySpin(const std::function<void()>& charge) {
    // The prize is known from the start (the end angle decides it) and owed with the price:
    // quitting when a poor prize comes into view keeps the spin used and pays that prize.
    const int e = Rng().Range(0, 360);
    const int segment = SegmentOfEndAngle(e);
    const int prize = size_t(segment) < awardValue.size() ? awardValue[size_t(segment)].id
                                                          : OwedGrants::NoWheelPrize;
    // Refused, there is no spin. Paid inside a larger step (a video's reward), the wheel
    // turns once that step is saved.
    if (!GameData::SaveAsOneStep([&] {
            charge();
            OwedGrants::OweWheelPrize(prize);
        }))
        return false;
    eng::Handle<WheelWindow> self(this);
    // If the step does not land the wheel stays still, and ShowFree puts the count on screen back
    // in line with the saved one.
    eng::PrefStore::Current().AfterStep([self, e](bool landed) {
        WheelWindow* w = self.Get();
        if (!w) return;
        if (landed) w->StartSpin(e);
        w->ShowFree();
    });
    return true;
}

void WheelWindow::EndAngle(float value) {
    // Negative angles turn clockwise. Two full turns are added so that the wheel still has a way
    // to go when it begins to slow: 90 becomes -810, and 450 gives the same.
    _endAngle = -720 - std::fmod(std::fabs(value), 360.f);
}

void WheelWindow::Lotto() {
    StartSpin(Rng().Range(0, 360));
}

void WheelWindow::SetButtons(bool on) {
    for (const auto* h : {&btnFree, &btnDim, &btnColse, &btnNextFree})
        if (eng::GameObject* go = h->Get())
            if (auto* b = go->GetComponent<eng::Button>()) b->interactable = on;
}

void WheelWindow::StartSpin(int e) {
    // Set before the wheel moves, so that WheelAward pays this segment and does not have to read
    // it off the final angle.
    m_spinSegment = SegmentOfEndAngle(e);
    SetButtons(false);
    if (eng::AudioSource* as = SoundManager::playSound("se_wheel", true))
        wheelAS = as;
    else
        wheelAS = nullptr;
    EndAngle(float(e));
    m_spinTime = 0;
    m_spinning = true;
    // SpinStep works out the sound's pitch from the change since lastAngle, so the first frame
    // needs the angle at rest.
    lastAngle = WheelAngle();
}

float WheelWindow::WheelAngle() const {
    eng::GameObject* wheel = spingWheel.Get();
    if (!wheel) return 0;
    // fmod keeps the sign, so a negative remainder is moved up by a turn: -810 leaves -90, which
    // becomes 270.
    float z = std::fmod(wheel->transform().localRotationZ(), 360.f);
    return z < 0 ? z + 360 : z;
}

void WheelWindow::SpinStep(float dt) {
    eng::GameObject* wheel = spingWheel.Get();
    if (!wheel) {
        // No wheel to turn: the spin was paid for, so its prize is paid all the same.
        WheelAward();
        return;
    }
    if (!(m_spinTime < timers)) {
        // Past the time limit (never with the defaults): stop where it is and pay.
        WheelAward();
        return;
    }
    m_spinTime += dt;
    eng::Transform& t = wheel->transform();
    // First phase: the speed climbs to velocity over AcceleateTime and then holds, both within
    // _minTime. Half a second in, the factor is 0.5 and the wheel turns at 600 degrees per second,
    // or 12 degrees in a frame of 0.02 seconds.
    if (m_spinTime <= _minTime) {
        _factor = std::min(m_spinTime / AcceleateTime, 1.f);
        t.SetLocalRotationZ(WheelAngle() - velocity * _factor * dt);
        // Keeps the starting point for the slowing phase, one turn back so that it lies below zero
        // and the way to _endAngle stays clockwise. A wheel at 200 is kept as -160, the same
        // position, with 650 degrees to go to -810.
        if (m_spinTime < _minTime) _tmpAngle = WheelAngle() - 360;
    } else {
        // Each frame covers a share of what is left, so the wheel slows by itself: at 0.02 seconds
        // the share is 4 percent, and 650 degrees to go gives a step of 26. The cap at 1 keeps a
        // long frame from overshooting.
        _tmpAngle = eng::Lerp(_tmpAngle, _endAngle, std::min(dt * 2, 1.f));
        t.SetLocalRotationZ(_tmpAngle);
        // Steps that shrink with the distance would go on almost without end, so the last degree
        // counts as arrived.
        if (std::fabs(_tmpAngle - _endAngle) <= 1) {
            WheelAward();
            return;
        }
    }
    const float z = WheelAngle();
    // The pitch follows the wheel's speed as a part of full speed, between 0.1 and 1. When the
    // angle wraps, from 5 to 350 say, the difference comes out far too large and the upper limit
    // absorbs it. A frame of zero length is left out because of the division.
    if (eng::AudioSource* as = wheelAS.Get(); as && dt > 0)
        as->SetPitch(std::max(0.1f, std::min(1.f, std::fabs((z - lastAngle) / dt / velocity))));
    lastAngle = z;
}

// Turns the wheel's angle into clockwise degrees x and finds the 60 degree segment it falls in.
// Segment 0 is centred on 0 and so takes both ends of the range, up to 30 and above 330. A border
// belongs to the lower segment. For z = 200, x is 160 and the segment is 3.
int WheelWindow::SegmentAt(float z) {
    float x = std::fmod(360 - z, 360.f);
    if (x < 0) x += 360;
    if (x <= 30) return 0;
    if (x <= 90) return 1;
    if (x <= 150) return 2;
    if (x <= 210) return 3;
    if (x <= 270) return 4;
    if (x <= 330) return 5;
    return 0;
}

// Near a border the half degree decides: e = 90 is tested at 89.5 and gives segment 1, while e =
// 91 is tested at 90.5 and gives 2.
int WheelWindow::SegmentOfEndAngle(int e) {
    // The wheel rests less than a degree short of its end angle: x in [e - 1, e).
    return SegmentAt(-(float(e) - 0.5f));
}

void WheelWindow::WheelAward() {
    m_spinning = false;
    // The segment fixed at the start comes first; the angle is read only when none was set.
    int segment = m_spinSegment >= 0 ? m_spinSegment : SegmentAt(WheelAngle());
    m_spinSegment = -1;
    // The pointer shows what is paid, even when the rest lands on a border to the degree.
    if (eng::GameObject* wheel = spingWheel.Get(); wheel && SegmentAt(WheelAngle()) != segment)
        wheel->transform().SetLocalRotationZ(_endAngle + 0.5f);
    lastSegment = segment;
    // Has to come before the check for the claim window below, because it is Award that opens that
    // window.
    PaySegment(segment);
    SetButtons(true);
    // The prize's window has its own close button: the wheel's waits under it, out of sight,
    // so only one shows.
    if (ClaimWindow* prize = ClaimWindow::Instance(); prize && !prize->closed()) {
        SetActive(btnColse, false);
        eng::Handle<WheelWindow> self(this);
        prize->AddOnCloseFunc([self] {
            if (WheelWindow* w = self.Get()) SetActive(w->btnColse, true);
        });
    }
    if (eng::AudioSource* as = wheelAS.Get()) {
        // SpinStep has been changing this source's pitch, and once the handle is dropped nothing
        // here could set it back.
        as->SetPitch(1);
        as->Stop();
    }
    wheelAS = nullptr;
    SoundManager::playSound("se_wheelOver");
}

void WheelWindow::PaySegment(int segment) {
    // The owed prize and its payment are saved as one step.
    GameData::SaveAsOneStep([&] {
        OwedGrants::ForgiveWheelPrize();
        if (size_t(segment) < awardValue.size()) Award(awardValue[size_t(segment)]);
    });
}

void WheelWindow::RequestOwedPrize() {
    UIRoot* root = UIRoot::root();
    // Nothing is queued without a debt, so a start with no unsettled spin takes no turn among the
    // pop-ups.
    if (OwedGrants::OwedWheelPrize() == OwedGrants::NoWheelPrize || !root) return;
    // Still owed while it waits: a run that ends first pays it at the next start.
    UIRoot::PopupRequest r;
    // The request carries the claim window's name because that is the window PayOwedPrize opens
    // through Award.
    r.name = ClaimWindow::kName;
    r.open = [] { PayOwedPrize(); };
    root->ShowPopup(std::move(r));
}

void WheelWindow::PayOwedPrize() {
    const int id = OwedGrants::OwedWheelPrize();
    // Checked again because the request may have waited its turn, and the debt can be settled in
    // the meantime.
    if (id == OwedGrants::NoWheelPrize) return;
    const SpinItemMeta* item = MetaManager::spinItemMetas().find(id);
    if (!item) Logs::Warning("the wheel prize owed is not in the wheel's table", id);
    Logs::Log("paying the wheel prize of a spin the last run left unsettled");
    GameData::SaveAsOneStep([&] {
        // The debt is dropped even when its id is no longer in the table; otherwise the same
        // warning would come back at each start.
        OwedGrants::ForgiveWheelPrize();
        if (item) Award(*item);
    });
}

// Coins and gems go to the claim window alone, with nothing added to a balance here. Defenders,
// frenzy time and drone rewards are first applied to DefenderManager, and the window follows.
// Where the amount depends on the best defender level, it is looked up at the moment of payment,
// so an owed prize goes by the level at that time.
void WheelWindow::Award(const SpinItemMeta& item) {
    if (item.type == "coin") {
        const int id = SpinDefender(item);
        if (id > 0) ClaimWindow::Show(RewardType::Coin, GameData::GetDefenderBuyPrice(id), "", 3);
    } else if (item.type == "plant") {
        const int id = SpinDefender(item);
        const DefenderMeta* d = id > 0 ? MetaManager::defenderMetas().find(id) : nullptr;
        if (!d) return;
        const int count = int(std::ceil(item.rewards));
        if (DefenderManager* dm = DefenderManager::Instance())
            for (int i = 0; i < count; ++i) dm->AddList(id);
        ClaimWindow::Show(RewardType::Defender, BigInteger(int(item.rewards)), d->shopIcon);
    } else if (item.type == "gem") {
        ClaimWindow::Show(RewardType::Gem, BigInteger(int(item.rewards)));
    } else if (item.type == "speedup") {
        if (DefenderManager* dm = DefenderManager::Instance())
            dm->SetFrenzyTime(dm->FrenzyTime() + float(GameConstance::frenzyWheelAddTime));
        ClaimWindow::Show(RewardType::Frenzy, BigInteger(GameConstance::frenzyWheelAddTime));
    } else if (item.type == "drone") {
        const DroneRewardsMeta* row =
            MetaManager::droneRewardsMetas().find(GameData::getMaxDefenderId());
        if (!row) {
            Logs::Error("no droneRewards row for the best defender level",
                        GameData::getMaxDefenderId());
            return;
        }
        if (DefenderManager* dm = DefenderManager::Instance())
            for (int i = 0; i < GameConstance::droneAwardNumber; ++i) dm->AddList(row->reward);
        ClaimWindow::Show(RewardType::Drone, BigInteger(GameConstance::droneAwardNumber));
    }
}
