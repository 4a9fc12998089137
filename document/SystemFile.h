// File names as the system spells them for QString names, and the system's
// reasons in the window's words.
#pragma once

#include <QString>
#include <filesystem>

namespace sorivant {

// A name as the file dialogs give it, in the system's own encoding of names.
std::filesystem::path ToFileSystemPath(const QString& path);
QString FromFileSystemPath(const std::filesystem::path& path);

// The reason for errno in the window's words, then what it stopped:
// "ディスクがいっぱいじゃけぇ、保存できんかったで。".
QString SystemReason(int error, const QString& whatFailed);

}  // namespace sorivant
