// SPDX-License-Identifier: MIT
// Input query rules on the state sampled at the end of each frame, and the
// game buttons built on them.
#include <gtest/gtest.h>

#include "game/scenes/scenedispatch.h"
#include "platform/headless/headless.h"
#include "platform/tarn2.h"
#include "platform/tarn_input.h"

namespace {

// Tests here set the simulated devices through headless, step a frame and then ask the queries.
// Keys, buttons and directions are answered from what the frame step sampled, so a setter shows
// there only after frame(). A second frame() with no setter between tells held from pushed. The
// simulated devices are shared between tests, so SetUp resets them.
class InputTest : public ::testing::Test {
protected:
    void SetUp() override { headless::reset(); }
    void frame() { Tarn_waitFrame(16); }
};

TEST_F(InputTest, HeldKeyIsPushedInExactlyOneFrame) {
    headless::setKey(TARN_KEY_Z, true);
    EXPECT_FALSE(Tarn_isKeyDown(TARN_KEY_Z)) << "input changes only at the frame step";
    int pushed = 0, down = 0;
    for (int i = 0; i < 5; ++i) {
        frame();
        // Each query adds 1 in a frame where it is true, so the sums count frames: the press reads
        // as pushed in the first frame only, and as down in all five.
        pushed += Tarn_isKeyPushed(TARN_KEY_Z);
        down += Tarn_isKeyDown(TARN_KEY_Z);
    }
    EXPECT_EQ(pushed, 1);
    EXPECT_EQ(down, 5);
    headless::setKey(TARN_KEY_Z, false);
    // The release has to be sampled by a frame of its own. If the key went up and down through
    // setKey with no frame between, the samples would still show one unbroken hold and no second
    // push.
    frame();
    EXPECT_FALSE(Tarn_isKeyDown(TARN_KEY_Z));
    headless::setKey(TARN_KEY_Z, true);
    frame();
    EXPECT_TRUE(Tarn_isKeyPushed(TARN_KEY_Z)) << "a new press is pushed again";
}

TEST_F(InputTest, KeyRangeIsChecked) {
    headless::setKey(0, true);
    headless::setKey(TARN_KEY_COUNT - 1, true);
    frame();
    EXPECT_TRUE(Tarn_isKeyDown(0));
    EXPECT_TRUE(Tarn_isKeyPushed(TARN_KEY_COUNT - 1));
    // Valid codes run from 0 to TARN_KEY_COUNT - 1. A code outside that range reads as a key that
    // is up, so callers may pass one and get false.
    for (int key : {-1, TARN_KEY_COUNT, 100000, -100000}) {
        EXPECT_FALSE(Tarn_isKeyDown(key)) << key;
        EXPECT_FALSE(Tarn_isKeyPushed(key)) << key;
    }
}

TEST_F(InputTest, MousePushedIsCurrentAndNotPrevious) {
    headless::setMouseButtons(TARN_MOUSE_LEFT);
    frame();
    EXPECT_EQ(Tarn_getMousePushed(), TARN_MOUSE_LEFT);
    headless::setMouseButtons(TARN_MOUSE_LEFT | TARN_MOUSE_RIGHT);
    frame();
    // Left was already down in the frame before, so only the bit that is new in this frame comes
    // back. The next frame adds no new bit and gives 0.
    EXPECT_EQ(Tarn_getMousePushed(), TARN_MOUSE_RIGHT);
    frame();
    EXPECT_EQ(Tarn_getMousePushed(), 0);
    // The position is read live, not sampled.
    headless::setMouse(123, 45);
    EXPECT_EQ(Tarn_getMouseX(), 123);
    EXPECT_EQ(Tarn_getMouseY(), 45);
}

TEST_F(InputTest, JoystickButtonsAndRange) {
    EXPECT_FALSE(Tarn_isJoyButtonPushed(0)) << "no joystick";
    // Four buttons means the indexes 0 to 3, so the last button works and index 4 is the first one
    // outside.
    headless::setJoystick(4);
    headless::setJoyButton(3, true);
    frame();
    EXPECT_TRUE(Tarn_isJoyButtonPushed(3));
    EXPECT_FALSE(Tarn_isJoyButtonPushed(4)) << "button count is out of range";
    EXPECT_FALSE(Tarn_isJoyButtonPushed(-1));
    frame();
    EXPECT_FALSE(Tarn_isJoyButtonPushed(3));
}

TEST_F(InputTest, JoystickDirectionsUseStrictThresholds) {
    struct Case {
        int16_t x, y;
        int dir;
        bool held;
    };
    // Directions 0 to 3 are up, down, right and left, with up and left on the negative side. An
    // axis value of 26214 is not yet held and 26215 is, the same on both sides. In the row with
    // both axes at -32768 left still counts, so a diagonal does not cancel it, and direction 4
    // stays false even at full tilt.
    const Case cases[] = {
        {0, -26215, 0, true},     {0, -26214, 0, false}, {0, 26215, 1, true},
        {0, 26214, 1, false},     {26215, 0, 2, true},   {26214, 0, 2, false},
        {-26215, 0, 3, true},     {-26214, 0, 3, false}, {-32768, -32768, 3, true},
        {32767, 32767, 4, false},  // not a direction
    };
    headless::setJoystick(2);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << "," << c.y << " dir " << c.dir);
        // A centred frame before each row gives the push a sampled rest to start from. Without it
        // the result could depend on where the row before left the stick.
        headless::setJoyAxes(0, 0);
        frame();
        headless::setJoyAxes(c.x, c.y);
        frame();
        EXPECT_EQ(Tarn_isJoyDirDown(c.dir), c.held);
        EXPECT_EQ(Tarn_isJoyDirPushed(c.dir), c.held);
        frame();
        EXPECT_EQ(Tarn_isJoyDirDown(c.dir), c.held);
        EXPECT_FALSE(Tarn_isJoyDirPushed(c.dir)) << "held, so no longer pushed";
    }
}

