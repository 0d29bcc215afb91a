#include "app/launcher_actions.h"

#include "app/application.h"
#include "app/window_catalog.h"
#include "calc/windows/demand_letter_window.h"
#include "care/windows/auto_update_window.h"
#include "contacts/windows/contact_picker_window.h"
#include "core/interaction.h"
#include "core/messages.h"
#include "dialogs/window_placement.h"
#include "dialogs/window_prompts.h"
#include "platform/app_identity.h"
#include "rates/rate_download.h"

#include <QDialog>
#include <QWidget>

#include <memory>

namespace {

struct FunctionWindow {
    LauncherFunction function;
    const char* window;
};

// The window class of each function, as the catalogue names it.
constexpr FunctionWindow kWindows[] = {
    {LauncherFunction::InterestCalculator, "TeKalkulatorOdsetkowy"},
    {LauncherFunction::Loan, "TeKalkulatorStopyRzeczywistej"},
    {LauncherFunction::IncomeTax, "TeKalkulatorPodatkowy"},
    {LauncherFunction::DemandLetter, "TeNoweWezwanieDozaplaty"},
    {LauncherFunction::BalanceConfirmation, "TeNoweWezwanieDopotwierdzeniaSalda"},
    {LauncherFunction::Rates, "TeWaluty"},
    {LauncherFunction::DatabasesTool, "TeModulBazyDanych"},
    {LauncherFunction::Users, "TeDaneUzytkownicy"},
    {LauncherFunction::Contractors, "TeDaneKontrahenci"},
    {LauncherFunction::Journal, "TeDziennikWertala"},
    {LauncherFunction::Contracts, "TeModulUmowy"},
    {LauncherFunction::BackupOptions, "TeOpcjeKopiiZapasowych"},
    {LauncherFunction::PrintOptions, "TeUstawieniaDrukowania"},
    {LauncherFunction::AutoUpdate, "TeAutoAktualizacja"},
    {LauncherFunction::TechnicalContact, "TeKontaktTechniczny"},
    {LauncherFunction::About, "TeOProgramie"},
    {LauncherFunction::OrderForm, "TeZamowienie"},
    {LauncherFunction::Installer, "TeInstalator"},
    {LauncherFunction::Uninstaller, "TeUsuwator"},
};

// The day the functions still missing are planned for.
constexpr int kPlannedYear = 2027;
constexpr int kPlannedMonth = 6;
constexpr int kPlannedDay = 30;

}  // namespace

const char* FunctionWindowName(LauncherFunction function)
{
    for (const FunctionWindow& w : kWindows) {
        if (w.function == function)
            return w.window;
    }
    return "";
}

void OpenFunction(LauncherFunction function, QWidget* parent)
{
    if (function == LauncherFunction::RateDownload) {
        // The download opens its transfer dialog itself; its failures end here.
        try {
            DownloadRates();
        } catch (const std::exception& error) {
            AppEvents1Exception(error);
        }
        return;
    }
    if (function == LauncherFunction::DemandLetter) {
        // The letter needs its parties before its window opens.
        try {
            ShowDemandLetter(parent ? parent : qel::OwnerWindow());
        } catch (const std::exception& error) {
            AppEvents1Exception(error);
        }
        return;
    }
    if (function == LauncherFunction::AutoUpdate) {
        // The update keeps its date and tells what to do next once its window closed.
        try {
            RunAutoUpdate(qel::OwnApplicationIdentity().productName, parent ? parent : qel::OwnerWindow());
        } catch (const std::exception& error) {
            AppEvents1Exception(error);
        }
        return;
    }
    if (function == LauncherFunction::BalanceConfirmation) {
        // A letter is written between the current user and a contractor, asked for first.
        RequireCurrentUser();
        RequireCurrentContractor();
    }
    std::unique_ptr<QWidget> window(CreateWindowByName(QString::fromLatin1(FunctionWindowName(function))));
    if (!window) {
        ModuleNotYetActive(false, kPlannedYear, kPlannedMonth, kPlannedDay);
        return;
    }
    qel::PlaceWindow(*window, parent ? parent : qel::OwnerWindow());
    if (auto* dialog = qobject_cast<QDialog*>(window.get())) {
        qel::ExecModal(*dialog);
        return;
    }
    window->setAttribute(Qt::WA_DeleteOnClose);
    window.release()->show();
}
