/*
 * Shows the built-in help pages in a small browser with buttons for contents, back and close.
 * showTopic turns a context number into a page through HelpPage, which picks the folder by the
 * current language. When the language changes, changeEvent swaps the page on show for its namesake
 * in the other folder.
 */
#include "app/THelpForm.h"

#include "app/AppTexts.h"
#include "i18n/Translation.h"
#include "view/UiText.h"

#include <QEvent>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QPushButton>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>

// The pages are compiled into the static library; its resources need an explicit start.
static void initHelpResources() {
    // Q_INIT_RESOURCE must not be used inside a namespace, which is why this function stands
    // outside the unnamed one below.
    Q_INIT_RESOURCE(help);
}

namespace {

// The folder of the chosen language's pages: the Russian ones are the originals.
QString pageFolder() {
    return CurrentLanguage() == "ru" ? QStringLiteral(":/help/") : QStringLiteral(":/help/en/");
}

} // namespace

QString HelpPage(int context) {
    switch (context) {
    case 110:
        return pageFolder() + QStringLiteral("noport.html");
    default:
        return pageFolder() + QStringLiteral("index.html");
    }
}

THelpForm::THelpForm(QWidget* parent) : QDialog(parent), m_browser(new QTextBrowser(this)) {
    initHelpResources();
    setObjectName("HelpForm");
    SetUiTitle(this, AppTexts::Help);
    resize(640, 520);
    m_browser->setObjectName("HelpBrowser");
    m_browser->setOpenExternalLinks(true);

    auto* contents = new QPushButton(this);
    SetUiText(contents, AppTexts::HelpContents);
    contents->setObjectName("btContents");
    auto* back = new QPushButton(this);
    SetUiText(back, AppTexts::HelpBack);
    back->setObjectName("btBack");
    auto* close = new QPushButton(this);
    SetUiText(close, AppTexts::Close);
    close->setObjectName("btClose");
    connect(contents, &QPushButton::clicked, this, [this] { showTopic(0); });
    connect(back, &QPushButton::clicked, m_browser, &QTextBrowser::backward);
    connect(m_browser, &QTextBrowser::backwardAvailable, back, &QPushButton::setEnabled);
    connect(close, &QPushButton::clicked, this, &QDialog::close);
    // No page has been shown yet, so there is nothing to go back to; from here on the
    // backwardAvailable signal sets the button.
    back->setEnabled(false);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(contents);
    buttons->addWidget(back);
    buttons->addStretch();
    buttons->addWidget(close);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(buttons);
    layout->addWidget(m_browser);
}

void THelpForm::showTopic(int context) {
    // HelpPage returns a path such as ":/help/index.html"; with the prefix it becomes the URL
    // "qrc:/help/index.html".
    m_browser->setSource(QUrl(QStringLiteral("qrc") + HelpPage(context)));
}

void THelpForm::changeEvent(QEvent* event) {
    QDialog::changeEvent(event);
    if (event->type() != QEvent::LanguageChange || m_browser->source().isEmpty())
        return;
    // The same page, and the same place in it, from the other language's folder.
    const QUrl shown = m_browser->source();
    // Only the folder changes: "qrc:/help/noport.html" becomes "qrc:/help/en/noport.html".
    QUrl page(QStringLiteral("qrc") + pageFolder() + QFileInfo(shown.path()).fileName());
    page.setFragment(shown.fragment());
    if (page != shown) {
        m_browser->setSource(page);
        // The history still holds pages in the former language, and Back would lead to them.
        m_browser->clearHistory();
    }
}
