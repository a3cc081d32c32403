/*
 * A title scene whose steps do nothing and whose timeText answers one fixed text.
 */
#include "game/scenetitle.h"

SceneTitle::SceneTitle() {}

std::string SceneTitle::timeText(int) {
    return "00:00:000";
}
void SceneTitle::start() {}
void SceneTitle::move() {}
void SceneTitle::click() {}
void SceneTitle::draw() {}
