/*
 * Keeps an INI file as its list of lines in memory: reads search those lines and writes edit them
 * in place, so comments, blank lines and duplicates survive. The constructor reads the file once
 * through ReadRegularFile, splits it with TStringList::SetText and records how the read ended in
 * read_. FindSection finds the first matching header, SectionEnd scans forward to the next header,
 * and FindKey searches between the two. Each change sets dirty_, and UpdateFile, which the
 * destructor also calls, saves the lines with CR LF ends through SaveToFile only when dirty_ is
 * set and the read ended Ok or Missing.
 */
#include "platform/core/IniFile.h"

#include "platform/core/FileUtils.h"
#include "platform/core/StringList.h"
#include "platform/core/SysUtils.h"

namespace {

// "[name]" (blanks allowed around) -> name; false for any other line.
bool SectionName(const std::string& line, std::string& name) {
    // Text after the first ']' is ignored, so "  [ Main ] ;note" gives "Main", and "[]" gives an
    // empty name; "[" alone or "[x" is no header.
    std::string t = Trim(line);
    if (t.size() < 2 || t.front() != '[') return false;
    size_t close = t.find(']');
    if (close == std::string::npos) return false;
    name = Trim(std::string_view(t).substr(1, close - 1));
    return true;
}

// "key=value" -> key (trimmed); false for lines without '=' or starting with ';'.
bool KeyName(const std::string& line, std::string& key) {
    // A line without '=' is never a key, even one that looks like a comment; one whose key starts
    // with ';' is skipped, and "=v" gives an empty key.
    size_t eq = line.find('=');
    if (eq == std::string::npos) return false;
    std::string t = Trim(std::string_view(line).substr(0, eq));
    if (!t.empty() && t[0] == ';') return false;
    key = t;
    return true;
}

}  // namespace

TIniFile::TIniFile(std::string fileName) : fileName_(std::move(fileName)) {
    std::string data;
    // On any result but Ok the data is empty, so lines_ stays empty; read_ later decides whether
    // UpdateFile may write.
    read_ = ReadRegularFile(fileName_, data);
    if (read_ != TFileRead::Ok) return;
    TStringList list;
    list.SetText(data);
    lines_ = std::move(list.Strings);
}

// The result is dropped and no kept path is asked for, so a failed save here goes unreported.
TIniFile::~TIniFile() { UpdateFile(); }

int TIniFile::FindSection(std::string_view section) const {
    std::string name;
    for (size_t i = 0; i < lines_.size(); ++i)
        if (SectionName(lines_[i], name) && SameText(name, section)) return static_cast<int>(i);
    return -1;
}

int TIniFile::SectionEnd(int sectionLine) const {
    std::string name;
    // Any line that parses as a header ends the section: for ["[a]","k=1","","[b]"], SectionEnd(0)
    // is 3.
    size_t i = static_cast<size_t>(sectionLine) + 1;
    while (i < lines_.size() && !SectionName(lines_[i], name)) ++i;
    return static_cast<int>(i);
}

int TIniFile::FindKey(int sectionLine, std::string_view key) const {
    std::string k;
    int end = SectionEnd(sectionLine);
    // Returns at the first match, so a later duplicate of the key is never read or changed.
    for (int i = sectionLine + 1; i < end; ++i)
        if (KeyName(lines_[static_cast<size_t>(i)], k) && SameText(k, key)) return i;
    return -1;
}

std::string TIniFile::ReadString(std::string_view section, std::string_view key, std::string_view def) const {
    int s = FindSection(section);
    if (s < 0) return std::string(def);
    int k = FindKey(s, key);
    if (k < 0) return std::string(def);
    const std::string& line = lines_[static_cast<size_t>(k)];
    // The line was accepted by KeyName, so it has an '=' and find never gives npos; `k = "a b" `
    // reads as a b, while a lone `"` is kept.
    std::string v = Trim(std::string_view(line).substr(line.find('=') + 1));
    if (v.size() >= 2 && v.front() == '"' && v.back() == '"') v = v.substr(1, v.size() - 2);
    return v;
}

