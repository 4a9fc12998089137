#include "ui/frmAbout.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QColor>
#include <QDir>
#include <QFile>
#include <QFont>
#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetrics>
#include <QIcon>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QPalette>
#include <QPixmap>
#include <QPushButton>
#include <QRect>
#include <QScreen>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QStringList>
#include <QSvgRenderer>
#include <algorithm>
#include <exception>
#include <filesystem>
#include <vector>

#include "document/ConversionSetting.h"
#include "document/Dialogs.h"
#include "document/DictionaryMessages.h"
#include "document/Module1.h"
#include "document/TextConvert.h"
#include "lib/Conversion.h"
#include "lib/DictionaryFolders.h"
#include "ui/AboutLayout.h"
#include "ui/Twips.h"

namespace sorivant {
namespace {

// The etched rule across the dialog, in twips as laid out.
constexpr int kRuleY = 2520;
constexpr int kWhiteRuleLeft = 105;

QString FirstInstalled(const QStringList& wanted) {
    const QStringList installed = QFontDatabase::families();
    for (const QString& family : wanted) {
        if (installed.contains(family, Qt::CaseInsensitive)) return family;
    }
    return {};
}

QFont GothicFont(qreal pointSize) {
    QString family =
        FirstInstalled({QStringLiteral("ＭＳ Ｐゴシック"), QStringLiteral("MS PGothic"),
                        QStringLiteral("VL PGothic"), QStringLiteral("VL Gothic"),
                        QStringLiteral("Noto Sans CJK JP"), QStringLiteral("IPAPGothic")});
    if (family.isEmpty()) {
        const QStringList japanese = QFontDatabase::families(QFontDatabase::Japanese);
        if (!japanese.isEmpty()) family = japanese.first();
    }
    QFont font;
    if (!family.isEmpty()) font.setFamily(family);
    font.setStyleHint(QFont::SansSerif);
    font.setPointSizeF(pointSize);
    return font;
}

QFont SerifFont(qreal pointSize) {
    const QString family =
        FirstInstalled({QStringLiteral("Times New Roman"), QStringLiteral("Liberation Serif"),
                        QStringLiteral("Nimbus Roman"), QStringLiteral("DejaVu Serif")});
    QFont font;
    if (!family.isEmpty()) font.setFamily(family);
    font.setStyleHint(QFont::Serif);
    font.setPointSizeF(pointSize);
    return font;
}

// The specified colours of the title and the version.
const QColor kTitleBlue(0, 0, 255);
const QColor kVersionRed(255, 0, 0);

QLabel* PlainLabel(QWidget* parent, const QString& text) {
    auto* label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    return label;
}

void Colour(QLabel* label, const QColor& specified, const QPalette& window) {
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, ReadableOn(specified, window.color(QPalette::Window),
                                                      window.color(QPalette::WindowText)));
    label->setPalette(palette);
}

// What a label needs to show its text whole: the descent of its own glyphs
// counts, not the font's, since it shows from its top.
QSize LabelNeeds(const QLabel* label) {
    const QFontMetrics metrics(label->font());
    const QRect ink = metrics.tightBoundingRect(label->text());
    return {metrics.horizontalAdvance(label->text()) + 1,
            metrics.ascent() + std::max(0, ink.bottom()) + 1};
}

// The picture is drawn at its own size and the label stretches it to its
// frame; a missing resource leaves the frame empty.
QPixmap AboutPicture() {
    const QString path = QStringLiteral(":/images/about.svg");
    if (!QFile::exists(path)) return {};
    QSvgRenderer renderer(path);
    if (!renderer.isValid()) return {};
    QPixmap picture(358, 111);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    renderer.render(&painter);
    return picture;
}

}  // namespace

frmAbout::frmAbout(Module1& state, Dialogs& dialogs, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint |
                          Qt::MSWindowsFixedSizeDialogHint),
      state_(state),
      dialogs_(dialogs) {
    setWindowTitle(QStringLiteral("ﾊﾞｰｼﾞｮﾝ情報"));
    const QString icon = QStringLiteral(":/icons/about.svg");
    if (QFile::exists(icon)) setWindowIcon(QIcon(icon));
    move(TwipsToPixels(1650), TwipsToPixels(2070));  // also stops QDialog from centring it on show
    CreateControls();
    ApplyColours();
    LayOut();
    ShowDictionaryInForce();
}

void frmAbout::ShowDictionaryInForce() {
    const std::u16string& inForce =
        state_.LoadedDicName.empty() ? std::u16string(DefaultDicName) : state_.LoadedDicName;
    // A choice made in an earlier dialog but never confirmed is not the one in force.
    state_.DicFileName = inForce;
    const bool other = inForce != DefaultDicName;
    Check1->setChecked(other);
    File1->setEnabled(other);
    chkExact->setChecked(state_.Exact || !lib::CanReadWords());
}

