// The modal pieces behind one interface, so that tests can answer them.
#pragma once

#include <QString>
#include <QStringList>

class QWidget;

namespace sorivant {

enum class MsgButtons { Ok, YesNoCancel, YesNo };
enum class MsgIcon { Critical, Exclamation, Information, Question };
// Values as the classic message box returns them.
enum class MsgResult { Ok = 1, Cancel = 2, Yes = 6, No = 7 };

inline const QString kAppTitle = QStringLiteral("Sorivant");

class Dialogs {
  public:
    virtual ~Dialogs() = default;

    // caption defaults to the application title.
    virtual MsgResult MsgBox(QWidget* parent, const QString& prompt, MsgButtons buttons,
                             MsgIcon icon, const QString& caption = kAppTitle) = 0;

    // A question whose answers say what they do, in the order given; returns
    // the index of the one chosen. Enter gives defaultAnswer; Escape and the
    // close control give the last, which must leave everything as it was.
    virtual int Ask(QWidget* parent, const QString& prompt, const QStringList& answers,
                    int defaultAnswer, MsgIcon icon, const QString& caption = kAppTitle) = 0;

    // Full path chosen, or empty when cancelled. filter is in the classic
    // "Text|*.txt|すべてのファイル|*.*|" form.
    virtual QString ShowOpen(QWidget* parent, const QString& filter) = 0;
    // Asks before replacing an existing file. suggested is a file to propose,
    // or a folder to start in, or empty.
    virtual QString ShowSave(QWidget* parent, const QString& filter, const QString& suggested) = 0;
};

}  // namespace sorivant