int TIniFile::ReadInteger(std::string_view section, std::string_view key, int def) const {
    return StrToIntDef(ReadString(section, key, ""), def);
}

bool TIniFile::ReadBool(std::string_view section, std::string_view key, bool def) const {
    // The default is passed as 1 or 0, so a missing or non-numeric value returns def; any non-zero
    // number, "-1" included, is true.
    return ReadInteger(section, key, def ? 1 : 0) != 0;
}

bool TIniFile::SectionExists(std::string_view section) const { return FindSection(section) >= 0; }

bool TIniFile::ValueExists(std::string_view section, std::string_view key) const {
    int s = FindSection(section);
    return s >= 0 && FindKey(s, key) >= 0;
}

std::vector<std::string> TIniFile::ReadSection(std::string_view section) const {
    std::vector<std::string> keys;
    int s = FindSection(section);
    if (s < 0) return keys;
    int end = SectionEnd(s);
    std::string k;
    for (int i = s + 1; i < end; ++i) {
        if (!KeyName(lines_[static_cast<size_t>(i)], k)) continue;
        bool seen = false;
        // Duplicates are matched ignoring case, and the spelling of the first occurrence is the
        // one returned.
        for (const auto& e : keys) seen = seen || SameText(e, k);
        if (!seen) keys.push_back(k);
    }
    return keys;
}

void TIniFile::WriteString(std::string_view section, std::string_view key, std::string_view value) {
    std::string line = std::string(key) + "=" + std::string(value);
    // A line break in the value would end the line early and let the rest read as keys or a
    // section of their own; it is written as a blank.
    for (size_t i = key.size() + 1; i < line.size(); ++i)
        if (line[i] == '\r' || line[i] == '\n') line[i] = ' ';
    int s = FindSection(section);
    if (s < 0) {
        // A new section goes at the end of the file with no blank line before it.
        lines_.push_back("[" + std::string(section) + "]");
        lines_.push_back(line);
    } else {
        int k = FindKey(s, key);
        if (k >= 0) {
            // An identical line leaves dirty_ unset, so writing the stored value again causes no
            // save; "K=1" and "k=1" differ, so the new key spelling is written.
            if (lines_[static_cast<size_t>(k)] == line) return;
            lines_[static_cast<size_t>(k)] = line;
        } else {
            // After the section's last non-blank line, so blank separators stay between sections.
            int end = SectionEnd(s);
            while (end > s + 1 && Trim(lines_[static_cast<size_t>(end - 1)]).empty()) --end;
            lines_.insert(lines_.begin() + end, line);
        }
    }
    dirty_ = true;
}

void TIniFile::WriteInteger(std::string_view section, std::string_view key, int value) {
    WriteString(section, key, IntToStr(value));
}

void TIniFile::WriteBool(std::string_view section, std::string_view key, bool value) {
    WriteString(section, key, value ? "1" : "0");
}

void TIniFile::DeleteKey(std::string_view section, std::string_view key) {
    int s = FindSection(section);
    if (s < 0) return;
    int k = FindKey(s, key);
    if (k < 0) return;
    // Only the first occurrence goes; a later duplicate of the key then becomes the one that is
    // read.
    lines_.erase(lines_.begin() + k);
    dirty_ = true;
}

void TIniFile::EraseSection(std::string_view section) {
    int s = FindSection(section);
    if (s < 0) return;
    // Removes the header and every line up to the next header, comments included; a later section
    // of the same name then becomes the one found.
    lines_.erase(lines_.begin() + s, lines_.begin() + SectionEnd(s));
    dirty_ = true;
}

bool TIniFile::UpdateFile(std::string* kept) {
    // Cleared first, so an early return never leaves a path from an earlier call.
    if (kept) kept->clear();
    if (!dirty_) return true;
    // dirty_ stays set, so the destructor tries again and is refused again.
    if (read_ != TFileRead::Ok && read_ != TFileRead::Missing) return false;
    TStringList list;
    list.Strings = lines_;
    if (!list.SaveToFile(fileName_, kept)) return false;
    // Cleared only after a successful save, so a failed save is retried by the next call or by the
    // destructor.
    dirty_ = false;
    return true;
}
