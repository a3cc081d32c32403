// SPDX-License-Identifier: MIT
// Layout (little-endian):
//   "RNL2RPL\n"  magic
//   u16 format, u64 checksum (FNV-1a of every byte after it, to the end),
//   u8 n + n bytes game version, u8 difficulty, u8 flags (1: the clear set
//   a best time), u32 x 4 seed,
//   u64 stage hash, u64 settings hash, u8 n + n x i32 carried values,
//   i16 x, i16 y, u16 buttons, u16 previous buttons  (the input at the start)
//   u32 sample count, u32 payload length, payload
// The checksum comes before everything it covers, so the reader checks it
// before it believes any field: a flipped bit in the header is refused as
// surely as one in the input. Format 1 had a checksum of the payload only.
// The payload is a list of runs. A run starts with a varint tag: the run's
// length - 1 above three bits saying what changed from the sample before it
// (1 x, 2 y, 4 buttons); then zigzag varints dx, dy and a varint of the
// buttons, each only when it changed. Every sample of a run is the same.
#include "game/replay/replayfile.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <map>
#include <sstream>

#include "platform/tarn_error.h"
#include "platform/tarn_file.h"
#include "settings/playeroptions.h"

namespace replay {

namespace {

constexpr char kMagic[8] = {'R', 'N', 'L', '2', 'R', 'P', 'L', '\n'};
constexpr std::size_t kChecksumAt = 8 + 2;
constexpr std::size_t kCoveredFrom = kChecksumAt + 8;
constexpr std::size_t kFixedHeader = kCoveredFrom + 1 + 1 + 1 + 16 + 16 + 1 + 8 + 8;
constexpr int kChangedX = 1, kChangedY = 2, kChangedButtons = 4;

[[noreturn]] void refuse(const std::string& why) {
    throw TarnError("replay: " + why);
}

class Writer {
public:
    std::string out;
    void u8(uint32_t v) { out.push_back(static_cast<char>(v & 0xff)); }
    void u16(uint32_t v) {
        u8(v);
        u8(v >> 8);
    }
    void u32(uint32_t v) {
        u16(v & 0xffff);
        u16(v >> 16);
    }
    void u64(uint64_t v) {
        u32(static_cast<uint32_t>(v));
        u32(static_cast<uint32_t>(v >> 32));
    }
    void varint(uint64_t v) {
        while (v >= 0x80) {
            u8(static_cast<uint32_t>(v & 0x7f) | 0x80);
            v >>= 7;
        }
        u8(static_cast<uint32_t>(v));
    }
    void zigzag(int64_t v) {
        varint((static_cast<uint64_t>(v) << 1) ^ static_cast<uint64_t>(v >> 63));
    }
};

class Reader {
public:
    Reader(const std::string& bytes, std::size_t from, std::size_t to)
        : data(bytes), pos(from), end(to) {}
    uint32_t u8(const char* what) {
        if (pos >= end) refuse(std::string("cut off in ") + what);
        return static_cast<uint8_t>(data[pos++]);
    }
    uint32_t u16(const char* what) {
        const uint32_t lo = u8(what);
        return lo | (u8(what) << 8);
    }
    uint32_t u32(const char* what) {
        const uint32_t lo = u16(what);
        return lo | (u16(what) << 16);
    }
    uint64_t u64(const char* what) {
        const uint64_t lo = u32(what);
        return lo | (static_cast<uint64_t>(u32(what)) << 32);
    }
    uint64_t varint(const char* what) {
        uint64_t v = 0;
        for (int shift = 0; shift < 64; shift += 7) {
            const uint32_t b = u8(what);
            v |= static_cast<uint64_t>(b & 0x7f) << shift;
            if ((b & 0x80) == 0) return v;
        }
        refuse(std::string("overlong number in ") + what);
    }
    // A pointer step: never beyond the pointer's whole range.
    int zigzag(const char* what) {
        const uint64_t v = varint(what);
        if (v > 2 * 65536) refuse(std::string("a pointer step too long in ") + what);
        return static_cast<int>(static_cast<int64_t>(v >> 1) ^ -static_cast<int64_t>(v & 1));
    }
    bool done() const { return pos == end; }
    std::size_t at() const { return pos; }

private:
    const std::string& data;
    std::size_t pos;
    std::size_t end;
};

int16_t clampPointer(int v) {
    return static_cast<int16_t>(std::clamp(v, -32768, 32767));
}

}  // namespace

uint64_t hashBytes(const void* data, std::size_t size, uint64_t h) {
    const auto* p = static_cast<const unsigned char*>(data);
    for (std::size_t i = 0; i < size; ++i) {
        h ^= p[i];
        h *= 0x100000001b3ull;
    }
    return h;
}

std::string encode(const Replay& replay) {
    const Header& h = replay.header;
    Writer payload;
    TarnInputSample prev = h.start;
    prev.x = clampPointer(prev.x);
    prev.y = clampPointer(prev.y);
    const std::size_t n = replay.samples.size();
    for (std::size_t i = 0; i < n;) {
        TarnInputSample s = replay.samples[i];
        s.x = clampPointer(s.x);
        s.y = clampPointer(s.y);
        s.buttons &= TARN_SAMPLE_ALL;
        std::size_t run = 1;
        while (i + run < n) {
            TarnInputSample t = replay.samples[i + run];
            if (clampPointer(t.x) != s.x || clampPointer(t.y) != s.y ||
                (t.buttons & TARN_SAMPLE_ALL) != s.buttons) {
                break;
            }
            run += 1;
        }
        int changed = 0;
        if (s.x != prev.x) changed |= kChangedX;
        if (s.y != prev.y) changed |= kChangedY;
        if (s.buttons != prev.buttons) changed |= kChangedButtons;
        payload.varint((static_cast<uint64_t>(run - 1) << 3) | static_cast<uint64_t>(changed));
        if (changed & kChangedX) payload.zigzag(int64_t{s.x} - prev.x);
        if (changed & kChangedY) payload.zigzag(int64_t{s.y} - prev.y);
        if (changed & kChangedButtons) payload.varint(s.buttons);
        prev = s;
        i += run;
    }

    Writer w;
    w.out.append(kMagic, sizeof kMagic);
    w.u16(h.format);
    w.u64(0);  // the checksum, sealed once the file is whole
    const std::string version = h.gameVersion.substr(0, 255);
    w.u8(static_cast<uint32_t>(version.size()));
    w.out += version;
    w.u8(static_cast<uint32_t>(h.difficulty));
    w.u8(h.clearTimeRecord ? 1 : 0);
    for (uint32_t s : h.seed) w.u32(s);
    w.u64(h.stageHash);
    w.u64(h.settingsHash);
    const std::size_t carried = std::min(h.carried.size(), kMaxCarried);
    w.u8(static_cast<uint32_t>(carried));
    for (std::size_t i = 0; i < carried; ++i) w.u32(static_cast<uint32_t>(h.carried[i]));
    w.u16(static_cast<uint16_t>(clampPointer(h.start.x)));
    w.u16(static_cast<uint16_t>(clampPointer(h.start.y)));
    w.u16(h.start.buttons & TARN_SAMPLE_ALL);
    w.u16(h.startPrevButtons & TARN_SAMPLE_ALL);
    w.u32(static_cast<uint32_t>(n));
    w.u32(static_cast<uint32_t>(payload.out.size()));
    w.out += payload.out;
    sealChecksum(w.out);
    return w.out;
}

void sealChecksum(std::string& bytes) {
    if (bytes.size() < kCoveredFrom) return;
    uint64_t h = hashBytes(bytes.data() + kCoveredFrom, bytes.size() - kCoveredFrom);
    for (std::size_t i = 0; i < 8; ++i) {
        bytes[kChecksumAt + i] = static_cast<char>(h & 0xff);
        h >>= 8;
    }
}

Replay decode(const std::string& bytes) {
    if (bytes.size() > kMaxFileBytes) refuse("file too large");
    if (bytes.size() < kFixedHeader || std::memcmp(bytes.data(), kMagic, sizeof kMagic) != 0) {
        refuse("not a replay file");
    }
    Reader r(bytes, sizeof kMagic, bytes.size());
    Replay replay;
    Header& h = replay.header;
    h.format = static_cast<uint16_t>(r.u16("the header"));
    if (h.format != kFormatVersion) {
        refuse("format " + std::to_string(h.format) + " is not " + std::to_string(kFormatVersion));
    }
    const uint64_t checksum = r.u64("the header");
    if (hashBytes(bytes.data() + kCoveredFrom, bytes.size() - kCoveredFrom) != checksum) {
        refuse("the file does not match its checksum");
    }
    const uint32_t versionLength = r.u8("the header");
    h.gameVersion.clear();
    for (uint32_t i = 0; i < versionLength; ++i) {
        const char c = static_cast<char>(r.u8("the game version"));
        if (c < 0x20 || c > 0x7e) refuse("the game version is not text");
        h.gameVersion.push_back(c);
    }
    h.difficulty = static_cast<int>(r.u8("the header"));
    if (h.difficulty > 3) refuse("unknown difficulty " + std::to_string(h.difficulty));
    const uint32_t flags = r.u8("the header");
    if (flags > 1) refuse("unknown flags");
    h.clearTimeRecord = flags == 1;
    for (uint32_t& s : h.seed) s = r.u32("the header");
    h.stageHash = r.u64("the header");
    h.settingsHash = r.u64("the header");
    const uint32_t carried = r.u8("the header");
    if (carried > kMaxCarried) refuse("too many carried values");
    h.carried.clear();
    for (uint32_t i = 0; i < carried; ++i) {
        h.carried.push_back(static_cast<int32_t>(r.u32("the carried values")));
    }
    h.start.x = static_cast<int16_t>(r.u16("the header"));
    h.start.y = static_cast<int16_t>(r.u16("the header"));
    h.start.buttons = static_cast<uint16_t>(r.u16("the header"));
    h.startPrevButtons = static_cast<uint16_t>(r.u16("the header"));
    if ((h.start.buttons | h.startPrevButtons) & ~TARN_SAMPLE_ALL) refuse("unknown buttons");
    const uint32_t count = r.u32("the header");
    if (count > kMaxSamples) refuse("too many samples");
    const uint32_t payloadLength = r.u32("the header");
    const std::size_t payloadStart = r.at();
    if (payloadLength != bytes.size() - payloadStart) refuse("the length does not match the file");

    Reader p(bytes, payloadStart, bytes.size());
    // Every run takes at least one byte: a count beyond the payload's length
    // is refused before anything is reserved.
    replay.samples.reserve(std::min<std::size_t>(count, payloadLength * std::size_t{32}));
    TarnInputSample prev = h.start;
    while (!p.done()) {
        const uint64_t tag = p.varint("the input");
        const uint64_t run = (tag >> 3) + 1;
        if (run > count - replay.samples.size()) refuse("more samples than the header says");
        TarnInputSample s = prev;
        if (tag & kChangedX) s.x = prev.x + p.zigzag("the input");
        if (tag & kChangedY) s.y = prev.y + p.zigzag("the input");
        if (tag & kChangedButtons) {
            const uint64_t b = p.varint("the input");
            if (b & ~uint64_t{TARN_SAMPLE_ALL}) refuse("unknown buttons");
            s.buttons = static_cast<uint16_t>(b);
        }
        if (s.x < -32768 || s.x > 32767 || s.y < -32768 || s.y > 32767) {
            refuse("the pointer leaves its range");
        }
        replay.samples.insert(replay.samples.end(), static_cast<std::size_t>(run), s);
        prev = s;
    }
    if (replay.samples.size() != count) refuse("fewer samples than the header says");
    return replay;
}

uint64_t hashStageFolder(const std::string& folder) {
    namespace fs = std::filesystem;
    std::vector<fs::path> files;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(folder, ec)) {
        if (entry.is_regular_file(ec)) files.push_back(entry.path());
    }
    std::sort(files.begin(), files.end());
    uint64_t h = hashBytes("", 0);
    for (const fs::path& f : files) {
        const std::string name = f.filename().string();
        h = hashBytes(name.data(), name.size() + 1, h);
        // Through the data-file reader: a FIFO or a huge file put in the
        // folder is hashed as its refusal, never waited on.
        const tarn::DataFile file = tarn::readDataFile(f.string(), tarn::DataKind::Map);
        h = hashBytes(file.bytes.data(), file.bytes.size(), h);
        h = hashBytes(file.why.data(), file.why.size(), h);
    }
    return h;
}

