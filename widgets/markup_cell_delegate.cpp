/*
 * Paints a grid cell by filling its background, then drawing its display text as mark-up with an
 * alignment tag from the alignment role.
 */
#include "widgets/markup_cell_delegate.h"

#include "markup/markup_layout.h"

#include <QPainter>

void MarkupCellDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    // Saved so the font and pen set here do not leak into other cells.
    painter->save();
    const bool selected = option.state & QStyle::State_Selected;
    const QVariant background = index.data(Qt::BackgroundRole);
    // Selection wins over the model's background colour; without either, the palette's base colour
    // fills the cell.
    if (selected)
        painter->fillRect(option.rect, option.palette.color(QPalette::Highlight));
    else if (background.isValid())
        painter->fillRect(option.rect, background.value<QBrush>());
    else
        painter->fillRect(option.rect, option.palette.color(QPalette::Base));
    painter->setFont(option.font);
    painter->setPen(Qt::black);
    QString text = index.data(Qt::DisplayRole).toString();
    const Qt::Alignment align = index.data(Qt::TextAlignmentRole).value<Qt::Alignment>();
    if (align & Qt::AlignRight)
        text.prepend(QStringLiteral("<p align=\"right\">"));
    else if (align & Qt::AlignHCenter)
        text.prepend(QStringLiteral("<p align=\"center\">"));
    // Inset two pixels at each side and one at top and bottom.
    qel::RenderMarkup(*painter, text, option.rect.adjusted(2, 1, -2, -1), qel::MarkupMode::Draw);
    painter->restore();
}
