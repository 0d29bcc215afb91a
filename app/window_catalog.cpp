#include "app/window_catalog.h"

#include "calc/windows/income_tax_window.h"
#include "calc/windows/late_payment_window.h"
#include "calc/windows/loan_window.h"
#include "care/windows/technical_contact_window.h"
#include "controls/splash.h"
#include "core/database.h"
#include "dialogs/warning_dialog.h"
#include "print/windows/print_settings_windows.h"
#include "print/windows/printer_dialog_window.h"
#include "rates/rate_download.h"
#include "rates/windows/file_transfer_window.h"
#include "rates/windows/rate_sheet_window.h"

#include <QWidget>

// Keep the list sorted by name; one line a window.
const std::vector<WindowEntry>& WindowCatalog()
{
    static const std::vector<WindowEntry> catalog = {
        {QStringLiteral("TeAkt"), [](const QStringList& a) -> QWidget* { auto* d = new TeAkt; d->setTransfer(a.value(0, RateTableAddress()), a.value(1, qel::DefaultDatabaseFolder() + QStringLiteral("kursy.asp"))); return d; }},
        {QStringLiteral("TeDm_Splash"), [](const QStringList&) -> QWidget* { return new TeDm_Splash; }},
        {QStringLiteral("TeKalkulatorOdsetkowy"), [](const QStringList&) -> QWidget* { return new TeKalkulatorOdsetkowy; }},
        {QStringLiteral("TeKalkulatorPodatkowy"), [](const QStringList&) -> QWidget* { return new TeKalkulatorPodatkowy; }},
        {QStringLiteral("TeKalkulatorStopyRzeczywistej"), [](const QStringList&) -> QWidget* { return new TeKalkulatorStopyRzeczywistej; }},
        {QStringLiteral("TeKontaktTechniczny"), [](const QStringList& a) -> QWidget* { return new TeKontaktTechniczny(a.value(0, QStringLiteral("Mirtal"))); }},
        {QStringLiteral("TeOpcjeDruku"), [](const QStringList&) -> QWidget* { return new TeOpcjeDruku; }},
        {QStringLiteral("TeQelPrinterDialog"), [](const QStringList& a) -> QWidget* { return new TeQelPrinterDialog(a.value(0, QStringLiteral("Wydruk z programu"))); }},
        {QStringLiteral("TeQelWarningDialog"), [](const QStringList& a) -> QWidget* { auto* d = new TeQelWarningDialog; d->SetupFromMessage(QString(a.value(0)).replace(QStringLiteral("\\r\\n"), QStringLiteral("\r\n")), a.value(1), a.value(2)); return d; }},
        {QStringLiteral("TeUstawieniaDrukowania"), [](const QStringList&) -> QWidget* { return new TeUstawieniaDrukowania; }},
        {QStringLiteral("TeWaluty"), [](const QStringList&) -> QWidget* { return new TeWaluty; }},
    };
    return catalog;
}

QWidget* CreateWindowByName(const QString& name, const QStringList& args)
{
    for (const WindowEntry& e : WindowCatalog()) {
        if (e.name.compare(name, Qt::CaseInsensitive) == 0)
            return e.create(args);
    }
    return nullptr;
}
