// SPDX-License-Identifier: MIT
// Writes the stage-script fuzzer's seed corpus: every shipped stage script
// as a raw input, a few hand-made scripts that reach the awkward corners
// (the slow BGM2, waits cut short by WAIT2, formations, pcall around a
// refused call), and some byte strings for the script writer. Arguments:
// corpus directory, the source tree's resource/level folder.
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace fs = std::filesystem;

int main(int argc, char** argv) {
    if (argc != 3) return 2;
    const fs::path dir(argv[1]);
    fs::remove_all(dir);
    fs::create_directories(dir);
    int n = 0;
    auto put = [&](const std::string& bytes) {
        std::ofstream(dir / ("seed" + std::to_string(n++)), std::ios::binary) << bytes;
    };
    std::error_code ec;
    for (const auto& stage : fs::directory_iterator(argv[2], ec)) {
        const fs::path script = stage.path() / "run.lua";
        if (!fs::is_regular_file(script)) continue;
        std::ifstream in(script, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        put("--raw\n" + text.str());
    }
    put(R"(--raw
LIMIT(30) DMG1_VAL(5) DMG2_VAL(1) DMG2_TIME(10) BANANA(25) RANK(2)
ENEMY_HP(15, 100) APPEAR(10)
FMF("line.fmf") FMF("boss.fmf")
WAIT2(120) coroutine.yield()
BGM("stage1.ogg") BGM2("1.ogg") BGMOFF(500) BGMOFF()
BACK(1, 60) BACK(2, 30) TIMER_REFLECT(4) TIMER_ATTACK(8) KINGYO()
for k = 1, 20 do ENEMY(k % 19, 30 * k, 40 + 10 * k, k % 3) end
WAIT(30) coroutine.yield()
pcall(ENEMY, "1", 2, 3)
END()
)");
    put("--raw\nLIMIT(1)\nENEMY(1, 320, 240)\nEND()\n");
    put("--raw\nDMG1_VAL(2147483647) DMG2_VAL(2147483647) DMG2_TIME(1) LIMIT(2147483647)\n"
        "for k = 1, 64 do ENEMY(1, 320, 240) end WAIT(600) coroutine.yield()\n");
    put("--raw\nBANANA(-1) BANANA(0) BANANA(2147483647) LIMIT(-5) coroutine.yield() END()\n");
    put(std::string(64, '\x07'));
    put(std::string(256, '\xa5'));
    put("0123456789abcdefghijklmnopqrstuvwxyz");
    return 0;
}
