// SPDX-License-Identifier: MIT
// Test game folders for the headless runner (tools/stagecheck), and the texts
// a run drew.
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

#include "tools/stagecheck/headless_runner.h"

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
    // A HeadlessRunner runs in it.
    operator const std::filesystem::path&() const { return dir; }

private:
    std::filesystem::path dir;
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
