// SPDX-License-Identifier: MIT
// The replay reader on arbitrary bytes: it either refuses them with its own
// message or reads a replay that writes back to a file it reads the same.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "game/replay/replayfile.h"
#include "platform/tarn_error.h"

namespace {

bool same(const replay::Replay& a, const replay::Replay& b) {
    const replay::Header& x = a.header;
    const replay::Header& y = b.header;
    if (x.format != y.format || x.gameVersion != y.gameVersion || x.difficulty != y.difficulty ||
        x.clearTimeRecord != y.clearTimeRecord || x.stageHash != y.stageHash ||
        x.settingsHash != y.settingsHash || x.carried != y.carried || x.start.x != y.start.x ||
        x.start.y != y.start.y || x.start.buttons != y.start.buttons ||
        x.startPrevButtons != y.startPrevButtons || a.samples.size() != b.samples.size()) {
        return false;
    }
    for (int i = 0; i < 4; ++i) {
        if (x.seed[i] != y.seed[i]) return false;
    }
    for (std::size_t i = 0; i < a.samples.size(); ++i) {
        const TarnInputSample& s = a.samples[i];
        const TarnInputSample& t = b.samples[i];
        if (s.x != t.x || s.y != t.y || s.buttons != t.buttons) return false;
    }
    return true;
}

// Either refused with the reader's own message, or read into a replay that
// writes back to a file that reads the same.
void check(const std::string& bytes) {
    replay::Replay first;
    try {
        first = replay::decode(bytes);
    } catch (const TarnError& e) {
        if (std::string(e.what()).rfind("replay: ", 0) != 0) std::abort();
        return;
    }
    if (first.samples.size() > replay::kMaxSamples) std::abort();
    const replay::Replay second = replay::decode(replay::encode(first));
    if (!same(first, second)) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string bytes(reinterpret_cast<const char*>(data), size);
    check(bytes);
    // The checksum covers the whole file, so a mutation is almost always
    // refused there: sealed again, it reaches every check behind it.
    replay::sealChecksum(bytes);
    check(bytes);
    return 0;
}
