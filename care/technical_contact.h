#pragma once

#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

// The technical contact's content apart from its wizard: the facts about the
// program and this machine, the subjects, and the message as a document.

struct TechnicalFact {
    QString name;
    QString value;  // "-" when there is nothing to show
};

// Where the facts come from; tests point them at fixtures.
struct FactSources {
    QString osRelease = QStringLiteral("/etc/os-release");
    QString meminfo = QStringLiteral("/proc/meminfo");
    QString networkInterfaces = QStringLiteral("/sys/class/net");
    std::function<QStringList()> printers;  // empty: the CUPS printers
};

// program, wersja, data, system, jądro, RAM i dysk, drukarka, sieć.
QStringList TechnicalFactNames();
std::vector<TechnicalFact> GatherTechnicalFacts(const FactSources& sources = {});

// The printers CUPS knows (`lpstat -e`); none when CUPS does not answer.
QStringList CupsPrinterNames();

enum class ContactSubject { None, Technical, Orders, Wish };

// "Kontakt techniczny", "Vevaz Iveva", otherwise "Kontakt ogólny".
QString ContactSubjectName(ContactSubject subject);

// The message in the document mark-up: title with the date, the text, the
// sender's rows and the facts, tokens such as [DATA] expanded.
QString ComposeTechnicalContact(ContactSubject subject, const QString& message,
                                const std::vector<TechnicalFact>& sender, const std::vector<TechnicalFact>& facts);

// The maker's name and postal address: «QEL, ul. …, 00-000 …».
QString MakerPostalAddress();

// The bold line with the maker's fax and postal address put above a printed message.
QString SupportPrintHeader();
