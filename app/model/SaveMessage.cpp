/*
 * Builds the extra note for a failed save by joining fixed text with both file names, converted
 * from UTF-8.
 */
#include "app/model/SaveMessage.h"

#include "platform/core/Cp949.h"
#include "platform/core/FileUtils.h"

std::string KeptFileNote(const std::string& path, const std::string& kept) {
    // An empty `kept` adds nothing, so callers can append the result unconditionally.
    if (kept.empty()) return std::string();
    return Cp949("\n파일에 직접 덮어쓰다가 실패하여 ") + Cp949FromUtf8(ExtractFileName(path)) +
           Cp949(" 파일의 내용이 손상되었을 수 있습니다.\n저장하려던 내용 전체는 같은 폴더의 ") +
           Cp949FromUtf8(ExtractFileName(kept)) + Cp949(" 파일에 남아 있습니다.");
}
