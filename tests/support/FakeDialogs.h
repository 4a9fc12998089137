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
    QStringList answers;     // of a question asked with answers of its own
    int defaultAnswer = -1;  // its Enter
};

class FakeDialogs : public Dialogs {
  public:
    QList<MsgResult> answers;  // taken in order; a box with none left fails the test
    QStringList chosen;        // likewise for Ask, by the answer's words
    QStringList openPaths;     // likewise for ShowOpen ("" = cancel)
    QStringList savePaths;     // likewise for ShowSave
    QList<AskedBox> asked;
    QStringList openFilters, saveFilters;
    QStringList saveSuggestions;  // what each ShowSave proposed
    bool exhausted = false;       // set when a dialog came with no scripted answer

    MsgResult MsgBox(QWidget*, const QString& prompt, MsgButtons buttons, MsgIcon icon,
                     const QString& caption) override {
        asked.append({prompt, buttons, icon, caption, {}, -1});
        if (answers.isEmpty()) {
            exhausted = true;
            return buttons == MsgButtons::Ok ? MsgResult::Ok : MsgResult::Cancel;
        }
        return answers.takeFirst();
    }
    int Ask(QWidget*, const QString& prompt, const QStringList& offered, int defaultAnswer,
            MsgIcon icon, const QString& caption) override {
        asked.append({prompt, MsgButtons::Ok, icon, caption, offered, defaultAnswer});
        const qsizetype index = chosen.isEmpty() ? -1 : offered.indexOf(chosen.takeFirst());
        if (index < 0) {
            exhausted = true;  // no answer scripted, or not one offered
            return static_cast<int>(offered.size()) - 1;
        }
        return static_cast<int>(index);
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
