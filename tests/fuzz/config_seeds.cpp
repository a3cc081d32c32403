// SPDX-License-Identifier: MIT
// Writes the key = value fuzzer's seed corpus and its dictionary: the
// shipped game.ini, the default save file, and the cases the parser must
// read or refuse (CR LF, comments, duplicates, a second "=", signs and
// exponents, missing keys). Arguments: corpus directory, dictionary file,
// the shipped game.ini.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>

#include "game/scenes/savedata.h"
#include "settings/configparser.h"

namespace fs = std::filesystem;

int main(int argc, char** argv) {
    if (argc != 4) return 2;
    const fs::path dir(argv[1]);
    fs::remove_all(dir);
    fs::create_directories(dir);
    std::ifstream shippedIn(argv[3], std::ios::binary);
    std::stringstream shipped;
    shipped << shippedIn.rdbuf();
    if (shipped.str().empty()) return 1;

    int n = 0;
    auto put = [&](const std::string& text) {
        std::ofstream(dir / ("seed" + std::to_string(n++) + ".ini"), std::ios::binary) << text;
    };
    put(shipped.str());
    {
        ConfigParser p;
        const std::string save = (dir / "save.tmp").string();
        writeDefaultRecords(p, save);
        std::ifstream in(save, std::ios::binary);
        std::stringstream records;
        records << in.rdbuf();
        fs::remove(save);
        put(records.str());
        std::string crlf;
        for (char c : records.str()) crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
        put(crlf);
    }
    put("  WIDTH=640   # window\nA = 1 = 2\n# X = 3\nno equals\nX = 1\nX = 2\n");
    put("EASY = -5\nNORMAL = 12a\nHARD = \nHELL = 1e3\nHELL_CLEAR = TRUE\nEASY_SCORE = .5\n");
    put("ENEMY_KIND_COUNT = 2147483647\nENEMY_01_SIZE = 1\n");
    put("=\n = \n==\n#\n\n\n\t\v\f\r\n");

    // Every key of the shipped file and of the save file, the words of the
    // boolean getter, and the characters the parser splits at.
    std::set<std::string> words = {"=",   "#",   "\n", "\r\n", " = ", "true", "false", "on",
                                   "off", "yes", "no", "1",    "0",   ".",    "-",     "e"};
    std::istringstream lines(shipped.str());
    std::string line;
    while (std::getline(lines, line)) {
        const auto eq = line.find('=');
        if (line.empty() || line[0] == '#' || eq == std::string::npos) continue;
        std::string key = line.substr(0, eq);
        while (!key.empty() && key.back() == ' ') key.pop_back();
        words.insert(key);
    }
    for (const char* key :
         {"EASY", "NORMAL", "HARD", "HELL", "EASY_SCORE", "HELL_CLEAR", "HELL_GRADE", "215999"})
        words.insert(key);
    std::ofstream dict(argv[2], std::ios::binary);
    for (const std::string& w : words) {
        dict << '"';
        for (char c : w) {
            if (c == '"' || c == '\\') {
                dict << '\\' << c;
            } else if (c < ' ' || c > '~') {
                char hex[8];
                std::snprintf(hex, sizeof hex, "\\x%02X", static_cast<unsigned char>(c));
                dict << hex;
            } else {
                dict << c;
            }
        }
        dict << "\"\n";
    }
    return 0;
}
