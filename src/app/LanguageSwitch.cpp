#include "app/LanguageSwitch.h"

#include "i18n/Translation.h"
#include "view/UiText.h"

#include <QApplication>
#include <QEvent>
#include <QLibraryInfo>
#include <QLocale>
#include <QPointer>
#include <QTranslator>
#include <QWidget>

namespace {

QPointer<QTranslator>& qtTranslator() {
    static QPointer<QTranslator> translator;
    return translator;
}

} // namespace

void UnloadQtTexts() {
    QPointer<QTranslator>& translator = qtTranslator();
    if (translator) {
        QCoreApplication::removeTranslator(translator);
        delete translator.data();
    }
}

void LoadQtTexts() {
    UnloadQtTexts();
    const std::string language = CurrentLanguage();
    if (language == "en")
        return;
    auto* translator = new QTranslator(QCoreApplication::instance());
    if (translator->load(QLocale(QString::fromStdString(language)), "qtbase", "_",
                         QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        QCoreApplication::installTranslator(translator);
        qtTranslator() = translator;
    } else {
        delete translator;
    }
}

void SwitchLanguage(const std::string& language) {
    SetLanguage(language);
    LoadQtTexts();
    QList<QPointer<QWidget>> windows;
    for (QWidget* window : QApplication::topLevelWidgets()) {
        RetranslateTree(window);
        windows.append(window);
    }
    // Sent now, so that the windows are done when this returns; Qt posts one more when its
    // translations change, which finds them done already. A window may let another go on the
    // way (one built on first use and hidden is built again when wanted).
    for (const QPointer<QWidget>& window : windows) {
        if (!window)
            continue;
        QEvent change(QEvent::LanguageChange);
        QCoreApplication::sendEvent(window, &change);
    }
}
