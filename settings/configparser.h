// SPDX-License-Identifier: MIT
// The reader and writer of the game's flat "key = value" files: game.ini and
// the save file. Values are kept as text and parsed by strict typed getters.
#pragma once

#include <map>
#include <string>
#include <vector>

class ConfigParser {
public:
    virtual ~ConfigParser() = default;

    virtual void clear();
    // Reads the file as a checked data file (platform/tarn_file.h).
    virtual void load(const std::string& fileName);
    // Replaces the values by those of the text, as load does with a file's.
    void parse(const std::string& text);
    virtual std::string getString(const std::string& key);
    virtual int getInt(const std::string& key);
    virtual float getFloat(const std::string& key);
    virtual bool getBool(const std::string& key);
    virtual void set(const std::string& key, const std::string& value);
    virtual void setInt(const std::string& key, int value);
    virtual void setFloat(const std::string& key, float value);
    virtual void setBool(const std::string& key, bool value);
    // Rewrites the whole file (the loaded one for an empty name) through a
    // temporary file made exclusively beside it, which takes the old file's
    // mode and is renamed over it; a symbolic link is written where it
    // points and stays a link.
    virtual void save(const std::string& fileName);
    virtual void printJson();
    virtual void print();

    void checkKey(const std::string& key);
    // For optional keys: whether the file set it.
    bool hasKey(const std::string& key) const;
    // The file last loaded (or named to load).
    const std::string& getFileName() const { return fileName; }
    // Names the file a save with an empty name writes, as a load would,
    // keeping the values (records that could not be written yet).
    void setFileName(const std::string& name) { fileName = name; }

private:
    int keyCount = 0;
    std::vector<std::string> keyOrder;
    std::map<std::string, std::string> values;
    std::string fileName;
};
