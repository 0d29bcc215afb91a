#pragma once

#include <QFont>
#include <QWidget>

// Small builders shared by the printing windows.
namespace qel {

inline void SetBold(QWidget* widget)
{
    QFont f = widget->font();
    f.setBold(true);
    widget->setFont(f);
}

}  // namespace qel
