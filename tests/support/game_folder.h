// SPDX-License-Identifier: MIT
// Test game folders for the headless runner (tools/stagecheck).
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

}  // namespace runner