uint64_t hashSettings(const std::string& iniPath) {
    // Read like the settings loader reads it: "#" to the end of the line is a
    // comment, the first "=" splits key from value, both trimmed; a key
    // given twice counts with its last value.
    std::istringstream in(tarn::readDataFile(iniPath, tarn::DataKind::Settings).bytes);
    std::map<std::string, std::string> values;
    std::string line;
    auto trim = [](std::string t) {
        const auto b = t.find_first_not_of(" \t\r");
        if (b == std::string::npos) return std::string();
        const auto e = t.find_last_not_of(" \t\r");
        return t.substr(b, e - b + 1);
    };
    while (std::getline(in, line)) {
        line = line.substr(0, line.find('#'));
        const auto eq = line.find('=');
        if (eq == std::string::npos) continue;
        std::string value = line.substr(eq + 1);
        value = value.substr(0, value.find('='));
        values[trim(line.substr(0, eq))] = trim(value);
    }
    values.erase("DEBUG");
    values.erase("SAVE_DATA");
    // The player's options (the volumes, the screen, how the picture is
    // scaled, the bindings: a replay records the game buttons, not the keys)
    // change nothing in the play.
    for (int i = 0; i < kPlayerOptionKeyCount; ++i) values.erase(kPlayerOptionKeys[i]);
    uint64_t h = hashBytes("", 0);
    for (const auto& [key, value] : values) {
        h = hashBytes(key.data(), key.size() + 1, h);
        h = hashBytes(value.data(), value.size() + 1, h);
    }
    return h;
}

Replay readFile(const std::string& path) {
    const tarn::DataFile file = tarn::readDataFile(path, tarn::DataKind::Replay);
    if (!file.ok) refuse(tarn::withReason("can't open '" + path + "'", file));
    return decode(file.bytes);
}

void writeFileAtomically(const std::string& path, const std::string& bytes) {
    const std::filesystem::path target(path);
    if (target.has_parent_path()) tarn::makeOwnFolder(target.parent_path().string(), "replay");
    tarn::replaceOwnFile(path, bytes, "replay");
}

std::string mismatch(const Header& header, uint64_t stageHash, uint64_t settingsHash) {
    if (header.gameVersion != kGameVersion) return "REPLAY OF VERSION " + header.gameVersion;
    if (header.stageHash != stageHash) return "REPLAY OF ANOTHER STAGE";
    if (header.settingsHash != settingsHash) return "REPLAY WITH OTHER SETTINGS";
    return "";
}

}  // namespace replay
