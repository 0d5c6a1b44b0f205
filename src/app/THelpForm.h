#pragma once

#include <QDialog>

class QTextBrowser;

// The help viewer: the program's own help pages, shown from the resources in the chosen
// language.
class THelpForm : public QDialog {
    Q_OBJECT
public:
    explicit THelpForm(QWidget* parent = nullptr);

    // Shows the page of a help context; 0 and unknown contexts show the contents.
    void showTopic(int context);

    QTextBrowser* browser() const { return m_browser; }

protected:
    // Another language: the page shown again in it.
    void changeEvent(QEvent* event) override;

private:
    QTextBrowser* m_browser;
};

// Resource path of the page for a help context in the chosen language, e.g. 110 ->
// ":/help/noport.html" in Russian, ":/help/en/noport.html" in English. A language without
// pages of its own reads the English ones.
QString HelpPage(int context);
