#pragma once
// A fresh run for the wheel, task, leaderboard and tutorial tests: the main-screen fixture
// (tables, in-memory save, no video service) with the progression hooks and a task
// manager made after the tables, as the game assembles them.
#include "../ui/MainScreenFixture.h"
#include "engine/ui/Text.h"
#include "game/progression/RegisterProgression.h"
#include "game/progression/TaskManager.h"

namespace questtest {

struct QuestFixture : mainscreentest::MainScreenFixture {
    void SetUp() override {
        MainScreenFixture::SetUp();
        MakeTaskManager();
    }
    TaskManager* MakeTaskManager() {
        if (TaskManager* old = TaskManager::Instance()) scene.DestroyImmediate(&old->gameObject());
        return scene.CreateGameObject("TaskManager")->AddComponent<TaskManager>();
    }
    static std::string TextOf(const eng::Handle<eng::Text>& h) { return h ? h->text : "<none>"; }
};

}  // namespace questtest
