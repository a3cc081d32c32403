#include "game/scenemain.h"

SceneMain::SceneMain() {}

void SceneMain::start() {}
void SceneMain::move() {}
void SceneMain::draw() {}
