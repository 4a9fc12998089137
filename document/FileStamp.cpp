/*
 * Takes a file's size, modification time and, outside Windows, device and inode, so that two
 * stamps can be compared for a change.
 */
#include "document/FileStamp.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>

#ifndef _WIN32
#include <sys/stat.h>

#include <cerrno>
#endif

namespace sorivant {

std::optional<FileStamp> StampOf(const QString& path) {
    FileStamp stamp;
#ifdef _WIN32
    const QFileInfo info(path);
    if (!info.exists()) return stamp;
    stamp.exists = true;
    stamp.size = info.size();
    stamp.modifiedNs = info.lastModified().toMSecsSinceEpoch() * 1000000;
#else
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0) {
        // An absent file is an answer, with exists false; any other failure means not knowing,
        // hence nullopt.
        if (errno == ENOENT || errno == ENOTDIR) return stamp;
        return std::nullopt;
    }
    stamp.exists = true;
    stamp.size = static_cast<std::int64_t>(st.st_size);
    // Seconds and the rest join into nanoseconds: 2 s and 5 ns give 2000000005.
    stamp.modifiedNs =
        static_cast<std::int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
    stamp.device = static_cast<std::uint64_t>(st.st_dev);
    stamp.inode = static_cast<std::uint64_t>(st.st_ino);
#endif
    return stamp;
}

}  // namespace sorivant
