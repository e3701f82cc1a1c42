/*
 * Holds lines in the public Strings vector: Text joins each line with CR LF, and SetText splits on
 * CR LF, LF or a lone CR. Loading and saving go through ReadFileBytes and WriteFileAtomic, so a
 * file with LF or CR ends that is loaded and saved comes back with CR LF ends. The name and value
 * lookups take the part before a line's first '=' as its name and compare it with SameText.
 */
#include "platform/core/StringList.h"

#include <cstring>

#include "platform/core/FileUtils.h"
#include "platform/core/SysUtils.h"

int TStringList::Add(std::string s) {
    Strings.push_back(std::move(s));
    return Count() - 1;
}

void TStringList::Insert(int index, std::string s) {
    // Out-of-range indices are clamped, so -3 inserts at the front and Count()+5 appends; Delete
    // instead ignores an index out of range.
    if (index < 0) index = 0;
    if (index > Count()) index = Count();
    Strings.insert(Strings.begin() + index, std::move(s));
}

void TStringList::Delete(int index) {
    if (index >= 0 && index < Count()) Strings.erase(Strings.begin() + index);
}

std::string TStringList::Text() const {
    size_t total = 0;
    // Two bytes for each CR LF, so the string is built without growing.
    for (const auto& s : Strings) total += s.size() + 2;
    std::string r;
    r.reserve(total);
    for (const auto& s : Strings) {
        r += s;
        r += "\r\n";
    }
    return r;
}

void TStringList::SetText(std::string_view text) {
    Strings.clear();
    size_t nul = text.find('\0');
    if (nul != std::string_view::npos) text = text.substr(0, nul);
    size_t i = 0, n = text.size();
    while (i < n) {
        size_t start = i;
        while (i < n && text[i] != '\r' && text[i] != '\n') ++i;
        Strings.emplace_back(text.substr(start, i - start));
        // CR is consumed before LF: "a\r\n\r\nb" gives ["a","","b"], while "a\n\rb" gives the
        // same, because LF CR counts as two breaks; "a\n" gives only ["a"], since the loop ends at
        // the last byte.
        if (i < n && text[i] == '\r') ++i;
        if (i < n && text[i] == '\n') ++i;
    }
}

bool TStringList::LoadFromFile(const std::string& path) {
    std::string data;
    if (!ReadFileBytes(path, data)) {
        Strings.clear();
        return false;
    }
    SetText(data);
    return true;
}

bool TStringList::SaveToFile(const std::string& path, std::string* kept) const {
    return WriteFileAtomic(path, Text(), kept);
}

int TStringList::IndexOf(std::string_view s) const {
    for (int i = 0; i < Count(); ++i)
        if (SameText(Strings[static_cast<size_t>(i)], s)) return i;
    return -1;
}

int TStringList::IndexOfName(std::string_view name) const {
    for (int i = 0; i < Count(); ++i) {
        const std::string& line = Strings[static_cast<size_t>(i)];
        size_t eq = line.find('=');
        // A line without '=' never matches here, although Names returns such a line whole.
        if (eq != std::string::npos && SameText(std::string_view(line).substr(0, eq), name)) return i;
    }
    return -1;
}

std::string TStringList::Names(int i) const {
    if (i < 0 || i >= Count()) return std::string();
    const std::string& line = Strings[static_cast<size_t>(i)];
    size_t eq = line.find('=');
    return eq == std::string::npos ? line : line.substr(0, eq);
}

std::string TStringList::Values(std::string_view name) const {
    int i = IndexOfName(name);
    if (i < 0) return std::string();
    const std::string& line = Strings[static_cast<size_t>(i)];
    // The rest of the line is returned untrimmed; "name=" and a missing name both give an empty
    // string.
    return line.substr(line.find('=') + 1);
}
