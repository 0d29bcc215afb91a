#pragma once

#include <QLabel>

namespace qel {

// A one-line label that gives way to its neighbours: it takes the width left to
// it, and a text longer than that ends in "…" with the whole text as its hint.
class ElidedLabel : public QLabel {
    Q_OBJECT

public:
    explicit ElidedLabel(QWidget* parent = nullptr);

    void setFullText(const QString& text);
    const QString& fullText() const { return fullText_; }

    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void elide();

    QString fullText_;
};

}  // namespace qel
