// SPDX-License-Identifier: MIT
#include "platform/tarn_text.h"

#include <array>
#include <cstdio>

namespace tarn {

// Maps bytes to glyph indices and formats text into strings or caller buffers. A glyph's index is
// its place in this table, which fontGlyph reads through a reverse lookup built on its first call.
// Both formatters measure and write in one pass, and format again only when the text did not fit.
const char kFontTable[kFontGlyphCount + 1] =
    "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz.()[]#$%&'"
    "\""
    "!?^+-*/=;:";

namespace {
// Byte -> glyph lookup, built once; indexed by the byte as unsigned so that
// bytes above 127 never index before the table.
std::array<signed char, 256> makeLookup(const char* table, int count) {
    std::array<signed char, 256> lookup{};
    // Zero is a real glyph index (the digit 0), so absent bytes need -1.
    lookup.fill(-1);
    for (int i = count - 1; i >= 0; --i)
        lookup[static_cast<unsigned char>(table[i])] = static_cast<signed char>(i);
    return lookup;
}
}  // namespace

int fontGlyph(unsigned char byte) {
    static const std::array<signed char, 256> lookup = makeLookup(kFontTable, kFontGlyphCount);
    if (byte > 127) return -1;
    return lookup[byte];
}

int fontAdvance(float scale) {
    return Tarn_truncInt(static_cast<double>(scale) * kFontCellW);
}

int digitGlyph(unsigned char byte) {
    if (byte >= '0' && byte <= '9') return byte - '0';
    if (byte == ':') return 10;
    return -1;
}

std::string vformat(const char* format, va_list args) {
    va_list copy;
    // The first pass uses up its list, so it gets a copy and args stays fresh for the second.
    va_copy(copy, args);
    char small[256];
    int n = std::vsnprintf(small, sizeof small, format, copy);
    va_end(copy);
    if (n < 0) return std::string();
    // n leaves out the terminator: 255 characters fit, 256 do not.
    if (static_cast<size_t>(n) < sizeof small) return std::string(small, static_cast<size_t>(n));
    std::string out(static_cast<size_t>(n) + 1, '\0');
    std::vsnprintf(out.data(), out.size(), format, args);
    out.resize(static_cast<size_t>(n));
    return out;
}

const char* formatInto(char* buffer, std::size_t size, std::string& spill, const char* format,
                       va_list args) {
    va_list copy;
    va_copy(copy, args);
    const int n = std::vsnprintf(buffer, size, format, copy);
    va_end(copy);
    if (n < 0) return "";
    if (static_cast<std::size_t>(n) < size) return buffer;
    // The returned pointer then lives in spill, and holds only until spill changes.
    spill = vformat(format, args);
    return spill.c_str();
}

void fpsPosition(int& x, int& y, int screenHeight) {
    // One negative coordinate replaces both: (100, -1) at height 480 becomes (5, 454).
    if (x < 0 || y < 0) {
        x = 5;
        y = screenHeight - 26;
    }
}

}  // namespace tarn
