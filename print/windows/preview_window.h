#pragma once

#include <QDialog>
#include <QWidget>

class QComboBox;
class QMenu;
class QPushButton;
class QScrollArea;

// The paint area of the preview: the current page stretched over it.
class TeDPrinterPage : public QWidget {
    Q_OBJECT

public:
    explicit TeDPrinterPage(QWidget* parent = nullptr) : QWidget(parent) {}
    int page = 0;

protected:
    void paintEvent(QPaintEvent* event) override;
};

// The print preview "Podgląd wydruku": the pages of the open preview job, one
// at a time, with page buttons, zoom, saving as PDF or PNG and printing.
class TeDPrinter : public QDialog {
    Q_OBJECT

public:
    explicit TeDPrinter(const QString& jobTitle, QWidget* parent = nullptr);

    int currentPage() const { return current_; }
    int pageCount() const;
    void showPage(int index);
    void setZoom(int percent);

    void bPoprzedniaClick();
    void bNastepnaClick();
    void cbZoomChange(int index);
    void bDrukujClick();
    void ZachowajPdfClick();
    void ZachowajPngClick();
    // Writes every page as DIR/page-N.png (N from 1); false when a file cannot be written.
    bool SavePagesAsPng(const QString& folder) const;

private:
    void scrollBy(int dx, int dy);

    QString title_;
    int current_ = 0;
    int zoom_ = 100;
    QPushButton* bPoprzednia;
    QPushButton* bStrona;
    QPushButton* bNastepna;
    QComboBox* cbZoom;
    QScrollArea* sbPodglad;
    TeDPrinterPage* pbPodglad;
    QMenu* mMenu;
};
