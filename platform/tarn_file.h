// SPDX-License-Identifier: MIT
// Reading the game's data files without trusting what lies at their names.
// A FIFO would block the open or the read for good, a device such as
// /dev/zero never ends, and a huge file takes seconds and all memory before
// any loader can say a word. So every data file is opened without blocking,
// must be a regular file and must stay within a size limit of its kind; the
// loader then words the refusal in its own message, naming the file.
#pragma once

#include <cstddef>
#include <string>

namespace tarn {

enum class DataKind {
    Settings,  // game.ini and the save file: 1 MiB
    Script,    // stage scripts: 4 MiB
    Map,       // FMF maps: 16 MiB
    Image,     // BMP images: 64 MiB (the largest shipped one is 1.5 MiB)
    Sound,     // WAV sounds and music: 64 MiB (the largest shipped one is
               // well under 2 MiB)
    Replay,    // replays: 1 MiB (twenty minutes of the busiest input)
};

std::size_t dataFileLimit(DataKind kind);

// What a file of that st_mode is, for messages: "a FIFO", "a character
// device", "a folder", "a regular file" and so on.
const char* fileKind(unsigned mode);

struct DataFile {
    bool ok = false;
    // No file of that name (or a link to nothing): the one failure that
    // callers may treat as "not there yet".
    bool missing = false;
    // Why the file was refused, for the loader to append to its message:
    // "not a regular file (a FIFO)", "too large (1073741824 bytes, at most
    // 1 MiB)", or the system's words for an open or read error. Empty when
    // the file is missing or a folder: the loaders keep their old messages
    // for those.
    std::string why;
    std::string bytes;
};

// Checks the file and reads it whole, or only its first `readAtMost` bytes
// (the headless backend wants no more than a header).
DataFile readDataFile(const std::string& fileName, DataKind kind,
                      std::size_t readAtMost = static_cast<std::size_t>(-1));

// The loader's message for a failed read: the old message alone when `why`
// is empty, else the old message and ": " and `why`.
std::string withReason(const std::string& message, const DataFile& file);

// Opens a file the game writes into its working folder (run.log,
// tarnshot.bmp) for writing, never through a link planted under that name:
// a symbolic link there is removed and a new file made in its place
// (O_EXCL, O_NOFOLLOW), and anything else that is not a regular file (a
// FIFO, a folder) is left alone and the file is not written. `append` keeps
// what the file holds, else it is emptied. Returns the descriptor or -1.
int openOwnFile(const char* fileName, bool append);

// Replaces the file's content all at once, for the records, which must
// survive a crash or a full disk mid-write: the bytes go to a temporary file
// created exclusively (mkstemp) in the file's folder, take the mode of the
// file they replace, reach the disk, and the temporary is renamed over the
// file. A file that is a symbolic link is written where the link points; the
// link stays. Raises `who` + ": can't create a temporary file in 'folder'"
// or `who` + ": can't write file 'name'", with the system's reason.
void replaceFile(const std::string& fileName, const std::string& content, const std::string& who);

// Replaces a file the game owns all at once, like replaceFile, but by the
// rules of openOwnFile: a symbolic link planted under the name is replaced
// by the new file, never followed, and anything else there that is not a
// regular file (a FIFO, a folder) is left alone, with an error
// `who` + ": can't write file 'name': not a regular file (...)".
void replaceOwnFile(const std::string& fileName, const std::string& content,
                    const std::string& who);

// Makes a folder of the game's own (its parent must exist) or checks the one
// there: a real folder, not a symbolic link, belonging to this user. Raises
// `who` + ": can't use folder 'path': " and why.
void makeOwnFolder(const std::string& path, const std::string& who);

// The file a name stands for: the name itself, or where its chain of
// symbolic links ends (which need not exist yet).
std::string resolveLinks(const std::string& fileName);

}  // namespace tarn
