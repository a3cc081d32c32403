// SPDX-License-Identifier: MIT
// The headless runner: the real scenes and stage scripts driven frame by
// frame through the headless platform, with scripted input and a seeded
// random generator so that every run can be replayed.
//
// A GameFolder is a temporary game folder (the working directory of a run):
// the built resource tree linked in where it exists, placeholders where it
// does not yet, the shipped game.ini (with optional overrides) and the stage
// scripts a test writes itself.
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

class SceneMain;
class SceneTitle;

namespace runner {

class GameFolder {
public:
    // iniOverrides replace values of the shipped game.ini (key -> value).
    explicit GameFolder(const std::string& name,
                        const std::map<std::string, std::string>& iniOverrides = {});
    ~GameFolder();
    GameFolder(const GameFolder&) = delete;
    GameFolder& operator=(const GameFolder&) = delete;

    // Writes resource/level/<easy|normal|hard|hell>/run.lua.
    void writeStage(int difficulty, const std::string& lua);
    void writeFile(const std::string& relative, const std::string& text);
    std::string readFile(const std::string& relative) const;
    bool exists(const std::string& relative) const;
    void remove(const std::string& relative);
    const std::filesystem::path& root() const { return dir; }

private:
    std::filesystem::path dir;
};

// The game as the frame loop runs it: settings, the headless platform, the
// resource manifest, both scenes, then frame() after frame(). Construction
// makes the folder the working directory; destruction restores the old one.
class HeadlessRunner {
public:
    HeadlessRunner(GameFolder& folder, uint64_t seed);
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

// The texts of the general font among the recorded draw calls: consecutive
// glyphs on one line joined back into their string, the skipped cells of
// spaces (and of bytes the font lacks) restored as spaces.
struct DrawnText {
    int x, y;
    std::string text;
    int r, g, b, a;
};
std::vector<DrawnText> drawnTexts();
// True when some drawn text equals text.
bool wasDrawn(const std::string& text);

}  // namespace runner
