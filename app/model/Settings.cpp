/*
 * Maps the window bounds and user fields to keys in the Window, User and Preview sections through
 * TIniFile. Loading and saving use the same keys, and the notice is flattened to one line on the
 * way out and restored on the way in.
 */
#include "app/model/Settings.h"

#include "platform/core/IniFile.h"

namespace {
// Values below lo give lo and values above hi give hi; lo must not exceed hi.
int Clamp(int v, int lo, int hi) { return v < lo ? lo : (v > hi ? hi : v); }
}  // namespace

std::string NoticeToIni(const std::string& notice) {
    std::string r;
    r.reserve(notice.size());
    for (char c : notice) {
        // Dropping CR first turns CR LF into one TAB, so "a\r\nb" gives "a\tb".
        if (c == '\r') continue;
        r.push_back(c == '\n' ? '\t' : c);
    }
    return r;
}

std::string NoticeFromIni(const std::string& value) {
    std::string r;
    r.reserve(value.size() + 8);
    for (char c : value) {
        if (c == '\r') continue;
        // "a\tb" reads back as "a\r\nb"; a TAB typed in the notice itself also comes back as a
        // line break.
        if (c == '\t') r += "\r\n";
        else r.push_back(c);
    }
    return r;
}

void LoadSettings(const std::string& iniFile, TWindowSettings& window, TCaptionInfo& user) {
    TIniFile ini(iniFile);
    window.Left = ini.ReadInteger("Window", "Left", 100);
    window.Top = ini.ReadInteger("Window", "Top", 50);
    window.Width = ini.ReadInteger("Window", "Width", window.Width);
    window.Height = ini.ReadInteger("Window", "Height", window.Height);
    window.CaptionEditorHeight = ini.ReadInteger("Window", "CaptionEditor.Height", window.CaptionEditorHeight);
    user.MakerName = ini.ReadString("User", "Name", user.MakerName);
    user.MakerMail = ini.ReadString("User", "Mail", user.MakerMail);
    user.MakerHome = ini.ReadString("User", "Home", user.MakerHome);
    // The default goes through NoticeToIni, so a missing key gives back the current notice, with
    // its line breaks as CR LF.
    user.Notice = NoticeFromIni(ini.ReadString("User", "Notice", NoticeToIni(user.Notice)));
    user.PreviewPosition = Clamp(ini.ReadInteger("Preview", "Position", user.PreviewPosition), 0, 8);
    user.TopWindow = Clamp(ini.ReadInteger("Preview", "TopWindow", user.TopWindow), 0, 2);
    user.DisplaySize = Clamp(ini.ReadInteger("Preview", "DisplaySize", user.DisplaySize), 0, 4);
    // A stored 3 is read as 4, so DisplaySize ends as 0, 1, 2 or 4.
    if (user.DisplaySize == 3) user.DisplaySize = 4;
}

bool SaveSettings(const std::string& iniFile, const TWindowSettings& window, const TCaptionInfo& user,
                  std::string* kept) {
    TIniFile ini(iniFile);
    ini.WriteInteger("Window", "Left", window.Left);
    ini.WriteInteger("Window", "Top", window.Top);
    ini.WriteInteger("Window", "Width", window.Width);
    ini.WriteInteger("Window", "Height", window.Height);
    ini.WriteInteger("Window", "CaptionEditor.Height", window.CaptionEditorHeight);
    ini.WriteString("User", "Name", user.MakerName);
    ini.WriteString("User", "Mail", user.MakerMail);
    ini.WriteString("User", "Home", user.MakerHome);
    ini.WriteString("User", "Notice", NoticeToIni(user.Notice));
    ini.WriteInteger("Preview", "Position", user.PreviewPosition);
    ini.WriteInteger("Preview", "TopWindow", user.TopWindow);
    ini.WriteInteger("Preview", "DisplaySize", user.DisplaySize);
    // Nothing reaches the file before UpdateFile, whose result is returned.
    return ini.UpdateFile(kept);
}
