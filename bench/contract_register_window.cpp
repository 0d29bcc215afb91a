// The register of work contracts over 5 000 contracts: opening its window
// until the first picture is drawn (every contract passes), and switching a
// content filter on (the contracts chosen again, the grid, the summary).

#include "contracts/contract_settlement.h"
#include "contracts/windows/contract_register_window.h"
#include "controls/qel_panel.h"
#include "scratch_home_main.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QLineEdit>
#include <QPixmap>

namespace {

// Set by the set-up in main before any benchmark runs. It points at a list that lives in main's
// frame for the whole run.
tQelList* g_contracts = nullptr;

// Contracts of both kinds and every state, spread over a year, to a few
// hundred contractors.
void FillContracts(tQelList& contracts, int count)
{
    using C = TUmowa;
    const TDateTime start = 37257;  // 1 January 2002
    const char* const subjects[] = {"Przegląd instalacji elektrycznej w budynku %1", "Projekt strony internetowej %1",
                                    "Tłumaczenie dokumentacji technicznej, część %1", "Malowanie klatki schodowej %1"};
    // k picks one of three clients (k % 3) and one of 300 contractors (k % 300). For example, k =
    // 301 gives client 1 and contractor 1. Only odd k get an e-mail.
    for (int k = 0; k < count; ++k) {
        auto* c = new C;
        c->zleceniodawca.Set(TDane::Nazwa, QStringLiteral("Przedsiębiorstwo Handlowe Żuk %1 sp. z o.o.").arg(k % 3));
        c->wykonawca.Set(TDane::ImieNazwisko, QStringLiteral("Wykonawca Łęcki %1").arg(k % 300));
        c->wykonawca.Set(TDane::Miasto, QStringLiteral("Łódź"));
        c->wykonawca.Set(TDane::NIP, QStringLiteral("725-000-%1").arg(k % 300));
        if (k % 2)
            c->wykonawca.Set(TDane::email, QStringLiteral("w%1@example.pl").arg(k % 300));
        // Numbers start from 1, so k = 0 becomes UM/1/2002 with number 1.
        c->extra.s[C::sNumer] = QStringLiteral("UM/%1/2002").arg(k + 1);
        c->extra.s[C::sPrzedmiot] = QString::fromUtf8(subjects[k % 4]).arg(k);
        c->extra.i[C::iNumer] = k + 1;
        // The conclusion day cycles through 365 days from the start. The end date is 20 days later
        // and payment is due 30 days later. For example, k = 400 gives start + 35, start + 55 and
        // start + 65.
        c->extra.d[C::dZawarcia] = start + k % 365;
        c->extra.d[C::dDo] = start + k % 365 + 20;
        c->extra.d[C::dTerminZaplaty] = start + k % 365 + 30;
        // The three flags are set on every third, every second and every fourth contract, so k = 0
        // and k = 12 have all three.
        c->SetB(C::bODzielo, k % 3 == 0);
        c->SetB(C::bWykonana, k % 2 == 0);
        c->SetB(C::bZaplacona, k % 4 == 0);
        // The amount is 50 000 grosze plus 13 per contract: 500,00 zł for k = 0 and 1 149,87 zł
        // for k = 4 999. It is settled with the start date's parameters, and the result is stored
        // on the contract.
        const SettlementInput in = DefaultSettlementInput(SettlementParametersFor(start), Money::FromGrosze(50000 + k * 13));
        StoreSettlement(*c, in, Settle(in, SettlementParametersFor(start)));
        contracts.Add(c);
    }
}

void BM_OpenContractRegister(benchmark::State& state)
{
    // Keeps the count of shown contracts from the last iteration, reported once after the loop.
    qsizetype rows = 0;
    for (auto _ : state) {
        // The window is built inside the loop so its construction is timed. grab() forces the
        // first paint.
        TeModulUmowy window(*g_contracts);
        window.resize(1280, 1024);
        benchmark::DoNotOptimize(window.grab());
        rows = window.shown().size();
    }
    state.counters["rows"] = static_cast<double>(rows);
}
BENCHMARK(BM_OpenContractRegister)->Unit(benchmark::kMillisecond);

void BM_FilterContractRegister(benchmark::State& state)
{
    // Built, shown and given its pending events once, outside the loop, so only the filter change
    // and repaint are timed.
    TeModulUmowy window(*g_contracts);
    window.resize(1280, 1024);
    window.show();
    QApplication::processEvents();
    // The content panel is expanded first, as it would be when a user types a subject.
    window.findChild<TqelPanel*>(QStringLiteral("pZawartosc"))->expand();
    auto* subject = window.findChild<QLineEdit*>(QStringLiteral("ePrzedmiot"));
    // "Włącz filtr" with a subject typed, then without it.
    int k = 0;
    for (auto _ : state) {
        // Even rounds type "projekt" and odd rounds clear it, so k = 0 filters and k = 1 shows
        // everything again.
        subject->setText(k++ % 2 ? QString() : QStringLiteral("projekt"));
        window.refresh();
        window.repaint();
    }
    // Taken after the last round: with an odd number of iterations this is the filtered count,
    // with an even number it is all contracts.
    state.counters["rows"] = static_cast<double>(window.shown().size());
}
BENCHMARK(BM_FilterContractRegister)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
    tQelList contracts;
    // The contract classes are registered before any contract is created.
    return RunFileBenchmarks<QApplication>(argc, argv, [&](const QString&) {
        RegisterContractClasses();
        FillContracts(contracts, 5000);
        g_contracts = &contracts;
    });
}
