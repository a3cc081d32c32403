// SPDX-License-Identifier: MIT
// The headless runner: the real scenes and stage scripts driven frame by
// frame through the headless platform, with scripted input and a seeded
// random generator so that every run can be replayed. Used by the tests, the
// benchmark, the balance tool and the modders' stage check.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

class SceneMain;
class SceneTitle;

namespace runner {

// The game as the frame loop runs it: settings, the headless platform, the
// resource manifest, both scenes, then frame() after frame(). Construction
// makes gameRoot the working directory; destruction restores the old one.
class HeadlessRunner {
public:
    // gameRoot holds the resource tree (with resource/level/game.ini). A
    // saveFile other than "" takes the place of game.ini's SAVE_DATA.
    HeadlessRunner(const std::filesystem::path& gameRoot, uint64_t seed,
                   const std::string& saveFile = "");
    ~HeadlessRunner();
    HeadlessRunner(const HeadlessRunner&) = delete;
    HeadlessRunner& operator=(const HeadlessRunner&) = delete;

    // One pass of the frame loop: clear, the current scene's move() and
    // draw(), the frame counter, swap, wait (which samples the input set
    // before the call).
    void frame();
    void frames(int n);
    // Runs frames until pred() holds (checked before each frame); false when
    // maxFrames ran out first.
    template <class Pred>
    bool runUntil(Pred pred, int maxFrames) {
        for (int i = 0; i < maxFrames; ++i) {
            if (pred()) return true;
            frame();
        }
        return pred();
    }

    // Input for the next sample.
    void setMouse(int x, int y);
    void setButtons(uint8_t mouseMask);
    // Holds the buttons for one sampled frame and releases them for one, so
    // the scene sees exactly one push.
    void click(int x, int y, uint8_t mouseMask);

    SceneMain& main() const;
    SceneTitle& title() const;
    int currentScene() const;
    long frameNumber() const { return frameCount; }

private:
    std::filesystem::path oldDir;
    long frameCount = 0;
};

}  // namespace runner
