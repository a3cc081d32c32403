// SPDX-License-Identifier: MIT
// The bindings of the game buttons and the pause: what each game button
// reads, that replays record the game buttons whatever they were bound to,
// the stick's speed, the key names and the binding rules.
#include <gtest/gtest.h>

#include "platform/headless/headless.h"
#include "platform/tarn2.h"
#include "platform/tarn_bindings.h"
#include "platform/tarn_input.h"

namespace {

class BindingsTest : public ::testing::Test {
protected:
    void SetUp() override {
        headless::reset();
        headless::setJoystick(12);
    }
    void frame() { Tarn_waitFrame(16); }
    // Which game buttons (bit 0 = button 1) one push of the key reads.
    int pushKey(int key) {
        headless::setKey(key, true);
        frame();
        const int read = pushedButtons();
        headless::setKey(key, false);
        frame();
        return read;
    }
    int pushPad(int button) {
        headless::setJoyButton(button, true);
        frame();
        const int read = pushedButtons();
        headless::setJoyButton(button, false);
        frame();
        return read;
    }
    static int pushedButtons() {
        return (isButton1Pushed() ? 1 : 0) | (isButton2Pushed() ? 2 : 0) |
               (isButton3Pushed() ? 4 : 0);
    }
};

TEST_F(BindingsTest, EachGameButtonReadsItsBoundKeyAndPadButton) {
    struct Case {
        int action, key, pad, buttons;
    } cases[] = {
        {TARN_ACTION_BUTTON1, TARN_KEY_SPACE, 9, 1},
        {TARN_ACTION_BUTTON2, TARN_KEY_RETURN, 10, 2},
        {TARN_ACTION_BUTTON3, 'q', 11, 4},
        // The pause works as the third button.
        {TARN_ACTION_PAUSE, 261 /* kp5 */, 8, 4},
    };
    const TarnBindings defaults;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.action);
        TarnBindings b;
        b.keys[c.action] = c.key;
        b.pads[c.action] = c.pad;
        Tarn_setBindings(b);
        EXPECT_EQ(pushKey(c.key), c.buttons);
        EXPECT_EQ(pushPad(c.pad), c.buttons);
        // The default key and button of the action read nothing now.
        EXPECT_EQ(pushKey(defaults.keys[c.action]), 0);
        EXPECT_EQ(pushPad(defaults.pads[c.action]), 0);
    }
    // The defaults: z x c p, pad 0 1 2 7; the mouse buttons are never bound.
    Tarn_setBindings(defaults);
    EXPECT_EQ(pushKey(TARN_KEY_Z) | pushKey(TARN_KEY_X) << 4 | pushKey(TARN_KEY_C) << 8 |
                  pushKey(TARN_KEY_P) << 12,
              0x4421);
    EXPECT_EQ(pushPad(0) | pushPad(1) << 4 | pushPad(2) << 8 | pushPad(7) << 12, 0x4421);
    headless::setMouseButtons(TARN_MOUSE_RIGHT);
    frame();
    EXPECT_EQ(pushedButtons(), 2);
}

TEST_F(BindingsTest, PauseAndThirdKeyHeldTogetherPushTheThirdButtonOnce) {
    // One bit for both, so the game reads what the replay records.
    headless::setKey(TARN_KEY_C, true);
    frame();
    EXPECT_TRUE(isButton3Pushed());
    headless::setKey(TARN_KEY_P, true);
    frame();
    EXPECT_FALSE(isButton3Pushed());
    const TarnInputSample s = Tarn_getInputSample(nullptr);
    EXPECT_EQ(s.buttons, TARN_SAMPLE_KEY_C);
}

