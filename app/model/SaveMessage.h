#pragma once
// What a failed save tells the user beyond "... 파일을 저장할 수 없습니다.": where a file was being
// written in place (its owner or group could not be kept by another user's save) and that write
// failed, the file may be cut or part written, and the whole new text stands in the file beside it
// that the save kept (WriteFileAtomic's `kept`). Messages are code page 949 text.

#include <string>

// Empty when `kept` is empty; otherwise two lines, each after a line feed, that name the file
// `path` (native path) and the kept file beside it by their names.
std::string KeptFileNote(const std::string& path, const std::string& kept);
