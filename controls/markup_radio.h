#pragma once

#include <QString>

class QHBoxLayout;
class QRadioButton;
class QWidget;

// A radio button whose caption is mark-up ("<b>raty malejące</b>, ..."): the
// button named `name` and, beside it, a clickable label named "lb" + the name
// without its two-letter prefix, whose click chooses the button too.
QHBoxLayout* MarkupRadioRow(QRadioButton* radio, const QString& name, const QString& caption, QWidget* parent);
