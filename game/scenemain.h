// The gameplay scene: one stage of one difficulty, from the player's entry
// to the result screen.
#pragma once

class SceneMain {
public:
    SceneMain();
    virtual ~SceneMain() = default;

    virtual void start();
    virtual void move();
    virtual void draw();
};
