// SPDX-License-Identifier: MIT
#include "platform/tarn_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/tarn_error.h"

namespace tarn {
namespace {

constexpr std::size_t kMiB = 1024 * 1024;

std::string folderOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

}  // namespace

const char* fileKind(unsigned mode) {
    if (S_ISFIFO(mode)) return "a FIFO";
    if (S_ISCHR(mode)) return "a character device";
    if (S_ISBLK(mode)) return "a block device";
    if (S_ISSOCK(mode)) return "a socket";
    if (S_ISDIR(mode)) return "a folder";
    if (S_ISREG(mode)) return "a regular file";
    return "not a file";
}

std::size_t dataFileLimit(DataKind kind) {
    switch (kind) {
        case DataKind::Settings:
        case DataKind::Replay:
            return 1 * kMiB;
        case DataKind::Script:
            return 4 * kMiB;
        case DataKind::Map:
            return 16 * kMiB;
        case DataKind::Image:
        case DataKind::Sound:
            return 64 * kMiB;
    }
    return 1 * kMiB;
}

DataFile readDataFile(const std::string& fileName, DataKind kind, std::size_t readAtMost) {
    DataFile file;
    const int fd = open(fileName.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        file.missing = errno == ENOENT;
        if (!file.missing) file.why = std::strerror(errno);
        return file;
    }
    struct stat st {};
    const std::size_t limit = dataFileLimit(kind);
    if (fstat(fd, &st) != 0) {
        file.why = std::strerror(errno);
    } else if (S_ISDIR(st.st_mode)) {
        // A folder: the loaders always refused it with their plain message.
    } else if (!S_ISREG(st.st_mode)) {
        file.why = std::string("not a regular file (") + fileKind(st.st_mode) + ")";
    } else if (static_cast<unsigned long long>(st.st_size) > limit) {
        file.why = "too large (" + std::to_string(static_cast<long long>(st.st_size)) +
                   " bytes, at most " + std::to_string(limit / kMiB) + " MiB)";
    } else {
        // Read to the end (or as much as asked), whatever fstat said: the
        // file may change under us, and the limit holds for what is read.
        const std::size_t wanted = readAtMost < limit ? readAtMost : limit + 1;
        file.bytes.resize(std::min(static_cast<std::size_t>(st.st_size), wanted));
        std::size_t used = 0;
        for (;;) {
            if (used == file.bytes.size()) {
                if (used >= wanted) break;
                file.bytes.resize(std::min(used + 4096, wanted));
            }
            const ssize_t n = read(fd, &file.bytes[used], file.bytes.size() - used);
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) {
                file.why = std::strerror(errno);
                break;
            }
            if (n == 0) break;
            used += static_cast<std::size_t>(n);
        }
        file.bytes.resize(used);
        if (file.why.empty() && used > limit)
            file.why = "too large (more than " + std::to_string(limit / kMiB) + " MiB)";
        file.ok = file.why.empty();
    }
    close(fd);
    if (!file.ok) file.bytes.clear();
    return file;
}

std::string withReason(const std::string& message, const DataFile& file) {
    return file.why.empty() ? message : message + ": " + file.why;
}

int openOwnFile(const char* fileName, bool append) {
    const int flags = O_WRONLY | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC |
                      (append ? O_APPEND : 0);
    int fd = open(fileName, flags, 0644);
    if (fd < 0 && errno == ELOOP) {
        // A link planted under our name: unlink removes the link itself,
        // never its target; then make our own file there, exclusively.
        if (unlink(fileName) != 0) return -1;
        fd = open(fileName, flags | O_EXCL, 0644);
    }
    if (fd < 0) return -1;
    struct stat st {};
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || (!append && ftruncate(fd, 0) != 0)) {
        close(fd);
        return -1;
    }
    // Back to blocking writes: a full pipe is no concern for a regular file,
    // but a short write would be.
    fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    return fd;
}

