/*
 * Gives the scene's methods bodies that do nothing: steps and drawing calls return at once, and
 * queries answer with constants. Since the clear and time-over tests both say false, a caller that
 * branches on them sees a stage still running. No state is kept, so call order does not matter.
 */
#include "game/scenemain.h"

// Placeholder until the objects the scene drives are in place.
SceneMain::SceneMain() {}

void SceneMain::calcResult() {}
void SceneMain::start() {}
bool SceneMain::isClear() {
    return false;
}
void SceneMain::move() {}
void SceneMain::addLimit(int) {}
void SceneMain::damagePenalty() {}
void SceneMain::drainPenalty() {}
void SceneMain::setLimit(int, int) {}
bool SceneMain::isLimitLow() {
    return false;
}
void SceneMain::setRatio(int) {}
void SceneMain::raiseRatio(int) {}
bool SceneMain::isTimeOver() {
    return false;
}
void SceneMain::update() {}
void SceneMain::draw() {}
int SceneMain::toColor(float) {
    return 0;
}
std::string SceneMain::gradeLetter(int) {
    return "D";
}
// The array is not read, so even a null pointer gives 0.
int SceneMain::countTopGrades(const std::string*, int) {
    return 0;
}
std::string SceneMain::playTimeText() {
    return "";
}
void SceneMain::drawResult(float) {}
void SceneMain::drawBack() {}
void SceneMain::drawPause() {}
void SceneMain::drawShotGuide() {}
void SceneMain::drawStatus() {}
void SceneMain::drawHud() {}
void SceneMain::drawRecord() {}
