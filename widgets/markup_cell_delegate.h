#pragma once

#include <QStyledItemDelegate>

// Grid cells whose text is inline mark-up, drawn by the document layout; the
// cell's alignment role places it left, centred or right; the
// cell's background role colours rows (a selected row takes the view's
// highlight colour with black text).
class MarkupCellDelegate : public QStyledItemDelegate {
    Q_OBJECT

public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};