void frmAbout::SelectListed(const QString& name) {
    const QSignalBlocker blocker(File1);
    File1->clearSelection();
    const QList<QListWidgetItem*> found = File1->findItems(name, Qt::MatchExactly);
    if (found.isEmpty()) return;
    File1->setCurrentItem(found.first());
    found.first()->setSelected(true);
}

void frmAbout::RefreshList() {
    const QList<QListWidgetItem*> selected = File1->selectedItems();
    QString keep = selected.isEmpty() ? QString() : selected.first()->text();
    if (keep.isEmpty() && Check1->isChecked()) keep = ToQString(state_.DicFileName);
    if (!listFolder_.isEmpty()) SetListFolder(listFolder_);
    SelectListed(keep);
}

void frmAbout::PlaceOverParent() {
    const QWidget* main = parentWidget() ? parentWidget()->window() : nullptr;
    if (!main || !main->isVisible()) return;
    const QRect over = main->frameGeometry();
    QRect placed = frameGeometry();
    placed.moveCenter(over.center());
    move(pos() + (placed.topLeft() - frameGeometry().topLeft()));
}

void frmAbout::showEvent(QShowEvent* event) {
    RefreshList();
    PlaceOverParent();
    QDialog::showEvent(event);
}

void frmAbout::CreateControls() {
    // Created in tab order: cmdOK, lblTitle, lblVersion, Check1, File1.
    cmdOK = new QPushButton(QStringLiteral("OK"), this);
    cmdOK->setDefault(true);

    lblTitle = PlainLabel(this, QStringLiteral("ソリバント  Sorivant"));
    QFont titleFont = GothicFont(14.25);
    titleFont.setBold(true);
    lblTitle->setFont(titleFont);
    lblTitle->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    lblVersion = PlainLabel(this, QStringLiteral("Ver. 1.00 Beta 0915"));
    lblVersion->setFont(SerifFont(11.25));
    lblVersion->setAlignment(Qt::AlignRight | Qt::AlignTop);

    Check1 = new QCheckBox(QStringLiteral("他言語辞書使用"), this);

    File1 = new QListWidget(this);
    File1->setSelectionMode(QAbstractItemView::SingleSelection);
    File1->setEnabled(false);

    chkExact = new QCheckBox(QStringLiteral("文字どおり変換"), this);
    if (lib::CanReadWords()) {
        chkExact->setToolTip(
            QStringLiteral("語を読まんで、辞書の行を上から文字どおりに当てるんよ"));
    } else {
        chkExact->setEnabled(false);
        chkExact->setToolTip(QStringLiteral("この版は語を読まんけぇ、いつも文字どおり変換するで"));
    }

    Image1 = new QLabel(this);
    Image1->setScaledContents(true);
    Image1->setPixmap(AboutPicture());

    setTabOrder(cmdOK, lblTitle);
    setTabOrder(lblTitle, lblVersion);
    setTabOrder(lblVersion, Check1);
    setTabOrder(Check1, File1);
    setTabOrder(File1, chkExact);

    connect(cmdOK, &QPushButton::clicked, this, &frmAbout::cmdOK_Click);
    // clicked, not toggled: only the user's changes run Check1_Click.
    connect(Check1, &QCheckBox::clicked, this, &frmAbout::Check1_Click);
    connect(File1, &QListWidget::itemSelectionChanged, this, &frmAbout::File1_Click);
}

void frmAbout::SetListFolder(const QString& folder) {
    listFolder_ = folder;
    // The program's folders and the user's, or just folder where the state
    // names none.
    std::vector<DictionaryFolder> folders = state_.DicFolders;
    if (folders.empty())
        folders.push_back({std::filesystem::path(ToU16(folder)), DictionaryOrigin::Program});
    const std::vector<DictionaryEntry> entries = ListDictionaries(folders);
    // Refilling is not a choice by the user.
    const QSignalBlocker blocker(File1);
    File1->clear();
    bool userHeading = false;
    for (const DictionaryEntry& entry : entries) {
        if (entry.user && !userHeading) {
            // The user's own files follow the shipped ones under a heading
            // that cannot be chosen, so every selectable row is a file name.
            auto* heading = new QListWidgetItem(QStringLiteral("── 自分の辞書 ──"), File1);
            heading->setFlags(Qt::NoItemFlags);
            heading->setToolTip(ToQString(entry.path.parent_path().u16string()));
            userHeading = true;
        }
        auto* item = new QListWidgetItem(ToQString(entry.name), File1);
        item->setToolTip(ToQString(entry.path.u16string()));
    }
    LayOut();
}

