// Scripted answers for the modal pieces; records every question asked.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include "document/Dialogs.h"

namespace sorivant::test {

struct AskedBox {
    QString prompt;
    MsgButtons buttons;
    MsgIcon icon;
    QString caption;
};

class FakeDialogs : public Dialogs {
  public:
    QList<MsgResult> answers;  // taken in order; a box with none left fails the test
    QStringList openPaths;     // likewise for ShowOpen ("" = cancel)
    QStringList savePaths;     // likewise for ShowSave
    QList<AskedBox> asked;
    QStringList openFilters, saveFilters;
    QStringList saveSuggestions;  // what each ShowSave proposed
    bool exhausted = false;       // set when a dialog came with no scripted answer

    MsgResult MsgBox(QWidget*, const QString& prompt, MsgButtons buttons, MsgIcon icon,
                     const QString& caption) override {
        asked.append({prompt, buttons, icon, caption});
        if (answers.isEmpty()) {
            exhausted = true;
            return buttons == MsgButtons::Ok ? MsgResult::Ok : MsgResult::Cancel;
        }
        return answers.takeFirst();
    }
    QString ShowOpen(QWidget*, const QString& filter) override {
        openFilters.append(filter);
        if (openPaths.isEmpty()) {
            exhausted = true;
            return {};
        }
        return openPaths.takeFirst();
    }
    QString ShowSave(QWidget*, const QString& filter, const QString& suggested) override {
        saveFilters.append(filter);
        saveSuggestions.append(suggested);
        if (savePaths.isEmpty()) {
            exhausted = true;
            return {};
        }
        return savePaths.takeFirst();
    }
};

}  // namespace sorivant::test
