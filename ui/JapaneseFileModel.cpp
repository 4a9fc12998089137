/*
 * Rewrites the display text of a QFileSystemModel's size and date columns, and the kind of
 * folders, for Japanese readers; names, other roles and other source models pass through.
 */
#include "ui/JapaneseFileModel.h"

#include <QFileInfo>
#include <QFileSystemModel>

namespace sorivant {
namespace {
// The file system model's columns.
enum Column { kName, kSize, kKind, kModified };
}  // namespace

QVariant JapaneseFileModel::data(const QModelIndex& index, int role) const {
    const auto* files = qobject_cast<const QFileSystemModel*>(sourceModel());
    if (!files || role != Qt::DisplayRole || index.column() == kName)
        return QIdentityProxyModel::data(index, role);
    // The index belongs to this proxy and must be mapped before the source can use it.
    const QFileInfo info = files->fileInfo(mapToSource(index));
    switch (index.column()) {
        case kSize:
            // The traditional format divides by 1024, so 1536 bytes show as 1.5.
            return info.isDir() ? QString()
                                : japanese_.formattedDataSize(info.size(), 1,
                                                              QLocale::DataSizeTraditionalFormat);
        case kKind:
            if (info.isDir()) return kFolderKind;
            break;
        case kModified:
            return japanese_.toString(info.lastModified(), QLocale::ShortFormat);
        default:
            break;
    }
    return QIdentityProxyModel::data(index, role);
}

}  // namespace sorivant
