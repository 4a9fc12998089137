// Whole-file reads and replacing writes straight over the system calls, so
// that a failure keeps the system's own error number for the user.
#pragma once

#include <QString>
#include <string>
#include <string_view>

namespace sorivant {

// 0 on success, else the errno of the step that failed.
int ReadWholeFile(const QString& path, std::string& bytes);

// Writes a temporary file beside the target (a symbolic link's target), with
// the target's permissions, flushes it to disk and renames it over the
// target; on failure the temporary file is removed and the target is left as
// it was. 0 on success, else the errno of the step that failed.
int ReplaceFile(const QString& path, std::string_view bytes);

// The reason for errno in plain Japanese, what it stopped, and the system's
// own text: "ディスクがいっぱいじゃけぇ、保存できんかったで。（No space left on device）".
QString SystemReason(int error, const QString& whatFailed);

}  // namespace sorivant
