/*
 * Binds each of the seven scene types to its layer class, so that SceneRegistry::make can build
 * it. A type left out here would be refused there with a log line and nullptr.
 */
#include "scene/SceneRegistry.h"

#include "scene/GameOverLayer.h"
#include "scene/HomeLayer.h"
#include "scene/LoadingScene.h"
#include "scene/TestLayer.h"
#include "scene/TrainingGameOverLayer.h"
#include "scene/TrainingModeLayer.h"
#include "scene/games/GameLayerBase.h"

void registerScreens(SceneRegistry& registry) {
    registry.add<TestLayer>(Test);
    registry.add<LoadingScene>(Loading);
    registry.add<HomeLayer>(Home);
    registry.add<GameLayerBase>(Game);
    registry.add<GameOverLayer>(GameOver);
    registry.add<TrainingGameOverLayer>(TrainingGameOver);
    registry.add<TrainingModeLayer>(TrainingMode);
}
