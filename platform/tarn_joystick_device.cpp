// SPDX-License-Identifier: MIT
#include "platform/tarn_joystick_device.h"

#include "platform/tarn_file.h"

// The browser has no device files (nor SDL_JOYSTICK_DEVICE).
#ifndef __EMSCRIPTEN__

#include <fcntl.h>
#include <linux/joystick.h>
#include <linux/major.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>

namespace tarn {

std::string joystickDeviceProblem(const std::string& path) {
    struct stat info {};
    // stat never opens: a FIFO is only looked at.
    if (stat(path.c_str(), &info) != 0) return std::strerror(errno);
    if (!S_ISCHR(info.st_mode))
        return std::string("not a character device (") + fileKind(info.st_mode) + ")";
    if (major(info.st_rdev) == INPUT_MAJOR) return "";
    // Any other character device must say it is a joystick. Opened without
    // blocking and without becoming the controlling terminal.
    const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) return std::strerror(errno);
    std::uint32_t version = 0;
    const bool answers = ioctl(fd, JSIOCGVERSION, &version) == 0;
    close(fd);
    return answers ? "" : "a character device that does not answer as a joystick";
}

std::string keepJoystickDevices(const std::string& list, std::vector<std::string>& refusals) {
    std::string kept;
    std::size_t start = 0;
    while (start <= list.size()) {
        std::size_t end = list.find(':', start);
        if (end == std::string::npos) end = list.size();
        const std::string name = list.substr(start, end - start);
        start = end + 1;
        if (name.empty()) continue;
        const std::string problem = joystickDeviceProblem(name);
        if (!problem.empty()) {
            refusals.push_back("The joystick device '" + name +
                               "' (SDL_JOYSTICK_DEVICE) is left out: " + problem + ".");
            continue;
        }
        if (!kept.empty()) kept += ':';
        kept += name;
    }
    return kept;
}

}  // namespace tarn

#endif  // __EMSCRIPTEN__
