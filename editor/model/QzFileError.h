#pragma once
// The file errors that the editor's file operations raise to their callers, with the class
// library's message texts.

#include <stdexcept>
#include <string>

// A file could not be created or written: "Cannot create file "<name>". <reason>". Where the file
// was being written in place and that write failed, `kept` names the file beside it that holds the
// whole new text (WriteFileAtomic), and the message says so.
class EFCreateError : public std::runtime_error {
public:
    EFCreateError(const std::string& fileName, const std::string& reason, const std::string& kept = std::string())
        : std::runtime_error("Cannot create file \"" + fileName + "\". " + reason +
                             (kept.empty() ? std::string()
                                           : " The file was being written in place and may be damaged; the whole "
                                             "new text is kept in \"" + kept + "\".")) {}
};

// A file could not be opened or read: "Cannot open file "<name>". <reason>".
class EFOpenError : public std::runtime_error {
public:
    EFOpenError(const std::string& fileName, const std::string& reason)
        : std::runtime_error("Cannot open file \"" + fileName + "\". " + reason) {}
};
