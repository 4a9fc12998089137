// What the file dialogs list, worded in Japanese whatever the desktop's
// language: the toolkit words a folder's kind from a catalogue entry its
// Japanese catalogue lacks, and sizes and dates in the system's locale.
#pragma once

#include <QIdentityProxyModel>
#include <QLocale>

namespace sorivant {

inline const QString kFolderKind = QStringLiteral("フォルダー");

class JapaneseFileModel : public QIdentityProxyModel {
    Q_OBJECT

  public:
    explicit JapaneseFileModel(QObject* parent) : QIdentityProxyModel(parent) {}

    QVariant data(const QModelIndex& index, int role) const override;

  private:
    QLocale japanese_{QLocale::Japanese, QLocale::Japan};
};

}  // namespace sorivant
