// SPDX-License-Identifier: MIT
// Every loader of a data file refuses, at once and with its own message
// naming the file, what is not a regular file of a sane size: a FIFO (which
// used to block the game for good), /dev/zero behind a link (which used to
// end in std::bad_alloc) and a 1 GiB file (seconds of reading). And the WAV
// check turns away the headers that crash the sound library.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "game/enemies/fmfloader.h"
#include "platform/headless/headless.h"
#include "platform/tarn2.h"
#include "platform/tarn_file.h"
#include "platform/tarn_wav.h"
#include "script/luaexecutor.h"
#include "settings/configparser.h"
#include "tests/support/wav_builder.h"

namespace {

namespace fs = std::filesystem;

// Puts awkward files before the game's loaders and checks that each is turned away with the right
// message. The fixture gives its tests a private directory, where they make a FIFO, a link or a
// broken sound, and errorOf() turns the loader's exception into text to compare. The WavCheck
// tests need no files: withFormat() and the ADPCM helpers build the bytes in memory and check()
// hands them to the header check. The last test joins both halves by sending a bad header through
// the sound loader.
class DataFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        headless::reset();
        // The process id keeps test processes running side by side out of each other's directory.
        dir = fs::temp_directory_path() / ("runelle_datafile_" + std::to_string(getpid()));
        // A run that died before TearDown() may have left a directory under the same id.
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }
    fs::path dir;
};

// Catches only TarnError. Another exception, such as std::bad_alloc, goes through and fails the
// test, which is wanted here. The text for success is not empty, so it can't be mistaken for an
// error without a message.
std::string errorOf(const std::function<void()>& call) {
    try {
        call();
    } catch (const TarnError& e) {
        return e.what();
    }
    return "(no error)";
}

TEST_F(DataFileTest, EveryLoaderRefusesWhatIsNotARegularFileOfASaneSize) {
    struct Loader {
        const char* name;
        std::function<void(const std::string&)> load;
        // The loader's message for the file, before ": " and the reason.
        std::function<std::string(const std::string&)> message;
    };
    // Each row pairs a call with the start of its message. The wording differs from loader to
    // loader, so it is built per row from the file name.
    const Loader loaders[] = {
        {"settings", [](const std::string& f) { ConfigParser().load(f); },
         [](const std::string& f) { return "can't open file '" + f + "'"; }},
        {"script",
         [](const std::string& f) {
             Lua lua;
             lua.load(f);
         },
         [](const std::string& f) { return "Lua: cannot read " + f; }},
        {"FMF", [](const std::string& f) { FMFLoader{f}; },
         [](const std::string& f) { return "FMFLoader: cannot read file (" + f + ")"; }},
        {"image",
         [](const std::string& f) {
             Tarn_loadTexture("t", f, TarnMask{-1, 0, 0});
         },
         [](const std::string& f) { return "Tarn_Texture::loadBmp : not found file: " + f; }},
        {"sound", [](const std::string& f) { Tarn_loadWAV("s", f); },
         [](const std::string& f) {
             return "Tarn_loadWAV: Mix_LoadWAV_RW with NULL src(" + f + ")";
         }},
        {"music", [](const std::string& f) { Tarn_playBgm(f, 0, 0); },
         [](const std::string& f) { return "Tarn_playBgm: Couldn't open '" + f + "'"; }},
    };
    struct Case {
        const char* what;
        std::function<void(const std::string&)> make;
        const char* why;
    };
    const Case cases[] = {
        {"a FIFO", [](const std::string& f) { ASSERT_EQ(mkfifo(f.c_str(), 0644), 0); },
         "not a regular file (a FIFO)"},
        {"/dev/zero behind a link",
         [](const std::string& f) { fs::create_symlink("/dev/zero", f); },
         "not a regular file (a character device)"},
        {"a 1 GiB file",
         [](const std::string& f) {
             { std::ofstream touch(f); }
             fs::resize_file(f, 1 << 30);  // sparse: no disk used
         },
         "too large (1073741824 bytes, at most "},
    };
    for (const Loader& loader : loaders) {
        for (const Case& c : cases) {
            const std::string file = (dir / "data").string();
            // mkfifo() and create_symlink() fail on a name that exists. For the link this removes
            // the link itself and leaves its target alone.
            fs::remove_all(file);
            c.make(file);
            const auto start = std::chrono::steady_clock::now();
            const std::string error = errorOf([&] { loader.load(file); });
            const auto took = std::chrono::steady_clock::now() - start;
            const std::string expected = loader.message(file) + ": " + c.why;
            // Only the beginning is compared, because the limit printed after "at most " depends
            // on the kind of file.
            EXPECT_EQ(error.substr(0, expected.size()), expected) << loader.name << ", " << c.what;
            // Catches a loader that reads a long way before it refuses. One that blocks on the
            // FIFO would never get here and would hang the test instead.
            EXPECT_LT(took, std::chrono::seconds(1)) << loader.name << ", " << c.what;
        }
    }
}

