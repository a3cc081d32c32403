// SPDX-License-Identifier: MIT
// Back: the stage's background picture (texture "back") and its timed
// distortions: hidden, still, the boss-death wave, a rotating double image,
// a dimmed picture with a rare flicker, and a row jitter. One exists, owned
// by the gameplay scene; the stage script switches it with BACK(mode, frames).
#pragma once

class Back {
public:
    enum Mode { HIDDEN = 0, STILL = 1, WAVE = 2, TWIST = 3, DIM = 4, JITTER = 5 };

    Back();
    virtual ~Back() = default;

    virtual void reset();
    // A mode outside 0..5 is ignored: the current effect goes on unchanged.
    virtual void setMode(int mode, int timer);
    virtual void update();
    virtual void draw();

    int timer;
    int mode;
};
