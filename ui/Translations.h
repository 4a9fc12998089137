// The toolkit's own texts (standard buttons, file dialogs, the text box's
// menu) in Japanese, whatever the desktop's language.
#pragma once

#include <QString>

class QCoreApplication;

namespace sorivant {

// Where the toolkit's Japanese catalogue is looked for.
QString QtJapaneseCatalogue();

// Installs the catalogue on app and makes Japanese the default locale; false
// when the catalogue is not installed.
bool InstallJapaneseQtTranslations(QCoreApplication& app);

}  // namespace sorivant
