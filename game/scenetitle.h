// The title scene: the typed title, the difficulty menu with records and
// medals, the tutorial and staff pictures, and the image-set switch.
#pragma once

#include <string>

class SceneTitle {
public:
    SceneTitle();
    virtual ~SceneTitle() = default;

    virtual std::string timeText(int frames);
    virtual void start();
    virtual void move();
    virtual void click();
    virtual void draw();
};
