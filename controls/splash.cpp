/*
 * Shows one frameless window that reports long operations: the product name, description and
 * version, a caption line, an optional progress bar and an estimate of time left. Instance creates
 * the window on first use and keeps it in a QPointer, which reads as null once the window is
 * deleted at quit. ShowProgress sets the caption and starts a single-shot timer that hides the
 * window half a second later. ProgressStep stops that timer while work runs, and EndProgress
 * restarts it at 10 ms. InstallProgressWindow feeds the database layer's progress notes into these
 * functions.
 */
#include "controls/splash.h"

#include "core/progress_note.h"
#include "markup/markup_layout.h"
#include "platform/app_identity.h"
#include "platform/clock.h"
#include "platform/datetime.h"
#include "text/dates.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// Delay in milliseconds before the window hides after a caption; end() shortens it to kEndInterval
// and showText restores it.
constexpr int kHideInterval = 500;
constexpr int kEndInterval = 10;

QPointer<TeDm_Splash>& TheSplash()
{
    // Null until Instance creates the window; QPointer clears itself when the window is deleted,
    // so a later Instance(false) returns null rather than a dangling pointer.
    static QPointer<TeDm_Splash> splash;
    return splash;
}

QLabel* NewLabel(QWidget* parent, const char* name, const QString& text)
{
    auto* l = new QLabel(text, parent);
    l->setObjectName(QString::fromLatin1(name));
    return l;
}

}  // namespace

TeDm_Splash::TeDm_Splash(QWidget* parent) : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("TeDm_Splash"));
    setFixedSize(474, 154);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    setPalette(pal);
    setAutoFillBackground(true);

    const TNazwaAplikacji id = qel::OwnApplicationIdentity();
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    auto* body = new QHBoxLayout;
    body->setContentsMargins(12, 8, 12, 4);
    auto* texts = new QVBoxLayout;
    lbProduct = NewLabel(this, "lbProduct", id.productName);
    QFont big = lbProduct->font();
    big.setPointSize(20);
    big.setBold(true);
    lbProduct->setFont(big);
    texts->addWidget(lbProduct);
    lbDescription = NewLabel(this, "lbDescription", id.fileDescription);
    lbDescription->setAutoFillBackground(true);
    QPalette light = lbDescription->palette();
    light.setColor(QPalette::Window, QColor(0xE1, 0xEA, 0xF2));
    lbDescription->setPalette(light);
    texts->addWidget(lbDescription);
    // "z" reads "of" a release date ("wersja 1.0.0.0   z 21 grudnia 2002"); comments
    // that are no date would make no sentence after it, so they are left out.
    const bool dated = !id.comments.isEmpty() && id.comments.front().isDigit();
    lbVersion = NewLabel(this, "lbVersion",
                         QStringLiteral("   wersja ") + id.version + (dated ? QStringLiteral("   z ") + id.comments : QString()));
    QFont bold = lbVersion->font();
    bold.setBold(true);
    lbVersion->setFont(bold);
    lbVersion->setWordWrap(true);
    texts->addWidget(lbVersion);
    lbRemaining = NewLabel(this, "lbRemaining", QString());
    lbRemaining->hide();
    texts->addWidget(lbRemaining);
    ProgressBar1 = new QProgressBar(this);
    ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
    ProgressBar1->setRange(0, 100);
    ProgressBar1->setTextVisible(false);
    ProgressBar1->setFixedHeight(10);
    ProgressBar1->hide();
    texts->addWidget(ProgressBar1);
    texts->addStretch(1);
    body->addLayout(texts, 1);
    // Runs before the picture below is read from the ':/markup' resource path.
    qel::LoadPrintResources();
    auto* picture = NewLabel(this, "Image1", QString());
    picture->setPixmap(QPixmap(QStringLiteral(":/markup/qel.png")));
    picture->setAlignment(Qt::AlignTop | Qt::AlignRight);
    body->addWidget(picture);
    outer->addLayout(body, 1);
    lbText = NewLabel(this, "lbText", QStringLiteral(" Odczytuję dane..."));
    lbText->setFont(bold);
    lbText->setAutoFillBackground(true);
    QPalette dark = lbText->palette();
    dark.setColor(QPalette::Window, QColor(0x2E, 0x7C, 0x73));
    dark.setColor(QPalette::WindowText, QColor(0xF0, 0xF2, 0xE3));
    lbText->setPalette(dark);
    lbText->setContentsMargins(2, 3, 2, 3);
    outer->addWidget(lbText);

    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setSingleShot(true);
    Timer1->setInterval(kHideInterval);
    connect(Timer1, &QTimer::timeout, this, &TeDm_Splash::Timer1Timer);
}

TeDm_Splash* TeDm_Splash::Instance(bool create)
{
    QPointer<TeDm_Splash>& splash = TheSplash();
    // Only created when asked; ProgressStep and EndProgress pass false, so they do nothing before
    // the first ShowProgress or ShowProgressWindow.
    if (!splash && create) {
        splash = new TeDm_Splash;
        // The window has no parent, so it is deleted here as the application quits.
        QObject::connect(qApp, &QCoreApplication::aboutToQuit, splash, &QObject::deleteLater);
    }
    return splash;
}