TEST(DataFileLimits, EachKindHasItsLimitAndAFileAtTheLimitIsRead) {
    EXPECT_EQ(tarn::dataFileLimit(tarn::DataKind::Settings), 1u << 20);
    EXPECT_EQ(tarn::dataFileLimit(tarn::DataKind::Script), 4u << 20);
    EXPECT_EQ(tarn::dataFileLimit(tarn::DataKind::Map), 16u << 20);
    // This test doesn't use the fixture, so it makes its own file name and removes the file
    // itself.
    const fs::path file = fs::temp_directory_path() / ("runelle_limit_" + std::to_string(getpid()));
    // Empty, exactly at the limit of 1 MiB, and one byte over: the limit itself is still allowed,
    // and an empty file is read without an error.
    for (const std::size_t size :
         {std::size_t{0}, std::size_t{1} << 20, (std::size_t{1} << 20) + 1}) {
        { std::ofstream(file, std::ios::binary) << std::string(size, 'x'); }
        const tarn::DataFile read = tarn::readDataFile(file.string(), tarn::DataKind::Settings);
        EXPECT_EQ(read.ok, size <= (1u << 20)) << size;
        // A refused file must hand over no bytes at all, not a part cut off at the limit.
        EXPECT_EQ(read.bytes.size(), read.ok ? size : 0) << size;
    }
    fs::remove(file);
    // The file was removed just above. A missing file is reported by its own flag and leaves the
    // reason empty, unlike a refused one.
    const tarn::DataFile missing = tarn::readDataFile(file.string(), tarn::DataKind::Settings);
    EXPECT_TRUE(missing.missing);
    EXPECT_EQ(missing.why, "");
}

// run.log and tarnshot.bmp are never written through a link planted under
// their names: the link is replaced by a file of the game's own.
TEST_F(DataFileTest, OwnFilesReplaceAPlantedLink) {
    // Stands for a file elsewhere that the link points to; its text must survive both writes.
    const fs::path outside = dir / "outside.txt";
    { std::ofstream(outside) << "precious\n"; }
    const fs::path own = dir / "run.log";
    fs::create_symlink(outside, own);
    // The first pass, without append, replaces the link by a new file. The second appends to that
    // file, so the log ends with two lines; truncating again would leave one.
    for (const bool append : {false, true}) {
        const int fd = tarn::openOwnFile(own.c_str(), append);
        ASSERT_GE(fd, 0);
        ASSERT_EQ(write(fd, "x\n", 2), 2);
        close(fd);
    }
    EXPECT_FALSE(fs::is_symlink(own));
    std::ifstream in(outside);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(text, "precious\n");
    std::ifstream log(own);
    std::string logged((std::istreambuf_iterator<char>(log)), std::istreambuf_iterator<char>());
    EXPECT_EQ(logged, "x\nx\n");
    // A FIFO there is neither opened for good nor written.
    fs::remove(own);
    ASSERT_EQ(mkfifo(own.c_str(), 0644), 0);
    // Opening a FIFO for writing normally waits for a reader, so the call has to give up at once
    // and return -1.
    EXPECT_EQ(tarn::openOwnFile(own.c_str(), true), -1);
}

// ---- the WAV check ------------------------------------------------------

using wavtest::chunk;
using wavtest::fmtBody;
using wavtest::Format;
using wavtest::put16;
using wavtest::riff;

// The format chunk has to come before the data chunk, and its name needs the trailing space to
// fill four characters.
std::string withFormat(const Format& f, const std::string& data) {
    return riff(chunk("fmt ", fmtBody(f)) + chunk("data", data));
}

