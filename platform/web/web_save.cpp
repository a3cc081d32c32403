// SPDX-License-Identifier: MIT
// IndexedDB mirror of the save file and of the replays kept beside it.
#include "platform/web/web_save.h"

#include <emscripten.h>
#include <sys/stat.h>

#include <cstdio>
#include <string>

#include "settings/sysinfo.h"

namespace {

constexpr const char* kPersistDir = "/persist";
// The folder beside the save file where the game keeps its replays; with the
// save file a plain name (below), it is this one in the game folder.
constexpr const char* kReplaysDir = "replays";

// clang-format off
EM_ASYNC_JS(void, tarn_web_mount_persist, (const char* dir), {
    var path = UTF8ToString(dir);
    FS.mkdir(path);
    FS.mount(IDBFS, {}, path);
    await new Promise(function(done) {
        FS.syncfs(true, function(error) {
            if (error) console.warn('save storage unavailable: ' + error);
            done();
        });
    });
});
// clang-format on

// Writes the folder back to IndexedDB; a request during a write runs after
// it. Module.saveSyncs counts finished writes (the browser test waits on it).
// clang-format off
EM_JS(void, tarn_web_sync_persist, (), {
    if (Module.saveSyncing) {
        Module.saveSyncAgain = true;
        return;
    }
    Module.saveSyncing = true;
    FS.syncfs(false, function again(error) {
        if (error) console.warn('could not store the save file: ' + error);
        if (Module.saveSyncAgain) {
            Module.saveSyncAgain = false;
            FS.syncfs(false, again);
            return;
        }
        Module.saveSyncing = false;
        Module.saveSyncs = (Module.saveSyncs || 0) + 1;
    });
});
// clang-format on

// Makes the folder `to` hold the regular files of the folder `from` (none
// when it is missing), as IndexedDB's copy of the replays folder.
// clang-format off
EM_JS(void, tarn_web_mirror_folder, (const char* fromDir, const char* toDir), {
    var from = UTF8ToString(fromDir);
    var to = UTF8ToString(toDir);
    function files(dir) {
        try {
            return FS.readdir(dir).filter(function(name) {
                return name !== '.' && name !== '..' && FS.isFile(FS.stat(dir + '/' + name).mode);
            });
        } catch (e) {
            return [];
        }
    }
    var present = files(from);
    if (!FS.analyzePath(to).exists) FS.mkdir(to);
    present.forEach(function(name) { FS.writeFile(to + '/' + name, FS.readFile(from + '/' + name)); });
    files(to).forEach(function(name) {
        if (present.indexOf(name) < 0) FS.unlink(to + '/' + name);
    });
});
// clang-format on

bool copyFile(const std::string& from, const std::string& to) {
    std::FILE* in = std::fopen(from.c_str(), "rb");
    if (in == nullptr) return false;
    std::FILE* out = std::fopen(to.c_str(), "wb");
    if (out == nullptr) {
        std::fclose(in);
        return false;
    }
    char buffer[4096];
    size_t n = 0;
    bool ok = true;
    while ((n = std::fread(buffer, 1, sizeof buffer, in)) > 0)
        ok = ok && std::fwrite(buffer, 1, n, out) == n;
    std::fclose(in);
    return std::fclose(out) == 0 && ok;
}

struct Seen {
    bool present = false;
    long long size = 0;
    long long mtime = 0;
    long long inode = 0;
};
Seen seen;

Seen look(const char* path) {
    struct stat st {};
    Seen s;
    if (stat(path, &st) != 0) return s;
    s.present = true;
    s.size = st.st_size;
    s.mtime = static_cast<long long>(st.st_mtim.tv_sec) * 1000 + st.st_mtim.tv_nsec / 1000000;
    s.inode = st.st_ino;
    return s;
}

bool same(const Seen& a, const Seen& b) {
    return a.present == b.present && a.size == b.size && a.mtime == b.mtime && a.inode == b.inode;
}

// Only a plain file name is mirrored: the save lives in the game folder.
bool plainName(const std::string& name) {
    return !name.empty() && name.find('/') == std::string::npos && name != "." && name != "..";
}

// The game writes every replay to a temporary file renamed over the kept
// one, which stamps the folder's own time: the folder changed when its stat
// did.
Seen seenReplays;

}  // namespace

namespace tarn_web {

void restoreSave() {
    tarn_web_mount_persist(kPersistDir);
    // Whatever the folder holds is the save file and the replays of a past
    // visit, laid out as in the game folder.
    // clang-format off
    EM_ASM({
        (function copy(from, to) {
            FS.readdir(from).forEach(function(name) {
                if (name === '.' || name === '..') return;
                var mode = FS.stat(from + '/' + name).mode;
                if (FS.isFile(mode)) {
                    FS.writeFile(to + '/' + name, FS.readFile(from + '/' + name));
                } else if (FS.isDir(mode)) {
                    if (!FS.analyzePath(to + '/' + name).exists) FS.mkdir(to + '/' + name);
                    copy(from + '/' + name, to + '/' + name);
                }
            });
        })(UTF8ToString($0), UTF8ToString($1));
    }, kPersistDir, kGameDir);
    // clang-format on
}

void mirrorSave() {
    const std::string& name = GH::SAVE_DATA;
    if (!plainName(name)) return;
    static const std::string replaysCopy = std::string(kPersistDir) + "/" + kReplaysDir;
    bool changed = false;
    const Seen now = look(name.c_str());
    if (!same(now, seen)) {
        const std::string copy = std::string(kPersistDir) + "/" + name;
        if (now.present && !copyFile(name, copy)) return;
        if (!now.present) std::remove(copy.c_str());
        seen = look(name.c_str());
        changed = true;
    }
    const Seen replaysNow = look(kReplaysDir);
    if (!same(replaysNow, seenReplays)) {
        tarn_web_mirror_folder(kReplaysDir, replaysCopy.c_str());
        seenReplays = replaysNow;
        changed = true;
    }
    if (changed) tarn_web_sync_persist();
}

}  // namespace tarn_web
