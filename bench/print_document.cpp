// A 100-page document to PDF: letters in mixed styles and a 2 000-row table.
#include "core/interaction.h"
#include "print/print_settings.h"
#include "print/windows/markup_printing.h"
#include "print/windows/print_job.h"
#include "print/windows/table_printing.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QTemporaryDir>

namespace {

// Each paragraph adds four markup lines: a centred title, a body with a bold sum, a note with an
// indented signature, and a rule. 800 paragraphs give 3 200 lines joined by CRLF.
QString MixedDocument(int paragraphs)
{
    QStringList lines;
    for (int i = 1; i <= paragraphs; ++i) {
        lines.append(QStringLiteral("<titlefont><center>Wezwanie do zapłaty nr %1/2002").arg(i));
        lines.append(QStringLiteral("<left><textfont>Wzywamy do dobrowolnego uiszczenia kwoty <b>1 234,56 zł</b> "
                                    "tytułem faktury VAT nr %1 z dnia 21-12-2002, w terminie 7 dni od otrzymania.")
                         .arg(i));
        lines.append(QStringLiteral("<opisfont>Jeśli należność została uiszczona, prosimy traktować to wezwanie jako "
                                    "niebyłe.<ind x=\"60%\">podpis"));
        lines.append(QStringLiteral("<hr>"));
    }
    return lines.join(QStringLiteral("\r\n"));
}

QStringList TableRows(int count)
{
    // The header counts towards count, so 2 000 yields 1 999 data rows. Row 1 holds 999, 1 and 199
    // 990.
    QStringList rows{QStringLiteral("Lp.|Data|Kapitał|Odsetki|Rata|Saldo")};
    for (int i = 1; i < count; ++i)
        rows.append(QStringLiteral("%1|<right>21-12-2002|<right>%2,00|<right>%3,45|<right>1 000,00|<right>%4,55")
                        .arg(i).arg(1000 - i % 1000).arg(i % 97).arg(200000 - i * 10));
    return rows;
}

void PrintHundredPages(benchmark::State& state)
{
    QTemporaryDir out;
    const QString pdf = out.filePath(QStringLiteral("dokument.pdf"));
    // Text and rows are built once, outside the timed loop.
    const QString text = MixedDocument(800);
    const QStringList rows = TableRows(2000);
    qel::TableOptions options;
    options.headerRowSmall = true;
    options.stretchColumn = 5;
    options.padX = 2;
    options.padY = 2;
    int pages = 0;
    for (auto _ : state) {
        // Two scripted replies are queued, one for each print job, each choosing print into the
        // PDF path.
        qel::ScriptedPrompts script;
        qel::Reply print;
        print.result = qel::kPrinterDialogPrint;
        print.text = pdf;
        script.answer(print).answer(print);
        qel::PrintMarkup(QStringLiteral("pisma"), text);
        // Assigned, then added to, so the counter holds only the last iteration's pages.
        pages = qel::LastJobPageCount();
        qel::PrintTable(QStringLiteral("tabela"), rows, options);
        pages += qel::LastJobPageCount();
    }
    state.counters["pages"] = pages;
}
BENCHMARK(PrintHundredPages)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

int main(int argc, char** argv)
{
    // The program's home is a temporary directory, removed when main returns.
    QTemporaryDir home;
    qputenv("QEL_HOME", home.path().toLocal8Bit());
    // The offscreen platform is used only when the caller has not chosen one.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    qel::InitPrintSettings();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