void frmAbout::LayOut() {
    AboutNeeds needs;
    needs.fontPixels = QFontInfo(font()).pixelSize();
    needs.check = Check1->sizeHint().expandedTo(chkExact->sizeHint());
    needs.title = LabelNeeds(lblTitle);
    needs.version = LabelNeeds(lblVersion);
    needs.ok = cmdOK->sizeHint();
    if (File1->count() > 0)
        needs.listWidth = File1->sizeHintForColumn(0) + 2 * File1->frameWidth() +
                          File1->verticalScrollBar()->sizeHint().width() + 2;
    if (const QScreen* shown = screen())
        needs.widthAtMost = shown->availableGeometry().width() * 9 / 10;
    fit_ = FitAbout(needs);
    using Reach = AboutFit::Reach;
    // Taken as the inside: the picture reaches down to 3450, so a frame taken
    // off the outer size would cut it in half.
    setFixedSize(fit_.Pixels(5190) + fit_.widen, fit_.Pixels(3510));
    cmdOK->setGeometry(fit_.Place(3600, 3000, 1310, 345, Reach::Follows));
    lblTitle->setGeometry(fit_.Place(690, 240, 3885, 480, Reach::Stretches));
    lblVersion->setGeometry(fit_.Place(690, 780, 3885, 225, Reach::Stretches));
    Check1->setGeometry(fit_.Place(720, 1200, 1695, 375));
    chkExact->setGeometry(fit_.Place(720, 1680, 1695, 375));
    File1->setGeometry(fit_.Place(2520, 1200, 2055, 1170, Reach::Stretches));
    Image1->setGeometry(fit_.Place(240, 2760, 2295, 690));
}

void frmAbout::ApplyColours() {
    Colour(lblTitle, kTitleBlue, palette());
    Colour(lblVersion, kVersionRed, palette());
}

void frmAbout::changeEvent(QEvent* event) {
    QDialog::changeEvent(event);
    if (!cmdOK) return;  // still being made
    switch (event->type()) {
        case QEvent::PaletteChange:
            ApplyColours();
            break;
        case QEvent::FontChange:
        case QEvent::StyleChange:
            LayOut();
            break;
        default:
            break;
    }
}

void frmAbout::File1_Click() {
    const QList<QListWidgetItem*> selected = File1->selectedItems();
    // No selection gives an empty name, which the next OK reports.
    state_.DicFileName = selected.isEmpty() ? std::u16string() : ToU16(selected.first()->text());
}

void frmAbout::Check1_Click() {
    if (Check1->isChecked()) {
        File1_Click();
        File1->setEnabled(true);
    } else {
        File1->setEnabled(false);
    }
}

void frmAbout::ApplyChoice() {
    if (Check1->isChecked()) {
        // Even when it is the one in use: the file may have been edited.
        state_.LoadDictionary();
    } else if (state_.DicFileName != DefaultDicName) {
        state_.DicFileName = DefaultDicName;
        state_.LoadDictionary();
    }
    if (chkExact->isEnabled() && chkExact->isChecked() != state_.Exact) {
        state_.SetExact(chkExact->isChecked());
        SaveExactSetting(state_.Exact);
    }
}

void frmAbout::cmdOK_Click() {
    // The dictionary in force is untouched by a failure; the user can pick again or close.
    const auto fail = [this](const QString& why) {
        dialogs_.MsgBox(this, SwitchFailureMessage(why), MsgButtons::Ok, MsgIcon::Exclamation);
    };
    const DictionaryPtr before = state_.Dic;
    try {
        ApplyChoice();
    } catch (const DictionaryError& error) {
        return fail(DictionaryFailureText(error));
    } catch (...) {
        return fail(UnexpectedFailureText(std::current_exception()));
    }
    if (state_.Dic && state_.Dic != before)
        for (const auto& notice : {EmptyDictionaryText(*state_.Dic), DamagedLinesText(*state_.Dic)})
            if (notice) dialogs_.MsgBox(this, *notice, MsgButtons::Ok, MsgIcon::Exclamation);
    state_.AboutOpen = false;
    hide();
}

void frmAbout::reject() {
    // Escape leaves the dictionary and the choice as they were.
    ShowDictionaryInForce();
    SelectListed(ToQString(state_.DicFileName));
    state_.AboutOpen = false;
    hide();
}

void frmAbout::Form_Unload() {
    state_.AboutOpen = false;
    deleteLater();
}

void frmAbout::closeEvent(QCloseEvent* event) {
    // Not QDialog::closeEvent: that would reject(), which here means OK.
    event->accept();
    Form_Unload();
}

void frmAbout::paintEvent(QPaintEvent* event) {
    QDialog::paintEvent(event);
    QPainter painter(this);
    const int y = fit_.Pixels(kRuleY);
    // Grey over white, one pixel lower: an etched groove.
    painter.fillRect(QRect(fit_.Pixels(kWhiteRuleLeft), y, width(), 2), Qt::white);
    painter.fillRect(QRect(0, y, width(), 1), QColor(0x80, 0x80, 0x80));
}

}  // namespace sorivant
