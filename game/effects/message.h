// SPDX-License-Identifier: MIT
// Message: the little figure that slides in at the lower left with a caption
// plate, rests and slides out again. It reports chain multipliers and
// reflection counts, and now and then comes in on its own with an idle
// comment. All pictures are cells of the texture "tama".
#pragma once

class Message {
public:
    enum Kind { NONE = 0, CHAIN = 1, COUNT = 2, CHAT1 = 3, CHAT2 = 4, ICON1 = 5, ICON4 = 8 };

    Message();
    virtual ~Message() = default;

    virtual void reset();
    virtual void showCount(int n);
    virtual void showChain(int n);
    virtual void chatter();
    virtual void update();
    virtual void draw();

    virtual void drawPlateSpecial(float px, float py);
    virtual void drawPlateChat1(float px, float py);
    virtual void drawPlateChat2(float px, float py);
    virtual void drawPlateNumber(float px, float py);
    virtual void drawFace(float px, float py);
    virtual void drawBigFace(float px, float py);
    virtual void drawIcon1(float px, float py, int turn);
    virtual void drawIcon2(float px, float py, int turn);
    virtual void drawIcon3(float px, float py, int turn);
    virtual void drawIcon4(float px, float py, int turn);

    float x, y;
    float vx, vy;
    int timer;
    int kind;
    int value;
    int special;

private:
    void startShowing();
};
