// SPDX-License-Identifier: MIT
// The replay file: a header that ties a run to the game, the stage and the
// settings it was played with, then every input sample of the run, delta and
// run-length encoded. A replay is untrusted input (players trade them): the
// reader checks every field and refuses an inconsistent file with one clear
// message, never a crash or a wrong playback.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/tarn2.h"

namespace replay {

#ifdef RUNELLE_VERSION
constexpr const char* kGameVersion = RUNELLE_VERSION;
#else
constexpr const char* kGameVersion = "1.0.0";
#endif

// 2: the checksum covers the whole file, header included.
constexpr uint16_t kFormatVersion = 2;
// At most this many carried values.
constexpr std::size_t kMaxCarried = 64;
// Larger files are refused unread: twenty minutes of the busiest input fit.
constexpr std::size_t kMaxFileBytes = 1 << 20;
// The longest run recorded: twenty minutes of frames (a stage's own limit is
// a few minutes; a longer run is not kept).
constexpr uint32_t kMaxSamples = 20 * 60 * 60;

struct Header {
    uint16_t format = kFormatVersion;
    std::string gameVersion = kGameVersion;
    int difficulty = 0;
    // The clear set a new best time (the result screen flickers "RECORD",
    // which draws random numbers): a watched run shows it the same.
    bool clearTimeRecord = false;
    // The random stream's state when the stage started.
    uint32_t seed[4] = {0, 0, 0, 0};
    uint64_t stageHash = 0;
    uint64_t settingsHash = 0;
    // What earlier stages leave behind for the next one (the script's
    // damage values, rank, appear time, hit points per kind and the two hit
    // stop timers), in the order of carriedState().
    std::vector<int32_t> carried;
    // The input in force when the stage started, and the buttons before it.
    TarnInputSample start;
    uint16_t startPrevButtons = 0;
};

struct Replay {
    Header header;
    // One per input sample taken during the run, in order.
    std::vector<TarnInputSample> samples;
};

std::string encode(const Replay& replay);
// Writes the checksum of a file's bytes into its place, as encode does.
// For whoever changes a file on purpose: the fuzzer and the reader's tests,
// which must reach the checks behind the checksum.
void sealChecksum(std::string& bytes);
// Raises TarnError("replay: ...") on anything inconsistent.
Replay decode(const std::string& bytes);

// FNV-1a, 64 bits.
uint64_t hashBytes(const void* data, std::size_t size, uint64_t h = 0xcbf29ce484222325ull);
// Every file of a stage folder (names and contents, in name order).
uint64_t hashStageFolder(const std::string& folder);
// The values of game.ini (as the file says them, before any stage script
// changed one) that change play: all but the debug display and the save
// file's name.
uint64_t hashSettings(const std::string& iniPath = "resource/level/game.ini");

// Reads and decodes a file (a regular file of at most kMaxFileBytes); raises
// TarnError with the reason it was refused.
Replay readFile(const std::string& path);
// Replaces the file all at once like the save file, so that a crash leaves
// the old file or the new one, but by the rules of the game's own files
// (tarn::replaceOwnFile): a link planted under the name is replaced, never
// followed, and the folder must be a real folder of this user's, made when
// it is missing (tarn::makeOwnFolder), never a link to somewhere else.
void writeFileAtomically(const std::string& path, const std::string& bytes);

// Why header does not belong to the installed game for that stage, empty
// when it does.
std::string mismatch(const Header& header, uint64_t stageHash, uint64_t settingsHash);

}  // namespace replay
