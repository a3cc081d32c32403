// SPDX-License-Identifier: MIT
// Names in SDL_JOYSTICK_DEVICE that cannot be joysticks are left out before
// SDL opens them, each with a line saying why; none of the looks blocks.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/tarn_joystick_device.h"

namespace fs = std::filesystem;

namespace {

TEST(JoystickDevices, WhatCannotBeAJoystickIsLeftOutWithAReason) {
    // The process id in the name keeps test runs going on at the same time out of each other's
    // folder, and remove_all clears what an earlier run with the same id may have left.
    const fs::path dir =
        fs::temp_directory_path() / ("runelle_joystick_" + std::to_string(getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    const std::string fifo = (dir / "pad").string();
    // Nothing opens the other end of this FIFO, so a plain blocking open for reading would hang
    // the test here.
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    const std::string file = (dir / "file").string();
    std::ofstream(file) << "js";
    // A terminal is a character device, but no joystick.
    const int terminal = posix_openpt(O_RDWR | O_NOCTTY);
    ASSERT_GE(terminal, 0);
    // The terminal's other side can be opened only after grantpt and unlockpt. Its path lasts
    // while this descriptor is open, so close comes after the checks.
    ASSERT_EQ(grantpt(terminal), 0);
    ASSERT_EQ(unlockpt(terminal), 0);
    const std::string pty = ptsname(terminal);

    const std::pair<std::string, std::string> cases[] = {
        {"/dev/zero", "a character device that does not answer as a joystick"},
        {"/dev/urandom", "a character device that does not answer as a joystick"},
        {pty, "a character device that does not answer as a joystick"},
        {fifo, "not a character device (a FIFO)"},
        {file, "not a character device (a regular file)"},
        {dir.string(), "not a character device (a folder)"},
        {(dir / "missing").string(), "No such file or directory"},
    };
    for (const auto& [path, why] : cases) {
        EXPECT_EQ(tarn::joystickDeviceProblem(path), why) << path;
    }

    std::vector<std::string> refusals;
    // The list is split at colons. The empty entry between the two colons is passed over without a
    // refusal, so two reasons are recorded, in the order of the list, and no device is kept.
    EXPECT_EQ(tarn::keepJoystickDevices("/dev/zero::" + fifo, refusals), "");
    ASSERT_EQ(refusals.size(), 2u);
    EXPECT_EQ(refusals[0],
              "The joystick device '/dev/zero' (SDL_JOYSTICK_DEVICE) is left out: a character "
              "device that does not answer as a joystick.");
    EXPECT_EQ(refusals[1], "The joystick device '" + fifo +
                               "' (SDL_JOYSTICK_DEVICE) is left out: not a character device (a "
                               "FIFO).");
    close(terminal);
    fs::remove_all(dir);
}

}  // namespace
