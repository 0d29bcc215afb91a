/*
 * Keeps fullText_ and shows it cut to the label's width with a trailing ellipsis, redone on each
 * text change and each resize; the tool tip carries the whole text only when it was cut.
 */
#include "widgets/elided_label.h"

namespace qel {

ElidedLabel::ElidedLabel(QWidget* parent) : QLabel(parent)
{
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
}

void ElidedLabel::setFullText(const QString& text)
{
    fullText_ = text;
    elide();
}

QSize ElidedLabel::minimumSizeHint() const
{
    // Zero width lets layouts shrink the label as far as they need.
    return {0, QLabel::minimumSizeHint().height()};
}

void ElidedLabel::resizeEvent(QResizeEvent* event)
{
    QLabel::resizeEvent(event);
    elide();
}

void ElidedLabel::elide()
{
    // Until it is laid out its width means nothing.
    const QString shown =
        isVisible() ? fontMetrics().elidedText(fullText_, Qt::ElideRight, contentsRect().width()) : fullText_;
    setText(shown);
    setToolTip(shown == fullText_ ? QString() : fullText_);
}

}  // namespace qel
