#pragma once

#include <QDialog>

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

class OpeningFocus;
class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

// The find and replace window: the bytes to find as hex pairs ("10 11 12"), or as characters
// with "Текст" ticked, and what to put in their place, of the same length. "Найти" (Return)
// finds and closes the window, "Заменить" replaces and stays, "Заменить все" replaces every
// one and closes. objectName "FindForm"; its parts "FindEdit", "ReplaceEdit", "TextBox",
// "FindButton", "ReplaceButton", "ReplaceAllButton", and "FindProblem" for what is refused.
class FindDialog : public QDialog {
    Q_OBJECT
public:
    enum class Action { Find, Replace, ReplaceAll };
    // Does what a button asks, with pattern() and replacement() read.
    using Handler = std::function<void(Action)>;

    explicit FindDialog(QWidget* parent = nullptr);

    void setHandler(Handler handler) { m_handler = std::move(handler); }

    // Ready to be shown: the focus in the find box, its text selected, nothing refused yet.
    void start();

    const std::vector<uint8_t>& pattern() const { return m_pattern; }
    const std::vector<uint8_t>& replacement() const { return m_replacement; }

    QLineEdit* findEdit() const { return m_find; }
    QLineEdit* replaceEdit() const { return m_replace; }
    QCheckBox* textBox() const { return m_text; }
    QPushButton* findButton() const { return m_findButton; }
    QPushButton* replaceButton() const { return m_replaceButton; }
    QPushButton* replaceAllButton() const { return m_replaceAllButton; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void run(Action action);
    // The bytes a box stands for, or nothing (the reason shown) when it stands for none.
    std::optional<std::vector<uint8_t>> bytesOf(QLineEdit* box);
    void refuse(const QString& why, QLineEdit* box);

    QLineEdit* m_find = nullptr;
    QLineEdit* m_replace = nullptr;
    QCheckBox* m_text = nullptr;
    QLabel* m_problem = nullptr;
    QPushButton* m_findButton = nullptr;
    QPushButton* m_replaceButton = nullptr;
    QPushButton* m_replaceAllButton = nullptr;
    OpeningFocus* m_opening = nullptr;
    Handler m_handler;
    std::vector<uint8_t> m_pattern;
    std::vector<uint8_t> m_replacement;
};