std::string resolveLinks(const std::string& fileName) {
    std::string path = fileName;
    // As many links as the system itself follows; a loop then fails later,
    // at the rename, with the system's words.
    for (int hop = 0; hop < 40; ++hop) {
        struct stat st {};
        if (lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return path;
        std::vector<char> target(static_cast<std::size_t>(st.st_size > 0 ? st.st_size : 255) + 2);
        const ssize_t n = readlink(path.c_str(), target.data(), target.size() - 1);
        if (n < 0) return path;
        const std::string link(target.data(), static_cast<std::size_t>(n));
        path = link[0] == '/' || path.find('/') == std::string::npos ? link
                                                                     : folderOf(path) + "/" + link;
    }
    return path;
}

namespace {

// What the umask leaves of rw-rw-rw-, as a file made by fopen would get.
mode_t newFileMode() {
    const mode_t mask = umask(0);
    umask(mask);
    return 0666 & ~mask;
}

// Writes content to a temporary file made exclusively beside target, with
// the given mode, on the disk, and renames it over target.
void replaceAt(const std::string& target, mode_t mode, const std::string& content,
               const std::string& who) {
    auto fail = [&](const std::string& what, int err) {
        return TarnError(who + ": can't " + what + ": " + std::strerror(err));
    };
    const std::string cannotWrite = "write file '" + target + "'";

    std::string temp = target + ".XXXXXX";
    const int fd = mkstemp(temp.data());
    if (fd < 0) throw fail("create a temporary file in '" + folderOf(target) + "'", errno);
    auto discard = [&](int err) {
        std::remove(temp.c_str());
        return fail(cannotWrite, err);
    };
    if (fchmod(fd, mode) != 0) {
        const int err = errno;
        close(fd);
        throw discard(err);
    }
    std::FILE* f = fdopen(fd, "wb");
    if (f == nullptr) {
        const int err = errno;
        close(fd);
        throw discard(err);
    }
    // On the disk before the rename: otherwise a power cut soon after may
    // leave the new name on an empty file. A file system that cannot sync at
    // all says EINVAL; the rename is still the best it offers.
    if (std::fwrite(content.data(), 1, content.size(), f) != content.size() ||
        std::fflush(f) != 0 || (fsync(fileno(f)) != 0 && errno != EINVAL)) {
        const int err = errno;
        std::fclose(f);
        throw discard(err);
    }
    if (std::fclose(f) != 0) throw discard(errno);
    if (std::rename(temp.c_str(), target.c_str()) != 0) throw discard(errno);
}

}  // namespace

void replaceFile(const std::string& fileName, const std::string& content, const std::string& who) {
    const std::string target = resolveLinks(fileName);
    // The mode of the file replaced.
    struct stat st {};
    const mode_t mode = stat(target.c_str(), &st) == 0 ? st.st_mode & 07777 : newFileMode();
    replaceAt(target, mode, content, who);
}

void replaceOwnFile(const std::string& fileName, const std::string& content,
                    const std::string& who) {
    mode_t mode = newFileMode();
    struct stat st {};
    if (lstat(fileName.c_str(), &st) == 0) {
        if (S_ISREG(st.st_mode)) {
            mode = st.st_mode & 07777;
        } else if (!S_ISLNK(st.st_mode)) {
            throw TarnError(who + ": can't write file '" + fileName + "': not a regular file (" +
                            fileKind(st.st_mode) + ")");
        }
        // A link is replaced by the rename itself: rename never follows the
        // name it replaces.
    }
    replaceAt(fileName, mode, content, who);
}

void makeOwnFolder(const std::string& path, const std::string& who) {
    auto refuse = [&](const std::string& why) {
        return TarnError(who + ": can't use folder '" + path + "': " + why);
    };
    if (mkdir(path.c_str(), 0777) != 0 && errno != EEXIST) throw refuse(std::strerror(errno));
    struct stat st {};
    if (lstat(path.c_str(), &st) != 0) throw refuse(std::strerror(errno));
    if (S_ISLNK(st.st_mode)) throw refuse("a symbolic link, not a folder");
    if (!S_ISDIR(st.st_mode)) throw refuse("not a folder");
    if (st.st_uid != geteuid()) throw refuse("it belongs to another user");
}

}  // namespace tarn
