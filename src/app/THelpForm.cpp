#include "app/THelpForm.h"

#include "app/AppTexts.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>

// The pages are compiled into the static library; its resources need an explicit start.
static void initHelpResources() {
    Q_INIT_RESOURCE(help);
}

QString HelpPage(int context) {
    switch (context) {
    case 110:
        return QStringLiteral(":/help/noport.html");
    default:
        return QStringLiteral(":/help/index.html");
    }
}

THelpForm::THelpForm(QWidget* parent) : QDialog(parent), m_browser(new QTextBrowser(this)) {
    initHelpResources();
    setObjectName("HelpForm");
    setWindowTitle(AppTexts::Help);
    resize(640, 520);
    m_browser->setObjectName("HelpBrowser");
    m_browser->setOpenExternalLinks(true);
    m_browser->setSearchPaths({QStringLiteral(":/help")});

    auto* contents = new QPushButton(QStringLiteral("Содержание"), this);
    contents->setObjectName("btContents");
    auto* back = new QPushButton(QStringLiteral("Назад"), this);
    back->setObjectName("btBack");
    auto* close = new QPushButton(AppTexts::Close, this);
    close->setObjectName("btClose");
    connect(contents, &QPushButton::clicked, this, [this] { showTopic(0); });
    connect(back, &QPushButton::clicked, m_browser, &QTextBrowser::backward);
    connect(m_browser, &QTextBrowser::backwardAvailable, back, &QPushButton::setEnabled);
    connect(close, &QPushButton::clicked, this, &QDialog::close);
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
    m_browser->setSource(QUrl(QStringLiteral("qrc") + HelpPage(context)));
}
