// The About dialog, which is also where another dictionary is chosen.
#pragma once

#include <QDialog>
#include <QString>

#include "ui/AboutLayout.h"

class QCheckBox;
class QEvent;
class QLabel;
class QListWidget;
class QPaintEvent;
class QPushButton;
class QShowEvent;

namespace sorivant {

struct Module1;
class Dialogs;

class frmAbout : public QDialog {
    Q_OBJECT

  public:
    frmAbout(Module1& state, Dialogs& dialogs, QWidget* parent = nullptr);

    // File1.Path: lists the "*.dic" files of folder.
    void SetListFolder(const QString& folder);
    // Reads the list again, keeping the selected file when it is still there.
    void RefreshList();

    QLabel* lblTitle = nullptr;
    QLabel* lblVersion = nullptr;
    QCheckBox* Check1 = nullptr;
    QListWidget* File1 = nullptr;
    // The specified scan alone, without reading words; kept between runs.
    QCheckBox* chkExact = nullptr;
    QLabel* Image1 = nullptr;
    QPushButton* cmdOK = nullptr;

  public slots:
    void File1_Click();
    void Check1_Click();
    void cmdOK_Click();

  protected:
    void closeEvent(QCloseEvent* event) override;  // Form_Unload
    void reject() override;                        // Escape: hides, applying nothing
    void changeEvent(QEvent* event) override;      // a new font, style or palette
    void paintEvent(QPaintEvent* event) override;  // the etched rule
    void showEvent(QShowEvent* event) override;    // fresh list, placed over the main window

  private:
    void CreateControls();
    // Places the controls as drawn, fitted to the font and the names listed.
    void LayOut();
    void ApplyColours();
    void Form_Unload();
    // Loads what the dialog's state asks for; throws like LoadDictionary.
    void ApplyChoice();
    // The box and the name as the dictionary in force has them.
    void ShowDictionaryInForce();
    void SelectListed(const QString& name);
    void PlaceOverParent();

    Module1& state_;
    Dialogs& dialogs_;
    QString listFolder_;
    AboutFit fit_;
};

}  // namespace sorivant