TEST_F(InputTest, NoJoystickMeansNoDirections) {
    // The axes stand at their far ends, but no joystick was set after the reset, so their values
    // must not count.
    headless::setJoyAxes(-32768, 32767);
    frame();
    for (int dir = 0; dir < 4; ++dir) {
        EXPECT_FALSE(Tarn_isJoyDirDown(dir));
        EXPECT_FALSE(Tarn_isJoyDirPushed(dir));
    }
}

TEST_F(InputTest, GameButtonsCombineKeyJoystickAndMouse) {
    struct Source {
        const char* name;
        int key, joy;
        uint8_t mouse;
        bool (*pushed)();
    };
    const Source buttons[] = {
        {"button 1", TARN_KEY_Z, 0, TARN_MOUSE_LEFT, isButton1Pushed},
        {"button 2", TARN_KEY_X, 1, TARN_MOUSE_RIGHT, isButton2Pushed},
        {"button 3", TARN_KEY_C, 2, TARN_MOUSE_MIDDLE, isButton3Pushed},
    };
    for (const Source& b : buttons) {
        SCOPED_TRACE(b.name);
        for (int source = 0; source < 3; ++source) {
            // The reset clears the source tried before, so a push can come only from the one set
            // below. It also removes the joystick, which is why that is set again, with three
            // buttons to cover index 2.
            headless::reset();
            headless::setJoystick(3);
            frame();
            if (source == 0) headless::setKey(b.key, true);
            if (source == 1) headless::setJoyButton(b.joy, true);
            if (source == 2) headless::setMouseButtons(b.mouse);
            frame();
            EXPECT_TRUE(b.pushed()) << "source " << source;
            frame();
            EXPECT_FALSE(b.pushed()) << "held source " << source;
        }
    }
    // The wrong mouse button does not count.
    headless::reset();
    // These are the mouse buttons of game buttons 2 and 3. Button 1 has to test its own bit, not
    // merely that some mouse button was pushed.
    headless::setMouseButtons(TARN_MOUSE_MIDDLE | TARN_MOUSE_RIGHT);
    frame();
    EXPECT_FALSE(isButton1Pushed());
}

// One game button on each kind of device, driven by events the way a
// window's event queue carries them.
struct EventButton {
    const char* name;
    void (*event)(bool down);
    bool (*pushed)();
    bool (*down)();  // nullptr: the device has no "held" query
};

// The mouse events take a button number, 1 for left and 2 for middle, while the queries answer
// with a mask of bits. Joystick button 2 exists only if the test sets a joystick with at least
// three buttons. The lambdas capture nothing, so they convert to the plain function pointers of
// the struct.
const EventButton kEventButtons[] = {
    {"mouse left", [](bool d) { headless::mouseButtonEvent(1, d); },
     [] { return (Tarn_getMousePushed() & TARN_MOUSE_LEFT) != 0; }, nullptr},
    {"mouse middle", [](bool d) { headless::mouseButtonEvent(2, d); },
     [] { return (Tarn_getMousePushed() & TARN_MOUSE_MIDDLE) != 0; }, nullptr},
    {"key z", [](bool d) { headless::keyEvent(TARN_KEY_Z, d); },
     [] { return Tarn_isKeyPushed(TARN_KEY_Z); }, [] { return Tarn_isKeyDown(TARN_KEY_Z); }},
    {"joystick 2", [](bool d) { headless::joyButtonEvent(2, d); },
     [] { return Tarn_isJoyButtonPushed(2); }, nullptr},
};