TEST_F(BindingsTest, ReplaysRecordTheGameButtonsNotTheKeys) {
    TarnBindings mine;
    mine.keys[TARN_ACTION_BUTTON1] = TARN_KEY_SPACE;
    mine.pads[TARN_ACTION_BUTTON2] = 9;
    Tarn_setBindings(mine);
    headless::setKey(TARN_KEY_SPACE, true);
    headless::setJoyButton(9, true);
    frame();
    uint16_t before = 0xffff;
    const TarnInputSample recorded = Tarn_getInputSample(&before);
    EXPECT_EQ(recorded.buttons, TARN_SAMPLE_KEY_Z | TARN_SAMPLE_JOY_1);
    EXPECT_EQ(before, 0);
    headless::setKey(TARN_KEY_SPACE, false);
    headless::setJoyButton(9, false);
    frame();

    // Watched with other bindings (here the defaults), the run reads the same.
    for (const TarnBindings& watcher : {TarnBindings{}, mine}) {
        Tarn_setBindings(watcher);
        Tarn_injectInput(recorded, 0);
        EXPECT_TRUE(isButton1Pushed());
        EXPECT_TRUE(isButton2Pushed());
        EXPECT_FALSE(isButton3Pushed());
        // A bound key asked for by its code reads the recorded bit too.
        EXPECT_TRUE(Tarn_isKeyPushed(watcher.keys[TARN_ACTION_BUTTON1]));
        EXPECT_TRUE(Tarn_isJoyButtonPushed(watcher.pads[TARN_ACTION_BUTTON2]));
        Tarn_stopInjecting();
    }
}

TEST_F(BindingsTest, StickSpeedScalesThePointersSteps) {
    float x100 = 0, y100 = 0, x = 0, y = 0;
    tarn::stickStep(30000, -12000, 10, x100, y100);
    for (int speed : {25, 50, 200, 300}) {
        TarnBindings b;
        b.stickSpeed = speed;
        Tarn_setBindings(b);
        tarn::stickStep(30000, -12000, 10, x, y);
        EXPECT_FLOAT_EQ(x, x100 * speed / 100) << speed;
        EXPECT_FLOAT_EQ(y, y100 * speed / 100) << speed;
    }
}

TEST(KeyNames, EveryBindableKeyHasOneNameThatReadsBack) {
    for (int key = 0; key < TARN_KEY_COUNT; ++key) {
        if (!tarn::keyBindable(key)) continue;
        const std::string name = tarn::keyName(key);
        EXPECT_EQ(tarn::keyFromName(name), key) << name;
        EXPECT_EQ(name.find_first_of("=# \t"), std::string::npos) << name;
    }
    const struct {
        const char* name;
        int key;
    } cases[] = {
        {"z", TARN_KEY_Z}, {"0", '0'},         {"space", TARN_KEY_SPACE},
        {"kp5", 261},      {"lshift", 304},    {"key300", 300},
        {"Z", -1},         {"", -1},           {"key32", -1},
        {"key0300", -1},   {"key323", -1},     {"key-1", -1},
        {"spacebar", -1},  {"key3000000", -1},
    };
    for (const auto& c : cases) EXPECT_EQ(tarn::keyFromName(c.name), c.key) << c.name;
}

TEST(BindingRules, ReservedKeysAndButtonsStayFreeAndABindingTakesItsKeyFromAnother) {
    for (int key : {0, TARN_KEY_ESCAPE, TARN_KEY_O, TARN_KEY_R, TARN_KEY_F, TARN_KEY_UP,
                    TARN_KEY_LEFT, TARN_KEY_F1, TARN_KEY_F12, TARN_KEY_COUNT})
        EXPECT_FALSE(tarn::keyBindable(key)) << key;
    for (int button : {-1, 3, 4, 5, tarn::kPadButtonLimit}) EXPECT_FALSE(tarn::padBindable(button));

    TarnBindings b;
    tarn::bindKey(b, TARN_ACTION_BUTTON1, TARN_KEY_X);  // warp's key
    EXPECT_EQ(b.keys[TARN_ACTION_BUTTON1], TARN_KEY_X);
    EXPECT_EQ(b.keys[TARN_ACTION_BUTTON2], TARN_KEY_Z);
    tarn::bindKey(b, TARN_ACTION_PAUSE, TARN_KEY_ESCAPE);
    EXPECT_EQ(b.keys[TARN_ACTION_PAUSE], TARN_KEY_P);
    tarn::bindPad(b, TARN_ACTION_BUTTON3, 7);  // the pause's button
    EXPECT_EQ(b.pads[TARN_ACTION_BUTTON3], 7);
    EXPECT_EQ(b.pads[TARN_ACTION_PAUSE], 2);
    tarn::bindPad(b, TARN_ACTION_BUTTON1, 4);
    EXPECT_EQ(b.pads[TARN_ACTION_BUTTON1], 0);
}

}  // namespace
