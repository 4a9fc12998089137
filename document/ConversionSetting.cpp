/*
 * Keeps one yes-or-no choice in the platform's settings store, through a fresh QSettings object
 * for each load or save; a missing value reads as false.
 */
#include "document/ConversionSetting.h"

#include <QSettings>
#include <QString>

namespace sorivant {
namespace {

const QString kKey = QStringLiteral("conversion/exact");

QSettings Settings() { return QSettings(QStringLiteral("Sorivant"), QStringLiteral("Sorivant")); }

}  // namespace

bool LoadExactSetting() { return Settings().value(kKey, false).toBool(); }

void SaveExactSetting(bool exact) {
    QSettings settings = Settings();
    settings.setValue(kKey, exact);
    settings.sync();
}

}  // namespace sorivant