TEST_F(InputTest, PressAndReleaseBetweenTwoFramesIsPushedForOneFrame) {
    for (const EventButton& b : kEventButtons) {
        // Each pass ends with its button still held, so the devices are cleared before the next
        // one.
        headless::reset();
        headless::setJoystick(3);
        frame();
        // A tap shorter than a frame: down and up before the frame step.
        b.event(true);
        b.event(false);
        frame();
        EXPECT_TRUE(b.pushed()) << b.name;
        if (b.down != nullptr) {
            EXPECT_TRUE(b.down()) << b.name << ": down in its frame";
        }
        frame();
        EXPECT_FALSE(b.pushed()) << b.name << ": pushed once";
        if (b.down != nullptr) {
            EXPECT_FALSE(b.down()) << b.name << ": released the next frame";
        }

        // Held, then up and down again between two frames: released for one
        // frame, then pushed again, so a quick double press counts twice.
        b.event(true);
        frame();
        ASSERT_TRUE(b.pushed()) << b.name;
        frame();
        // After this pair the button is down, just as it was at the last frame. Looking only at
        // its state would show no change, so the release must be kept for one frame and the new
        // press for the one after.
        b.event(false);
        b.event(true);
        frame();
        EXPECT_FALSE(b.pushed()) << b.name << ": released first";
        if (b.down != nullptr) {
            EXPECT_FALSE(b.down()) << b.name;
        }
        frame();
        EXPECT_TRUE(b.pushed()) << b.name << ": then pushed again";

        // Events stand for one frame only: a held button stays held.
        frame();
        frame();
        EXPECT_FALSE(b.pushed()) << b.name;
        if (b.down != nullptr) {
            EXPECT_TRUE(b.down()) << b.name;
        }
    }
}

TEST_F(InputTest, ATapBetweenFramesIsAGameButtonPushOfItsRecordedSample) {
    headless::keyEvent(TARN_KEY_X, true);
    headless::keyEvent(TARN_KEY_X, false);
    frame();
    EXPECT_TRUE(isButton2Pushed());
    // The tap is over before the frame step runs, yet the sample carries its bit, so the game and
    // a recording agree on the push. The frame before had no buttons, hence 0.
    uint16_t before = 0;
    EXPECT_EQ(Tarn_getInputSample(&before).buttons, TARN_SAMPLE_KEY_X);
    EXPECT_EQ(before, 0);
}

}  // namespace

