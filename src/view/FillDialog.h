#pragma once

#include "chip/ImageEditor.h"

#include <QDialog>

#include <cstdint>
#include <optional>
#include <vector>

class OpeningFocus;
class QLabel;
class QLineEdit;
class QWidget;

// The fill window: a range, typed as its first and last address in hex, and the value to fill
// it with, one byte or a pattern of bytes in hex ("FF", "DE AD"). objectName "FillForm"; its
// boxes "FirstEdit", "LastEdit", "ValueEdit", the reason a value is refused "FillProblem".
// OK (Return) keeps the window open until what is typed will do.
class FillDialog : public QDialog {
    Q_OBJECT
public:
    explicit FillDialog(QWidget* parent = nullptr);

    // Ready for a memory of `size` bytes: with a selection its range is filled in and the focus
    // goes to the value, else the range starts and ends at the cursor and the focus goes to
    // the first address. The value typed last time stays.
    void start(std::optional<ByteRange> selection, int cursor, int size);

    // What was typed, once accepted.
    ByteRange range() const { return m_range; }
    const std::vector<uint8_t>& pattern() const { return m_pattern; }

    QLineEdit* firstEdit() const { return m_first; }
    QLineEdit* lastEdit() const { return m_last; }
    QLineEdit* valueEdit() const { return m_value; }

    void accept() override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void refuse(const QString& why, QLineEdit* field);

    QLineEdit* m_first = nullptr;
    QLineEdit* m_last = nullptr;
    QLineEdit* m_value = nullptr;
    QLabel* m_problem = nullptr;
    OpeningFocus* m_opening = nullptr;
    int m_size = 0;
    ByteRange m_range;
    std::vector<uint8_t> m_pattern;
};