void TeDm_Splash::showIfHidden(const QString& text)
{
    // Already shown: the caption and the remaining-time line stay as they are. Otherwise a null
    // text keeps the old caption, while any other text, even an empty one, replaces it.
    if (isVisible())
        return;
    if (!text.isNull())
        lbText->setText(text);
    lbRemaining->hide();
    // Centred on the available area of the primary screen; without a screen it keeps its position.
    if (const QScreen* s = QGuiApplication::primaryScreen())
        move(s->availableGeometry().center() - rect().center());
    show();
}

void TeDm_Splash::repaintNow()
{
    repaint();
    // Lets the window paint while the caller keeps the thread busy, but leaves clicks and keys
    // queued for later.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void TeDm_Splash::showText(const QString& text)
{
    showIfHidden(QString());
    // The trailing space becomes part of the stored caption, which is why the sink's step compares
    // against text plus a space.
    lbText->setText(text + u' ');
    // Each new caption starts a new timing for step's estimate.
    start_ = qel::Now();
    // Back to the half second after an EndProgress shortened it.
    Timer1->setInterval(kHideInterval);
    Timer1->start();
    repaintNow();
}

void TeDm_Splash::showWindow()
{
    showIfHidden(QString());
    repaintNow();
}

void TeDm_Splash::step(int position, int maximum)
{
    showIfHidden(QStringLiteral("..."));
    Timer1->stop();
    // A negative maximum becomes 0 and the position is clamped into 0..maximum, so the bar never
    // gets an inverted range.
    ProgressBar1->setRange(0, std::max(maximum, 0));
    ProgressBar1->setValue(std::clamp(position, 0, std::max(maximum, 0)));
    ProgressBar1->show();
    const QDateTime now = qel::Now();
    if (!start_.isValid())
        start_ = now;
    // Estimated only after the fourth step, below 90% of the maximum, and while start and now fall
    // on the same date. Example: position 10 of 100 with 2 units spent gives an estimate of
    // 2*100/10 = 20 units, so 18 remain, shown through DurationText.
    if (position > 3 && position < 0.9 * maximum && start_.date() == now.date()) {
        const double spent = qel::ToDateTime(now) - qel::ToDateTime(start_);
        const double estimate = spent * maximum / position;
        lbRemaining->setText(QStringLiteral("jeszcze ok. ") + DurationText(estimate - spent));
        lbRemaining->show();
    }
    repaint();
    // The caller's work runs on this thread: keep the screen alive meanwhile.
    QCoreApplication::processEvents();
}

void TeDm_Splash::end()
{
    // The window then hides 10 ms after the last report instead of half a second.
    Timer1->setInterval(kEndInterval);
    Timer1->start();
    ProgressBar1->hide();
    // The next operation measures its own time.
    start_ = QDateTime();
}

void TeDm_Splash::Timer1Timer()
{
    Timer1->stop();
    // A modal window stays up.
    if (!isModal())
        hide();
}

// Includes the trailing space that showText appends.
QString TeDm_Splash::text() const
{
    return lbText->text();
}

QString TeDm_Splash::remainingText() const
{
    return lbRemaining->isHidden() ? QString() : lbRemaining->text();
}

bool TeDm_Splash::progressVisible() const
{
    return !ProgressBar1->isHidden();
}

int TeDm_Splash::progressValue() const
{
    return ProgressBar1->value();
}

int TeDm_Splash::progressMaximum() const
{
    return ProgressBar1->maximum();
}

int TeDm_Splash::timerInterval() const
{
    return Timer1->interval();
}

bool TeDm_Splash::timerActive() const
{
    return Timer1->isActive();
}

void ShowProgress(const QString& text)
{
    TeDm_Splash::Instance()->showText(text);
}

void ShowProgressWindow()
{
    TeDm_Splash::Instance()->showWindow();
}

void ProgressStep(int position, int maximum)
{
    if (TeDm_Splash* splash = TeDm_Splash::Instance(false))
        splash->step(position, maximum);
}

void EndProgress()
{
    if (TeDm_Splash* splash = TeDm_Splash::Instance(false))
        splash->end();
}

void InstallProgressWindow()
{
    qel::ProgressSink sink;
    sink.show = [](const QString& text) { ShowProgress(text); };
    sink.step = [](const QString& text, int position, int total) {
        // ShowProgress runs only when the caption changes: calling it on every step would reset
        // start_ each time, so step's estimate would never build up.
        if (TeDm_Splash* splash = TeDm_Splash::Instance(false); !splash || splash->text() != text + u' ')
            ShowProgress(text);
        ProgressStep(position, total);
    };
    sink.end = [] { EndProgress(); };
    qel::SetProgressSink(std::move(sink));
}