// MS-ADPCM: cbSize, samples per block, seven coefficient pairs.
Format msAdpcm(uint32_t channels, uint32_t blockAlign, uint32_t samplesPerBlock,
               uint32_t coefficients = 7) {
    Format f{2, channels, 22050, 4, blockAlign, ""};
    // Counts the bytes that follow: 2 for the samples per block, 2 for the number of coefficients
    // and 28 for seven pairs of 16-bit values.
    put16(f.extra, 32);
    put16(f.extra, samplesPerBlock);
    // Only this number follows the argument while the 28 bytes below stay, so a case with six
    // coefficients differs from a good header in nothing else.
    put16(f.extra, coefficients);
    f.extra += std::string(28, '\0');
    return f;
}
Format imaAdpcm(uint32_t channels, uint32_t blockAlign, uint32_t samplesPerBlock) {
    Format f{0x11, channels, 22050, 4, blockAlign, ""};
    // The extra size: only the 16-bit samples per block follows.
    put16(f.extra, 2);
    put16(f.extra, samplesPerBlock);
    return f;
}

// Returns an empty string for a header that is accepted and the reason otherwise. The size is
// passed along because the bytes contain zeros.
std::string check(const std::string& bytes) {
    return tarn::checkWavHeader(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
}

TEST(WavCheck, AcceptsWhatTheMixerDecodesSafely) {
    const std::string pcm8 = withFormat(Format{1, 2, 44100, 8, 2, ""}, std::string(8, '\x80'));
    // A zero block is valid for both ADPCM kinds, since predictor 0 and step index 0 are inside
    // their tables.
    const std::string block(256, '\0');
    // Some rows sit right on a limit: 8 channels, 384 kHz and 4 kHz. The samples per block fit the
    // block size: MS-ADPCM mono has a 7-byte header and two samples in it, so (256 - 7) * 2 + 2 =
    // 500, and IMA-ADPCM mono has a 4-byte header and one sample, so (256 - 4) * 2 + 1 = 505.
    const struct {
        const char* what;
        std::string bytes;
    } good[] = {
        {"16-bit mono", wavtest::tinyWav()},
        {"8-bit stereo", pcm8},
        {"8 channels at 384 kHz", withFormat(Format{1, 8, 384000, 16, 16, ""}, std::string(32, 0))},
        {"4 kHz", withFormat(Format{1, 1, 4000, 16, 2, ""}, std::string(2, 0))},
        {"a LIST chunk first and a cue after",
         riff(chunk("LIST", "abcd") + chunk("fmt ", fmtBody(Format{})) + chunk("cue ", "x") +
              std::string(1, '\0') + chunk("data", std::string(2, '\0')))},
        {"MS-ADPCM mono", withFormat(msAdpcm(1, 256, 500), block)},
        {"MS-ADPCM stereo", withFormat(msAdpcm(2, 512, 500), std::string(512, '\0'))},
        {"IMA-ADPCM mono", withFormat(imaAdpcm(1, 256, 505), block)},
    };
    for (const auto& g : good) EXPECT_EQ(check(g.bytes), "") << g.what;
}

TEST(WavCheck, RefusesTheHeadersThatCrashTheMixer) {
    const std::string block(256, '\0');
    std::string badPredictor = block;
    // An MS-ADPCM block starts with its predictor index. Seven coefficient pairs allow 0 to 6, so
    // 7 is the first value outside.
    badPredictor[0] = 7;
    std::string badIndex = block;
    // In an IMA-ADPCM block the step index follows the 16-bit first sample, at byte 2. The step
    // table has 89 entries, so 88 is the last valid index.
    badIndex[2] = 89;
    const std::string fmt = chunk("fmt ", fmtBody(Format{}));
    // Several rows lie one step past a limit that the accepted cases touch: 9 channels, 3999 Hz
    // and 384001 Hz. The third argument of chunk() declares a size other than the real one. With
    // 0xFFFFFFF0 a 32-bit position would wrap round and seem to land inside the file again, so
    // this row demands that the size is compared without overflow.
    const struct {
        const char* what;
        std::string bytes;
        const char* why;
    } bad[] = {
        {"0 channels", withFormat(Format{1, 0, 22050, 16, 0, ""}, std::string(2, '\0')),
         "0 channels"},
        {"9 channels", withFormat(Format{1, 9, 22050, 16, 18, ""}, std::string(18, 0)),
         "9 channels"},
        {"1 Hz", withFormat(Format{1, 1, 1, 16, 2, ""}, std::string(2, '\0')), "a rate of 1 Hz"},
        {"3 Hz", withFormat(Format{1, 1, 3, 16, 2, ""}, std::string(2, '\0')), "a rate of 3 Hz"},
        {"3,999 Hz", withFormat(Format{1, 1, 3999, 16, 2, ""}, std::string(2, '\0')),
         "a rate of 3999 Hz"},
        {"384,001 Hz", withFormat(Format{1, 1, 384001, 16, 2, ""}, std::string(2, '\0')),
         "a rate of 384001 Hz"},
        {"24-bit PCM", withFormat(Format{1, 1, 22050, 24, 3, ""}, std::string(3, '\0')),
         "24-bit PCM"},
        {"PCM block align 0", withFormat(Format{1, 2, 22050, 16, 0, ""}, std::string(4, '\0')),
         "block align does not match the format"},
        {"MS-ADPCM block align 0", withFormat(msAdpcm(1, 0, 2), block),
         "block align does not match the format"},
        {"IMA-ADPCM block align 0", withFormat(imaAdpcm(1, 0, 1), block),
         "block align does not match the format"},
        {"MS-ADPCM samples per block too many", withFormat(msAdpcm(1, 256, 5000), block),
         "samples per block do not match the block align"},
        {"IMA-ADPCM samples per block too many", withFormat(imaAdpcm(1, 256, 5000), block),
         "samples per block do not match the block align"},
        {"MS-ADPCM six coefficients", withFormat(msAdpcm(1, 256, 500, 6), block),
         "not the seven MS-ADPCM coefficients"},
        {"MS-ADPCM without its coefficients",
         withFormat(Format{2, 1, 22050, 4, 256, std::string("\x04\x00\xf4\x01\x07\x00", 6)}, block),
         "format chunk too short"},
        {"MS-ADPCM predictor out of the table", withFormat(msAdpcm(1, 256, 500), badPredictor),
         "a bad MS-ADPCM block header"},
        {"IMA-ADPCM step index out of the table", withFormat(imaAdpcm(1, 256, 505), badIndex),
         "a bad IMA-ADPCM block header"},
        {"ADPCM in 3 channels", withFormat(imaAdpcm(3, 768, 505), std::string(768, 0)),
         "ADPCM with 3 channels"},
        {"float samples", withFormat(Format{3, 1, 22050, 32, 4, ""}, std::string(4, '\0')),
         "unsupported format 3"},
        {"a data chunk past the end", riff(fmt + chunk("data", std::string(2, '\0'), 1000000)),
         "no data chunk inside the file"},
        {"a chunk past the end before the data",
         riff(fmt + chunk("LIST", "", 0xFFFFFFF0u) + chunk("data", std::string(2, '\0'))),
         "no data chunk inside the file"},
        {"no data chunk", riff(fmt), "no data chunk inside the file"},
        {"an empty data chunk", riff(fmt + chunk("data", "")), "an empty data chunk"},
        {"a format chunk past the end", riff(chunk("fmt ", fmtBody(Format{}), 4000)),
         "no format chunk inside the file"},
        {"a short format chunk",
         riff(chunk("fmt ", "\1\0\1\0") + chunk("data", std::string(2, '\0'))),
         "format chunk too short"},
        {"data before the format", riff(chunk("data", std::string(2, '\0')) + fmt),
         "the format chunk does not come first"},
        {"not RIFF", "RIFX" + withFormat(Format{}, std::string(2, '\0')).substr(4),
         "not a WAV file"},
        {"nothing", "", "not a WAV file"},
        {"a RIFF length that reads WAVE", "RIFFWAVE" + riff(fmt + chunk("data", "ab")).substr(8),
         "not a WAV file"},
    };
    // The whole reason is compared, so a header refused by a different check than the intended one
    // fails too.
    for (const auto& b : bad) EXPECT_EQ(check(b.bytes), b.why) << b.what;
}

TEST_F(DataFileTest, TheSoundLoaderNamesTheFileOfABadHeader) {
    const std::string file = (dir / "broken.wav").string();
    {
        // The temporary stream closes at the end of this statement, so the bytes are on disk
        // before the loader opens the file.
        std::ofstream(file, std::ios::binary)
            << withFormat(Format{1, 0, 22050, 16, 0, ""}, std::string(2, '\0'));
    }
    EXPECT_EQ(errorOf([&] { Tarn_loadWAV("s", file); }), "Tarn_loadWAV: 0 channels(" + file + ")");
    // An Ogg Vorbis sound is left to its own decoder.
    const std::string ogg = (dir / "sound.ogg").string();
    { std::ofstream(ogg, std::ios::binary) << "OggS"; }
    // Four bytes are enough here: the WAV check would have answered "not a WAV file", so no error
    // means that it was passed over.
    EXPECT_EQ(errorOf([&] { Tarn_loadWAV("s", ogg); }), "(no error)");
}

}  // namespace
