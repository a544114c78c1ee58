// The player's place among the leaderboard's rivals. The rows run strongest first, so the
// place is the first row the player has caught up with: as far on (level and wave read as
// one record, so beating a boss never loses a rival) with a best defender as high. More
// progress can only pass more rivals, so the place never falls. Below every rival the place
// comes from a formula that wobbles a little on each computation, so the board looks alive.
#include <algorithm>

#include "engine/core/Context.h"
#include "engine/core/Random.h"
#include "engine/scene/Engine.h"
#include "game/core/GameEvent.h"
#include "game/state/GameData.h"
#include "game/tables/MetaManager.h"

namespace {

struct RankingState {
    int userOrder = 0;
    eng::Random random{0x7a4b};  // when no engine runs
};

RankingState& R() {
    return eng::Context::Current().Get<RankingState>();
}

}  // namespace

bool GameData::Reached(int level, int wave, const LeaderBoardMeta& row) {
    return level > row.Check || (level == row.Check && wave >= row.Checkpoint);
}

void GameData::PlayerRanking() {
    const int level = getLevel(), wave = getWave(), best = getMaxDefenderId();
    int order = -1;
    if (MetaManager::IsLoaded()) {
        for (const auto& [id, row] : MetaManager::leaderBoardMetas()) {
            if (best >= row.UserLv && Reached(level, wave, row)) {
                order = id;
                break;
            }
        }
    }
    if (order < 0) {
        eng::Engine* engine = eng::Engine::TryCurrent();
        eng::Random& random = engine ? engine->random() : R().random;
        order = (60 - level) * 55 - random.Range(1, 9) * wave;
        // Past level 60 the formula would rank a player above the rivals they never passed.
        if (MetaManager::IsLoaded())
            order = std::max(order, int(MetaManager::leaderBoardMetas().size()));
    }
    R().userOrder = order;
    GameEvent::Dispatch(GameEvent::EvnetKey::RefreshLeaderBoard);
}

int GameData::UserOrder() {
    return R().userOrder;
}

int GameData::GetRefreshUserOrder() {
    PlayerRanking();
    return R().userOrder + 1;
}
