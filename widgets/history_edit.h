#pragma once

#include <QComboBox>
#include <QString>

namespace qel {

// A text field with a history list: an editable combo box whose list holds
// the texts used before, the latest first. Its "text" and "history" are
// properties, so that form storage keeps both between runs.
class HistoryEdit : public QComboBox {
    Q_OBJECT
    Q_PROPERTY(QString text READ text WRITE setText NOTIFY changed)
    // The list, one text a line.
    Q_PROPERTY(QString history READ history WRITE setHistory)

public:
    static constexpr int kMaxHistory = 20;

    explicit HistoryEdit(QWidget* parent = nullptr);

    QString text() const { return currentText(); }
    void setText(const QString& text);
    QString history() const;
    void setHistory(const QString& lines);

    // Puts the text at the top of the list (once; the oldest go beyond kMaxHistory).
    void remember();

    // The probe's and the tests' typing: the whole text replaced, as the user would.
    Q_INVOKABLE void simulateInput(const QString& value);

signals:
    void changed();
};

}  // namespace qel
