// SPDX-License-Identifier: MIT
#include "script/resourcepath.h"

#include <sys/stat.h>

#include <cstdlib>
#include <vector>

#include "platform/tarn_error.h"

namespace {

// A tree links may lead into: its real path, and the name its root has in a
// resource tree ("" for a whole resource/ folder).
struct Tree {
    std::string real;
    std::string name;
};

std::vector<Tree>& trustedTrees() {
    static std::vector<Tree> trees;
    return trees;
}

// The real path of name, or "" when it cannot be resolved (missing, a loop).
std::string realPath(const std::string& name) {
    char* resolved = ::realpath(name.c_str(), nullptr);
    if (resolved == nullptr) return "";
    std::string path(resolved);
    std::free(resolved);
    return path;
}

bool isWithin(const std::string& path, const std::string& folder) {
    if (folder.empty() || path.compare(0, folder.size(), folder) != 0) return false;
    return path.size() == folder.size() || path[folder.size()] == '/' || folder == "/";
}

std::string parentOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    return slash == 0 || slash == std::string::npos ? "/" : path.substr(0, slash);
}

std::string joined(const std::string& folder, const std::string& name) {
    if (folder.empty()) return name;
    return name.empty() ? folder : folder + "/" + name;
}

// Where a walk stands: a real path inside `tree`, named rel in a resource
// tree.
struct Place {
    std::string real;
    Tree tree;
    std::string rel;
};

enum class Link { Refused, Followed, Dangling };

// Moves `at` to where the link `linkName` (named rel) lands, when it may.
Link followLink(Place& at, const std::string& linkName, const std::string& rel,
                const std::string& ownTree) {
    const std::string target = realPath(linkName);
    // A dangling link or a loop: opening it fails anyway, with its message.
    if (target.empty()) return Link::Dangling;
    std::vector<Tree> trees = trustedTrees();
    trees.insert(trees.begin(), {at.tree, Tree{ownTree, ""}});
    for (const Tree& tree : trees) {
        if (!isWithin(target, tree.real)) continue;
        const std::string below =
            target.size() == tree.real.size() ? "" : target.substr(tree.real.size() + 1);
        at = Place{target, tree, joined(tree.name, below)};
        return Link::Followed;
    }
    // The same name in another resource tree.
    const std::string suffix = "/resource/" + rel;
    if (target.size() > suffix.size() &&
        target.compare(target.size() - suffix.size(), suffix.size(), suffix) == 0) {
        at = Place{target, Tree{target.substr(0, target.size() - rel.size() - 1), ""}, rel};
        return Link::Followed;
    }
    return Link::Refused;
}

}  // namespace

bool isInsideResourceTree(std::string_view text) {
    // Read in place: the loaders call it from inside the interpreter, where
    // nothing may throw.
    if (text.empty() || text[0] == '/') return false;
    int depth = 0;
    bool inResource = false;
    std::size_t start = 0;
    while (start <= text.size()) {
        std::size_t end = text.find('/', start);
        if (end == std::string_view::npos) end = text.size();
        const std::string_view part = text.substr(start, end - start);
        start = end + 1;
        if (part.empty() || part == ".") continue;
        if (part == "..") {
            depth -= 1;
            // Back at the game folder or above it: outside the tree.
            if (depth <= 0) inResource = false;
            if (depth < 0) return false;
            continue;
        }
        if (depth == 0) inResource = part == "resource";
        depth += 1;
    }
    return inResource && depth >= 2;
}

bool staysInResourceTree(std::string_view path) {
    return isInsideResourceTree(path) && linksStayInResourceTree(path);
}

bool linksStayInResourceTree(std::string_view text) {
    const std::string gameFolder = realPath(".");
    const std::string ownTree = realPath("resource");
    if (gameFolder.empty() || ownTree.empty()) return true;  // nothing to open there
    bool inTree = false;
    Place at;
    std::size_t start = 0;
    while (start <= text.size()) {
        std::size_t end = text.find('/', start);
        if (end == std::string_view::npos) end = text.size();
        const std::string part(text.substr(start, end - start));
        start = end + 1;
        if (part.empty() || part == ".") continue;
        if (!inTree) {
            // A path that leaves resource/ by name is the name check's.
            if (part != "resource") return true;
            at = Place{ownTree, Tree{ownTree, ""}, ""};
            inTree = true;
            continue;
        }
        if (part == "..") {
            if (!at.rel.empty()) {
                // Never above a trusted folder's own root.
                if (!isWithin(parentOf(at.real), at.tree.real)) return false;
                at.real = parentOf(at.real);
                const std::size_t slash = at.rel.rfind('/');
                at.rel = slash == std::string::npos ? "" : at.rel.substr(0, slash);
                continue;
            }
            // Out of the tree's root: back in the game folder only when the
            // tree is the game folder's own resource/ folder, else outside.
            if (parentOf(at.real) != gameFolder) return false;
            inTree = false;
            continue;
        }
        const std::string name = at.real + "/" + part;
        const std::string rel = at.rel.empty() ? part : at.rel + "/" + part;
        struct stat info {};
        // Missing: opening it fails with the loader's message.
        if (lstat(name.c_str(), &info) != 0) return true;
        if (S_ISLNK(info.st_mode)) {
            const Link link = followLink(at, name, rel, ownTree);
            if (link != Link::Followed) return link == Link::Dangling;
            continue;
        }
        at.real = name;
        at.rel = rel;
    }
    return true;
}

void trustResourceTree(const std::string& realFolder, const std::string& name) {
    trustedTrees().push_back(Tree{realFolder, name});
}

void refusePath(const char* functionName, const std::string& path) {
    throw TarnError(std::string(functionName) + "(): refused a path outside resource/: " + path);
}