namespace {

class StickTest : public InputTest {
protected:
    void SetUp() override {
        // This override replaces the base SetUp, so the reset has to be called here, before the
        // joystick is set. The frame at the end lets the pointer settle at the centre before a
        // test tilts the stick.
        InputTest::SetUp();
        headless::setJoystick(3);
        headless::setMouse(320, 240);
        frame();
    }
    // Frames until the pointer reaches x, or -1 after limit frames.
    int framesTo(int x, int limit) {
        // Counting starts at 1, so the result is the number of frames stepped. The -1 for a
        // pointer that never arrives also fails a lower bound set by the caller.
        for (int i = 1; i <= limit; ++i) {
            frame();
            if (Tarn_getMouseX() >= x) return i;
        }
        return -1;
    }
};

TEST_F(StickTest, RestingOrSlightlyTiltedStickLeavesThePointer) {
    // The dead zone is round: 5600 on both axes is a tilt of about 7920, still inside 8000, and
    // 8000 itself does not move the pointer.
    const int16_t rest[][2] = {{0, 0}, {8000, 0}, {0, -8000}, {5600, 5600}};
    for (const auto& r : rest) {
        headless::setJoyAxes(r[0], r[1]);
        frame();
        frame();
        EXPECT_EQ(Tarn_getMouseX(), 320) << r[0] << "," << r[1];
        EXPECT_EQ(Tarn_getMouseY(), 240);
    }
}

TEST_F(StickTest, HeldStickAcceleratesLikeAMouseAndCrossesTheScreenInAboutASecond) {
    float dx = 0;
    float dy = 0;
    // The third argument is how many frames the stick has been held: 0 gives the start speed and
    // kStickRampFrames the top speed.
    tarn::stickStep(32767, 0, 0, dx, dy);
    EXPECT_FLOAT_EQ(dx, tarn::kStickStartSpeed);
    EXPECT_FLOAT_EQ(dy, 0);
    tarn::stickStep(32767, 0, tarn::kStickRampFrames, dx, dy);
    EXPECT_FLOAT_EQ(dx, tarn::kStickTopSpeed);
    tarn::stickStep(32767, 0, 1000, dx, dy);
    EXPECT_FLOAT_EQ(dx, tarn::kStickTopSpeed) << "the top speed is a cap";
    // Half-way out moves far slower than full: fine aim near the centre.
    float half = 0;
    tarn::stickStep(20384, 0, tarn::kStickRampFrames, half, dy);
    // 20384 is midway between the dead zone's edge at 8000 and the full 32767. Half of the travel
    // adds only a quarter of the range between the fine and the top speed, as 0.5 squared is 0.25.
    EXPECT_NEAR(half, tarn::kStickFineSpeed + (tarn::kStickTopSpeed - tarn::kStickFineSpeed) / 4,
                0.01f);
    EXPECT_LT(half, tarn::kStickTopSpeed / 3);
    // Diagonal: the same speed, split between the axes, up and left negative.
    tarn::stickStep(-23170, -23170, tarn::kStickRampFrames, dx, dy);
    // 23170 on both axes is a tilt of about 32767, so this is full tilt, and the two steps
    // together must have the length of the top speed.
    EXPECT_NEAR(dx, dy, 0.01f);
    EXPECT_NEAR(dx * dx + dy * dy, tarn::kStickTopSpeed * tarn::kStickTopSpeed, 1.0f);
    EXPECT_LT(dx, 0);

    headless::setMouse(0, 240);
    frame();
    headless::setJoyAxes(32767, 0);
    const int frames = framesTo(639, 200);
    // At 60 frames per second, 45 to 70 frames is about 0.75 to 1.17 seconds for the way from
    // column 0 to 639, ramp included.
    EXPECT_GE(frames, 45);
    EXPECT_LE(frames, 70) << "about a second at 60 frames per second";
}

TEST_F(StickTest, JustOutsideTheDeadZoneThePointerMovesAPixelAFrame) {
    // Out of the dead zone by a hair, a tenth and a fifth of the travel left,
    // held and not: a pixel a frame at least, and never faster further in.
    float last = 0;
    for (int16_t x : {8001, 10000, 12953}) {
        for (int held : {0, tarn::kStickRampFrames}) {
            float dx = 0;
            float dy = 0;
            tarn::stickStep(x, 0, held, dx, dy);
            EXPECT_GE(dx, 1.0f) << x << ", held " << held;
            EXPECT_LT(dx, 2.0f) << x << ", held " << held << ": still fine aim";
            // Only the steps with no hold are compared from one tilt to the next, since the ramp
            // would mix a second effect into the order.
            if (held == 0) {
                EXPECT_GE(dx, last) << x;
                last = dx;
            }
        }
    }
    headless::setJoyAxes(0, -8100);
    for (int i = 0; i < 30; ++i) frame();
    // 30 frames of about one pixel each take the pointer from 240 up to 210.
    EXPECT_NEAR(Tarn_getMouseY(), 240 - 30, 1) << "a pixel in every frame";
    EXPECT_EQ(Tarn_getMouseX(), 320);
}

TEST_F(StickTest, PointerStaysOnTheScreenAndTheMouseTakesOverWhenItMoves) {
    headless::setJoyAxes(-32768, 32767);
    for (int i = 0; i < 120; ++i) frame();
    // 120 frames are more than enough to reach the corner, so the pointer must stop at column 0
    // and row 479, the screen's edges.
    EXPECT_EQ(Tarn_getMouseX(), 0);
    EXPECT_EQ(Tarn_getMouseY(), 479);
    headless::setJoyAxes(0, 0);
    frame();
    EXPECT_EQ(Tarn_getMouseX(), 0) << "the stick's place holds while the mouse is still";
    headless::setMouse(500, 100);
    EXPECT_EQ(Tarn_getMouseX(), 500) << "a moved mouse is read at once, as before";
    EXPECT_EQ(Tarn_getMouseY(), 100);
    frame();
    EXPECT_EQ(Tarn_getMouseX(), 500);
    headless::setJoyAxes(32767, 0);
    frame();
    // The first frame of the new tilt moves 4 pixels, from 500 to 504. Had the 120 frames held
    // earlier still counted, it would have moved at the top speed.
    EXPECT_EQ(Tarn_getMouseX(), 504) << "the ramp starts again after a rest";
}

TEST_F(InputTest, FocusLossIsSampledAtTheFrameStep) {
    EXPECT_FALSE(Tarn_isFocusLost());
    // Losing the focus is a lasting state, not a push: it reads true in each frame until the focus
    // is back, and both changes wait for the frame step.
    headless::setFocus(false);
    EXPECT_FALSE(Tarn_isFocusLost()) << "only the frame step samples it";
    frame();
    EXPECT_TRUE(Tarn_isFocusLost());
    frame();
    EXPECT_TRUE(Tarn_isFocusLost()) << "lost as long as another window has it";
    headless::setFocus(true);
    frame();
    EXPECT_FALSE(Tarn_isFocusLost());
}

}  // namespace
