// The journal window on a journal of 32 767 entries: opening it until the
// first picture is drawn (every entry passes its filters), and one keystroke
// in its content field (the entries chosen again, the count and the grid
// drawn).

#include "journal/journal_item.h"
#include "journal/windows/journal_view_window.h"
#include "platform/clock.h"
#include "scratch_home_main.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QLineEdit>
#include <QPixmap>

namespace {

tQelList* g_journal = nullptr;

// Entries of every kind, issued by a few users to many contractors, dated
// within the current month (every fourth without a date), so that the
// window's opening filters let them all through.
void FillJournal(tQelList& journal, int count)
{
    const TDateTime today = qel::ToDateTime(qel::Today());
    const int days = qel::Today().day();
    const char* const titles[] = {"Czynsz za marzec, lokal %1", "Wezwanie do zapłaty za fakturę VAT %1/2002",
                                  "Potwierdzenie salda na dzień 30 listopada, konto %1",
                                  "Składki ZUS za listopad, deklaracja %1",
                                  "Przelew za energię elektryczną\r\nfaktura %1"};
    for (int k = 0; k < count; ++k) {
        auto* e = new TDziennikItem;
        e->g.i[TDziennikItem::iRodzaj] = k % 47;
        e->g.s[TDziennikItem::sTresc] = QString::fromUtf8(titles[k % 5]).arg(k);
        e->g.c[TDziennikItem::cKwota] = Money::FromGrosze(1000 + k * 7);
        e->g.d[TDziennikItem::dData] = k % 4 == 0 ? 0 : today - k % days;
        e->SetFlag(TDziennikItem::bDrukujKwote, k % 3 != 0);
        e->wystawca.Set(TDane::Id, QStringLiteral("UŻYTK%1").arg(k % 5));
        e->wystawca.Set(TDane::Nazwa, QStringLiteral("Przedsiębiorstwo Handlowe Żuk %1 sp. z o.o.").arg(k % 5));
        e->odbiorca.Set(TDane::Id, QStringLiteral("KONTR%1").arg(k % 2000));
        e->odbiorca.Set(TDane::Nazwa, QStringLiteral("Spółdzielnia Mieszkaniowa „Świt” nr %1 w Łodzi").arg(k % 2000));
        journal.Add(e);
    }
}

void BM_OpenJournalWindow(benchmark::State& state)
{
    int rows = 0;
    for (auto _ : state) {
        TeDziennikWertala window(*g_journal);
        window.resize(1280, 1024);
        benchmark::DoNotOptimize(window.grab());
        rows = window.grid().rowCount();
    }
    state.counters["rows"] = rows;
}
BENCHMARK(BM_OpenJournalWindow)->Unit(benchmark::kMillisecond);

void BM_ContentFilterKeystroke(benchmark::State& state)
{
    TeDziennikWertala window(*g_journal);
    window.resize(1280, 1024);
    window.show();
    QApplication::processEvents();
    auto* content = window.findChild<QLineEdit*>(QStringLiteral("eTresc"));
    // A user typing "czynsz" and deleting it again, one key at a time.
    const QString word = QStringLiteral("czynsz");
    int k = 0;
    for (auto _ : state) {
        const int step = k++ % (2 * static_cast<int>(word.size()));
        const int length = step < word.size() ? step + 1 : static_cast<int>(2 * word.size()) - step - 1;
        content->setText(word.left(length));
        window.repaint();
    }
    state.counters["rows"] = window.grid().rowCount();
    content->clear();
}
BENCHMARK(BM_ContentFilterKeystroke)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
    tQelList journal;
    return RunFileBenchmarks<QApplication>(argc, argv, [&](const QString&) {
        RegisterContactClasses();
        RegisterJournalClasses();
        FillJournal(journal, tQelList::kMaxNormalCount);
        g_journal = &journal;
    });
}
