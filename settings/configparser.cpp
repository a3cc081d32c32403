// SPDX-License-Identifier: MIT
// The game's flat "key = value" files. Values stay text; the typed getters
// are strict so that a typo in game.ini stops the program with a message
// naming the key instead of silently turning into a zero.
#include "settings/configparser.h"

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/tarn_error.h"
#include "platform/tarn_file.h"

namespace {

bool isSpace(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f';
}

std::string trim(const std::string& s) {
    size_t begin = 0;
    size_t end = s.size();
    while (begin < end && isSpace(s[begin])) ++begin;
    while (end > begin && isSpace(s[end - 1])) --end;
    return s.substr(begin, end - begin);
}

// Splits at every separator, keeping empty pieces ("A=" is two pieces).
std::vector<std::string> split(const std::string& s, char separator) {
    std::vector<std::string> pieces;
    size_t start = 0;
    for (;;) {
        size_t at = s.find(separator, start);
        if (at == std::string::npos) {
            pieces.push_back(s.substr(start));
            return pieces;
        }
        pieces.push_back(s.substr(start, at - start));
        start = at + 1;
    }
}

bool onlyChars(const std::string& s, bool allowDot) {
    for (char c : s) {
        if (c >= '0' && c <= '9') continue;
        if (allowDot && c == '.') continue;
        return false;
    }
    return true;
}

TarnError notDigit(const std::string& key, const std::string& text) {
    return TarnError("not digit value ... '" + key + "' -> '" + text + "'");
}

}  // namespace

void ConfigParser::clear() {
    values.clear();
    keyOrder.clear();
    keyCount = 0;
}

void ConfigParser::load(const std::string& name) {
    clear();
    fileName = name;
    // A folder, a FIFO or a device in place of the file, or one far too
    // large, is refused before any byte is read.
    const tarn::DataFile file = tarn::readDataFile(name, tarn::DataKind::Settings);
    if (!file.ok) throw TarnError(tarn::withReason("can't open file '" + name + "'", file));
    parse(file.bytes);
}

void ConfigParser::parse(const std::string& text) {
    values.clear();
    keyOrder.clear();
    keyCount = 0;
    for (const std::string& rawLine : split(text, '\n')) {
        std::string line = rawLine.substr(0, rawLine.find('#'));
        std::vector<std::string> pieces = split(line, '=');
        if (pieces.size() < 2) continue;
        // Anything after a second "=" is dropped.
        set(trim(pieces[0]), trim(pieces[1]));
    }
}

void ConfigParser::checkKey(const std::string& key) {
    if (values.find(key) == values.end())
        throw TarnError("ConfigParser.checkKey(): not exist key ... '" + key + "'");
}

bool ConfigParser::hasKey(const std::string& key) const {
    return values.find(key) != values.end();
}

std::string ConfigParser::getString(const std::string& key) {
    checkKey(key);
    return values[key];
}

int ConfigParser::getInt(const std::string& key) {
    std::string text = getString(key);
    if (!onlyChars(text, false)) throw notDigit(key, text);
    long long value = 0;
    for (char c : text) {
        value = value * 10 + (c - '0');
        // Too large for an int is as unusable as a letter.
        if (value > INT_MAX) throw notDigit(key, text);
    }
    return static_cast<int>(value);
}

float ConfigParser::getFloat(const std::string& key) {
    std::string text = getString(key);
    if (!onlyChars(text, true)) throw notDigit(key, text);
    // Digits and dots only, so strtod cannot meet a sign, an exponent or a
    // hexadecimal prefix; "." alone reads 0 and "1.2.3" reads 1.2.
    return std::strtof(text.c_str(), nullptr);
}

bool ConfigParser::getBool(const std::string& key) {
    std::string text = getString(key);
    if (text == "1" || text == "on" || text == "yes" || text == "true") return true;
    if (text == "0" || text == "no" || text == "off" || text == "false") return false;
    throw TarnError("not boolean value ... '" + key + "' -> '" + text + "'");
}

void ConfigParser::set(const std::string& key, const std::string& value) {
    if (values.find(key) == values.end()) {
        keyCount += 1;
        keyOrder.push_back(key);
    }
    values[key] = value;
}

void ConfigParser::setInt(const std::string& key, int value) {
    set(key, std::to_string(value));
}

void ConfigParser::setFloat(const std::string& key, float value) {
    char text[64];
    std::snprintf(text, sizeof text, "%g", static_cast<double>(value));
    set(key, text);
}

void ConfigParser::setBool(const std::string& key, bool value) {
    set(key, value ? "true" : "false");
}

void ConfigParser::save(const std::string& name) {
    std::string content;
    for (const std::string& key : keyOrder) content += key + " = " + values[key] + "\n";
    tarn::replaceFile(name.empty() ? fileName : name, content, "ConfigParser.save()");
}

void ConfigParser::printJson() {
    std::fputs("{\n", stdout);
    for (const auto& [key, value] : values) {
        std::fputs("  \"", stdout);
        std::fwrite(key.data(), 1, key.size(), stdout);
        std::fputs("\" : \"", stdout);
        std::fwrite(value.data(), 1, value.size(), stdout);
        std::fputs("\",\n", stdout);
    }
    std::fputs("}\n", stdout);
}

void ConfigParser::print() {
    for (const std::string& key : keyOrder) {
        const std::string& value = values[key];
        std::fwrite(key.data(), 1, key.size(), stdout);
        std::fputs(" = ", stdout);
        std::fwrite(value.data(), 1, value.size(), stdout);
        std::fputc('\n', stdout);
    }
}
