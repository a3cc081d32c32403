// SPDX-License-Identifier: MIT
// IndexedDB mirror of the save file.
#include "platform/web/web_save.h"

#include <emscripten.h>
#include <sys/stat.h>

#include <cstdio>
#include <string>

#include "settings/sysinfo.h"

namespace {

constexpr const char* kPersistDir = "/persist";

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

Seen look(const std::string& path) {
    struct stat st {};
    Seen s;
    if (stat(path.c_str(), &st) != 0) return s;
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

}  // namespace

namespace tarn_web {

void restoreSave() {
    tarn_web_mount_persist(kPersistDir);
    // Whatever the folder holds is the save file of a past visit.
    // clang-format off
    EM_ASM({
        var from = UTF8ToString($0);
        var to = UTF8ToString($1);
        FS.readdir(from).forEach(function(name) {
            if (name === '.' || name === '..') return;
            var stat = FS.stat(from + '/' + name);
            if (FS.isFile(stat.mode)) FS.writeFile(to + '/' + name, FS.readFile(from + '/' + name));
        });
    }, kPersistDir, kGameDir);
    // clang-format on
}

void mirrorSave() {
    const std::string& name = GH::SAVE_DATA;
    if (!plainName(name)) return;
    const Seen now = look(name);
    if (same(now, seen)) return;
    const std::string copy = std::string(kPersistDir) + "/" + name;
    if (now.present && !copyFile(name, copy)) return;
    if (!now.present) std::remove(copy.c_str());
    seen = look(name);
    tarn_web_sync_persist();
}

}  // namespace tarn_web
