// SPDX-License-Identifier: MIT
// The options screen and the help overlay of the title on the headless
// platform: opening and leaving them, every row applying at once and
// showing its value, binding keys and pad buttons, the options file written
// on leaving, and the whole screen worked by the keyboard alone and by the
// pad alone.
#include <gtest/gtest.h>

#include <string>

#include "game/scenes/helpoverlay.h"
#include "game/scenes/optionsscreen.h"
#include "game/scenes/scenetitle.h"
#include "platform/headless/headless.h"
#include "platform/tarn2.h"
#include "settings/playeroptions.h"
#include "tests/support/drawn_text.h"
#include "tests/support/game_folder.h"

namespace {

// An ordinary letter that answers a waiting key row in the keyboard test. Giving it to each key
// row in turn still changes every one: fire goes from Z to Q, then warp takes Q and fire gets
// warp's old X.
constexpr int kKeyQ = 'q';

using runner::GameFolder;
using runner::HeadlessRunner;

// Drives the real title through the headless platform. Input is set as device state and takes
// effect when a frame runs, so each helper pairs a change with frames. The tests then compare
// three views of an option: the row's value text, the platform's state, and options.ini after
// leaving.
class OptionsScreenTest : public ::testing::Test {
protected:
    // One frame with the key down and one with it up, so that a following push of the same key is
    // a new press and not the old one held on.
    void pushKey(HeadlessRunner& run, int key) {
        headless::setKey(key, true);
        run.frame();
        headless::setKey(key, false);
        run.frame();
    }
    void pushPad(HeadlessRunner& run, int button) {
        headless::setJoyButton(button, true);
        run.frame();
        headless::setJoyButton(button, false);
        run.frame();
    }
    // The value text the row shows now.
    static std::string value(const SceneTitle& t, int row) {
        char text[64];
        t.options.valueText(row, text, sizeof text);
        return text;
    }
    // Turns a row's id into its place on the screen. The two differ once a row is left out, as the
    // image set row is while locked. A row that is not shown gives -1, which is no place to click,
    // so callers name shown rows.
    static int rowIndex(const SceneTitle& t, int row) {
        for (int i = 0; i < t.options.rowCount(); ++i)
            if (t.options.rowAt(i) == row) return i;
        return -1;
    }
    // The 8 puts the point inside the row instead of on its top edge, where the row above could be
    // hit.
    static int rowY(int index) {
        return OptionsScreen::kFirstRowY + OptionsScreen::kRowHeight * index + 8;
    }
    // The row's label and value were drawn on one line.
    static bool rowShown(const std::string& label, const std::string& value) {
        for (const runner::DrawnText& d : runner::drawnTexts()) {
            const std::string& t = d.text;
            // The size test comes first, so that the subtractions below it can't wrap. The last
            // condition allows only spaces between label and value: "MUSIC VOLUME   112" matches
            // the value "112", but not "12", because the first character after the spaces is the
            // leading 1.
            if (t.rfind(label, 0) == 0 && t.size() >= label.size() + value.size() &&
                t.compare(t.size() - value.size(), value.size(), value) == 0 &&
                t.find_first_not_of(' ', label.size()) == t.size() - value.size())
                return true;
        }
        return false;
    }
    // Points at a row and clicks the mouse button.
    static void clickRow(HeadlessRunner& run, const SceneTitle& t, int row, uint8_t button) {
        // The place is looked up at each click, so the click finds its row whichever rows are
        // shown above it.
        run.click(300, rowY(rowIndex(t, row)), button);
    }
};

TEST_F(OptionsScreenTest, OAndPadButton4OpenAndLeaveItAndLeavingWritesTheFile) {
    GameFolder folder("options_open");
    HeadlessRunner run(folder, 21);
    headless::setJoystick(8);
    SceneTitle& t = run.title();
    // From the press-button screen, and back to the menu.
    pushKey(run, TARN_KEY_O);
    ASSERT_EQ(t.state, SceneTitle::Options);
    // Opening the screen writes nothing; the file appears on leaving.
    EXPECT_FALSE(folder.exists("options.ini"));
    pushKey(run, TARN_KEY_O);
    EXPECT_EQ(t.state, SceneTitle::Menu);
    EXPECT_EQ(folder.readFile("options.ini"), "") << "nothing differs from game.ini";

    // The pad's button 4, the third button and the BACK row leave as well.
    for (int way = 0; way < 3; ++way) {
        // Each pass lowers the music one step of 16 from 128, so the file must read 112, 96 and
        // then 80. The text differs every time, which proves that this way of leaving wrote it and
        // not an earlier one.
        SCOPED_TRACE(way);
        pushPad(run, 4);
        ASSERT_EQ(t.state, SceneTitle::Options);
        clickRow(run, t, OptionsScreen::MusicVolume, TARN_MOUSE_RIGHT);
        if (way == 0) pushPad(run, 4);
        if (way == 1) pushKey(run, TARN_KEY_C);
        if (way == 2) clickRow(run, t, OptionsScreen::Back, TARN_MOUSE_LEFT);
        EXPECT_EQ(t.state, SceneTitle::Menu);
        EXPECT_EQ(folder.readFile("options.ini"),
                  "BGM_VOLUME = " + std::to_string(112 - 16 * way) + "\n");
    }
}

TEST_F(OptionsScreenTest, VolumeRowsApplyAtOnceWithASampleSound) {
    GameFolder folder("options_volume");
    HeadlessRunner run(folder, 22);
    SceneTitle& t = run.title();
    pushKey(run, TARN_KEY_O);
    headless::setRecording(true);
    // Drops what was recorded so far, so that a "kin" found below was played by the click.
    headless::clearRecords();
    clickRow(run, t, OptionsScreen::EffectsVolume, TARN_MOUSE_RIGHT);
    EXPECT_EQ(headless::effectVolume(), 112);
    EXPECT_EQ(value(t, OptionsScreen::EffectsVolume), "112");
    bool sample = false;
    for (const auto& c : headless::soundCalls()) sample = sample || c.key == "kin";
    EXPECT_TRUE(sample) << "the new effects volume is heard";
    // From 112, seven steps of 16 reach 0; the eighth click must stay there and not go below or
    // wrap to the top.
    for (int i = 0; i < 8; ++i) clickRow(run, t, OptionsScreen::EffectsVolume, TARN_MOUSE_RIGHT);
    EXPECT_EQ(headless::effectVolume(), 0) << "it stops at silence";
    clickRow(run, t, OptionsScreen::EffectsVolume, TARN_MOUSE_LEFT);
    EXPECT_EQ(headless::effectVolume(), 16);

    // The mixer's volume is not the option's number but is scaled by it, so it is read before the
    // change and expected at 112/128 of that.
    const int music = headless::mixerMusicVolume();
    clickRow(run, t, OptionsScreen::MusicVolume, TARN_MOUSE_RIGHT);
    EXPECT_EQ(headless::mixerMusicVolume(), music * 112 / 128);
    run.frame();
    EXPECT_TRUE(rowShown("MUSIC VOLUME", "112"));
    EXPECT_TRUE(rowShown("EFFECTS VOLUME", "16"));
}

TEST_F(OptionsScreenTest, ScreenRowsApplyAtOnce) {
    GameFolder folder("options_screen");
    HeadlessRunner run(folder, 23);
    SceneTitle& t = run.title();
    pushKey(run, TARN_KEY_O);
    headless::setRecording(true);
    EXPECT_EQ(value(t, OptionsScreen::WindowScale), "2X OF 2X");
    clickRow(run, t, OptionsScreen::WindowScale, TARN_MOUSE_RIGHT);
    EXPECT_EQ(headless::videoModeCount(), 1);
    EXPECT_EQ(Tarn_getWindowScale(), 1);
    EXPECT_TRUE(rowShown("WINDOW SCALE", "1X OF 2X"));
    // At the lower end a further step is ignored; it does not wrap round to 2X.
    clickRow(run, t, OptionsScreen::WindowScale, TARN_MOUSE_RIGHT);
    EXPECT_EQ(Tarn_getWindowScale(), 1) << "1X is the smallest";

    clickRow(run, t, OptionsScreen::FullScreen, TARN_MOUSE_LEFT);
    EXPECT_TRUE(Tarn_isFullScreen());
    EXPECT_EQ(value(t, OptionsScreen::FullScreen), "ON");
    // Taken after the switch to full screen, so that any mode set by the scale click below would
    // show as a higher count.
    const int modes = headless::videoModeCount();
    // In full screen the scale is kept for the window, not applied.
    clickRow(run, t, OptionsScreen::WindowScale, TARN_MOUSE_LEFT);
    EXPECT_EQ(headless::videoModeCount(), modes);
    EXPECT_EQ(value(t, OptionsScreen::WindowScale), "2X OF 2X (WINDOW)");
    clickRow(run, t, OptionsScreen::FullScreen, TARN_MOUSE_RIGHT);
    EXPECT_FALSE(Tarn_isFullScreen());
    // The scale chosen during full screen takes effect now that the window is back.
    EXPECT_EQ(Tarn_getWindowScale(), 2);

    clickRow(run, t, OptionsScreen::Picture, TARN_MOUSE_LEFT);
    EXPECT_EQ(value(t, OptionsScreen::Picture), "SCALED");
    // One step left gave SCALED; two steps right go back over the starting value and end on its
    // other side, at NATIVE.
    clickRow(run, t, OptionsScreen::Picture, TARN_MOUSE_RIGHT);
    clickRow(run, t, OptionsScreen::Picture, TARN_MOUSE_RIGHT);
    EXPECT_EQ(value(t, OptionsScreen::Picture), "NATIVE");
    EXPECT_EQ(headless::pictureMode(), TARN_PICTURE_NATIVE) << "at once";
    pushKey(run, TARN_KEY_O);
    // The scale is written although it ends at the 2X it began with. Full screen, switched on and
    // off again, leaves no line.
    EXPECT_EQ(folder.readFile("options.ini"), "WINDOW_SCALE = 2\nPICTURE = NATIVE\n");
}

TEST_F(OptionsScreenTest, KeyAndPadRowsTakeTheNextKeyOrButton) {
    GameFolder folder("options_keys");
    HeadlessRunner run(folder, 24);
    headless::setJoystick(12);
    SceneTitle& t = run.title();
    pushKey(run, TARN_KEY_O);

    // The click only starts the wait: `waiting` holds the row's id until a key is taken or the
    // wait is given up, and is -1 otherwise.
    clickRow(run, t, OptionsScreen::Key1, TARN_MOUSE_LEFT);
    EXPECT_EQ(t.options.waiting, OptionsScreen::Key1);
    EXPECT_EQ(value(t, OptionsScreen::Key1), "PRESS A KEY");
    pushKey(run, TARN_KEY_O);  // reserved: neither taken nor leaving
    EXPECT_EQ(t.state, SceneTitle::Options);
    EXPECT_EQ(t.options.waiting, OptionsScreen::Key1);
    pushKey(run, TARN_KEY_SPACE);
    EXPECT_EQ(t.options.waiting, -1);
    EXPECT_EQ(value(t, OptionsScreen::Key1), "SPACE");
    EXPECT_EQ(Tarn_getBindings().keys[TARN_ACTION_BUTTON1], TARN_KEY_SPACE) << "at once";

    // Warp's key for the pause: warp takes the pause's old key.
    clickRow(run, t, OptionsScreen::KeyPause, TARN_MOUSE_LEFT);
    pushKey(run, TARN_KEY_X);
    EXPECT_EQ(value(t, OptionsScreen::KeyPause), "X");
    // The two keys are swapped, X to the pause and P to warp, so no key ends up with two actions
    // and no action without a key.
    EXPECT_EQ(value(t, OptionsScreen::Key2), "P");

    // A click keeps the old binding; so does waiting too long.
    clickRow(run, t, OptionsScreen::Key3, TARN_MOUSE_LEFT);
    clickRow(run, t, OptionsScreen::Key3, TARN_MOUSE_LEFT);
    EXPECT_EQ(t.options.waiting, -1);
    EXPECT_EQ(value(t, OptionsScreen::Key3), "C");
    clickRow(run, t, OptionsScreen::Pad1, TARN_MOUSE_LEFT);
    // Runs the wait out with no input at all.
    run.frames(OptionsScreen::kWaitFrames);
    EXPECT_EQ(t.options.waiting, -1);

    clickRow(run, t, OptionsScreen::Pad2, TARN_MOUSE_LEFT);
    pushPad(run, 5);  // the help's button is not taken
    pushPad(run, 9);
    EXPECT_EQ(value(t, OptionsScreen::Pad2), "BUTTON 9");
    clickRow(run, t, OptionsScreen::StickSpeed, TARN_MOUSE_LEFT);
    EXPECT_EQ(value(t, OptionsScreen::StickSpeed), "125%");
    EXPECT_EQ(Tarn_getBindings().stickSpeed, 125);
    pushKey(run, TARN_KEY_O);
    // Key3 and Pad1 have no line, since their waits ended without a new binding. The swap wrote
    // two lines, one for each action it touched.
    EXPECT_EQ(folder.readFile("options.ini"),
              "KEY_BUTTON1 = space\nKEY_BUTTON2 = p\nKEY_PAUSE = x\nPAD_BUTTON2 = 9\n"
              "STICK_SPEED = 125\n");
}

TEST_F(OptionsScreenTest, TheKeyboardAloneReachesAndChangesEveryRow) {
    GameFolder folder("options_keyboard");
    HeadlessRunner run(folder, 25);
    SceneTitle& t = run.title();
    pushKey(run, TARN_KEY_O);
    const int rows = t.options.rowCount();
    EXPECT_EQ(rows, OptionsScreen::RowCount - 1) << "no image set row before one is unlocked";
    for (int i = 0; i < rows; ++i) {
        // Each DOWN must have moved by exactly one row, otherwise the steps below would change the
        // wrong row, so the test stops here.
        ASSERT_EQ(t.options.choice, i);
        const int row = t.options.rowAt(i);
        // Stops with the choice still on BACK, so that the RETURN after the loop is what leaves
        // the screen.
        if (row == OptionsScreen::Back) break;
        const std::string before = value(t, row);
        // The rows up to WindowScale are stepped down, because volumes at 128 and a scale of 2X OF
        // 2X are already at their top and a step up would change nothing.
        pushKey(run, row <= OptionsScreen::WindowScale ? TARN_KEY_LEFT : TARN_KEY_RETURN);
        // A key row takes the next key; a pad row waits for the pad, and a
        // key keeps its old button.
        if (t.options.waiting >= 0) pushKey(run, kKeyQ);
        EXPECT_EQ(t.options.waiting, -1);
        if (row < OptionsScreen::Pad1 || row > OptionsScreen::PadPause) {
            EXPECT_NE(value(t, row), before) << row;
        }
        pushKey(run, TARN_KEY_DOWN);
    }
    pushKey(run, TARN_KEY_RETURN);
    EXPECT_EQ(t.state, SceneTitle::Menu);
    pushKey(run, TARN_KEY_O);
    // The reopened screen starts at its first row, so a single UP must land on the last one.
    pushKey(run, TARN_KEY_UP);
    EXPECT_EQ(t.options.rowAt(t.options.choice), OptionsScreen::Back) << "the rows wrap";
}

TEST_F(OptionsScreenTest, ThePadAloneReachesAndChangesEveryRow) {
    // Grades that unlock image set 2, so that its row shows too.
    GameFolder folder("options_pad");
    // All thirteen keys are given, as a file lacking some would be treated as damaged.
    // NORMAL_GRADE = 4 is the only value that differs from the defaults, so it alone unlocks the
    // set.
    folder.writeFile("save.dat",
                     "EASY = 215999\nNORMAL = 215999\nHARD = 215999\nHELL = 215999\n"
                     "EASY_SCORE = 0\nNORMAL_SCORE = 0\nHARD_SCORE = 0\nHELL_SCORE = 0\n"
                     "HELL_CLEAR = false\nEASY_GRADE = 0\nNORMAL_GRADE = 4\nHARD_GRADE = 0\n"
                     "HELL_GRADE = 0\n");
    HeadlessRunner run(folder, 26);
    headless::setJoystick(12);
    SceneTitle& t = run.title();
    pushPad(run, 0);
    pushPad(run, 4);
    ASSERT_EQ(t.state, SceneTitle::Options);
    ASSERT_EQ(t.options.rowCount(), OptionsScreen::RowCount);
    // The stick moves the pointer onto each row in turn.
    auto steerTo = [&](int y) {
        // At most 600 frames, so a pointer that never arrives fails the check of the choice
        // instead of hanging the test. Within 4 pixels of the target is near enough to be on the
        // row.
        for (int i = 0; i < 600 && std::abs(Tarn_getMouseY() - y) > 4; ++i) {
            // The direction is chosen anew each frame, so an overshoot is steered back, even after
            // the stick speed row has changed the speed.
            headless::setJoyAxes(0, Tarn_getMouseY() < y ? 16000 : -16000);
            run.frame();
        }
        // The stick is centred for a frame so that the pointer rests on the row before anything is
        // pressed.
        headless::setJoyAxes(0, 0);
        run.frame();
    };
    for (int i = 0; i < t.options.rowCount(); ++i) {
        const int row = t.options.rowAt(i);
        SCOPED_TRACE(row);
        steerTo(rowY(i));
        ASSERT_EQ(t.options.choice, i);
        if (row == OptionsScreen::Back) {
            // Fire is looked up because the Pad1 row, changed earlier in this loop, has moved it
            // away from button 0.
            pushPad(run, Tarn_getBindings().pads[TARN_ACTION_BUTTON1]);
            EXPECT_EQ(t.state, SceneTitle::Menu);
            break;
        }
        const std::string before = value(t, row);
        // Fire and warp are the pad buttons bound now.
        const TarnBindings& b = Tarn_getBindings();
        pushPad(
            run,
            b.pads[row <= OptionsScreen::WindowScale ? TARN_ACTION_BUTTON2 : TARN_ACTION_BUTTON1]);
        // A pad row takes the next button; a key row waits for a key, and a
        // pad button keeps its old key.
        if (t.options.waiting >= 0) pushPad(run, 8 + (i % 4));
        EXPECT_EQ(t.options.waiting, -1);
        if (row < OptionsScreen::Key1 || row > OptionsScreen::KeyPause) {
            EXPECT_NE(value(t, row), before);
        }
        // Button 0 is fire's default, so this needs the full screen row to come before the Pad1
        // row.
        if (row == OptionsScreen::FullScreen) pushPad(run, 0);  // back to the window
        if (row == OptionsScreen::ImageSet) {
            EXPECT_EQ(value(t, row), "REEF");
        }
    }
    // The choice must reach both the set the game draws with and the stored option.
    EXPECT_EQ(imageSet, 2);
    EXPECT_EQ(playerOptions().imageSet, 2);
}

TEST_F(OptionsScreenTest, HelpOverlayListsTheBindingsInForceAndHoldsTheTitle) {
    GameFolder folder("options_help");
    HeadlessRunner run(folder, 27);
    headless::setJoystick(8);
    SceneTitle& t = run.title();
    // Only two bindings are changed; the rest keep their defaults, so the lines below must mix
    // both: warp shows KEY SPACE with its default PAD 1, the pause its default KEY P with PAD 6.
    TarnBindings b;
    b.keys[TARN_ACTION_BUTTON2] = TARN_KEY_SPACE;
    b.pads[TARN_ACTION_PAUSE] = 6;
    Tarn_setBindings(b);
    pushKey(run, TARN_KEY_F1);
    ASSERT_TRUE(t.helpShown);
    headless::setRecording(true);
    headless::clearRecords();
    // The click serves twice: its frames draw the help's text for the records, and it would reach
    // the title if the help let input through.
    run.click(320, 300, TARN_MOUSE_LEFT);
    EXPECT_EQ(t.state, SceneTitle::PressButton) << "the title stands still behind the help";
    EXPECT_TRUE(runner::wasDrawn("FIRE: LEFT BUTTON  KEY Z  PAD 0"));
    EXPECT_TRUE(runner::wasDrawn("WARP: RIGHT BUTTON  KEY SPACE  PAD 1"));
    EXPECT_TRUE(runner::wasDrawn("PAUSE: AS BUTTON 3  KEY P  PAD 6"));
    EXPECT_TRUE(runner::wasDrawn("F12: SCREENSHOT  HOLD ESCAPE: QUIT"));
    pushPad(run, 5);
    EXPECT_FALSE(t.helpShown);
    // Over the options screen too.
    pushKey(run, TARN_KEY_O);
    pushPad(run, 5);
    EXPECT_TRUE(t.helpShown);
    // The help is a flag beside the state, not a state of its own, so the options screen stays
    // open beneath it.
    EXPECT_EQ(t.state, SceneTitle::Options);
}

}  // namespace
