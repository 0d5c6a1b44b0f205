#pragma once

#include <QDialog>

class QTextBrowser;

// The help viewer: the program's own help pages, shown from the resources.
class THelpForm : public QDialog {
    Q_OBJECT
public:
    explicit THelpForm(QWidget* parent = nullptr);

    // Shows the page of a help context; 0 and unknown contexts show the contents.
    void showTopic(int context);

    QTextBrowser* browser() const { return m_browser; }

private:
    QTextBrowser* m_browser;
};

// Resource path of the page for a help context, e.g. 110 -> ":/help/noport.html".
QString HelpPage(int context);
