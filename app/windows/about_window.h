#pragma once

#include <QDialog>

// "O programie": the program's name and version, where its data lives, the
// licences of the libraries it is built on and the maker's address.
class TeOProgramie : public QDialog {
    Q_OBJECT
public:
    explicit TeOProgramie(QWidget* parent = nullptr);
};

// The window's text in the mark-up of the program's labels.
QString AboutText();
