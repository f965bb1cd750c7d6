#pragma once

#include "platform/engine/World.h"
#include "scenes/Content.h"

// The two screens that close a mission, each wired to its controller: the
// result panel that grows in, the row of buttons that rises in, the labels.

// "LevelComplete": the mission's figures and payment; next, home, replay, more games.
void BuildLevelCompleteScene(engine::World& world, const RewardContent& rewards);
// "LevelFailed": the failed title; retry, home, more games.
void BuildLevelFailedScene(engine::World& world);
