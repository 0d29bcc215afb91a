/*
 * Tests the technical contact form: gathering facts about the machine from the files and printer
 * function given in FactSources, the subject names, and composing the marked-up document that
 * carries the message, the sender fields and those facts. Each fact test writes only the files it
 * needs in a scratch home, so a missing source can be checked.
 */
#include "care/technical_contact.h"

#include "scratch_home.h"
#include "text/markup_text.h"

#include <gtest/gtest.h>

#include <QDir>

namespace {

class TechnicalFactsTest : public ::testing::Test {
protected:
    // Returns the value of the first fact with that name, or "(none)" when the row is missing, so
    // an absent row fails the comparison visibly.
    QString value(const std::vector<TechnicalFact>& facts, const char* name)
    {
        for (const TechnicalFact& f : facts) {
            if (f.name == QString::fromUtf8(name))
                return f.value;
        }
        return QStringLiteral("(none)");
    }

    ScratchHome home;
    // The paths point into the scratch home and exist only once a test writes them; the printer
    // list starts empty.
    FactSources sources{home.file(QStringLiteral("os-release")), home.file(QStringLiteral("meminfo")),
                        home.file(QStringLiteral("net")), [] { return QStringList(); }};
};

TEST_F(TechnicalFactsTest, ReadsThisMachinesFiles)
{
    // The system row takes the pretty name, not the name or version fields.
    ASSERT_TRUE(WriteFileBytes(sources.osRelease, "NAME=\"Debian GNU/Linux\"\nPRETTY_NAME=\"Debian GNU/Linux 12 "
                                                  "(bookworm)\"\nVERSION_ID=\"12\"\n"));
    // Worked numbers: 8388608 kB is 8,00 GB; swap 2097152 kB is 2,00 GB; virtual is their sum,
    // 10,00 GB; used is (8388608 − 2097152) / 8388608 = 75%. The free-memory line is not used.
    ASSERT_TRUE(WriteFileBytes(sources.meminfo, "MemTotal:        8388608 kB\nMemFree:  1 kB\n"
                                                "MemAvailable:    2097152 kB\nSwapTotal:       2097152 kB\n"));
    // Each interface is a folder; the loopback one is left out of the result.
    for (const char* nic : {"lo", "eth0", "wlan0"})
        ASSERT_TRUE(QDir().mkpath(sources.networkInterfaces + u'/' + QLatin1StringView(nic)));
    sources.printers = [] { return QStringList{QStringLiteral("Biuro"), QStringLiteral("PDF")}; };

    const std::vector<TechnicalFact> facts = GatherTechnicalFacts(sources);
    // Eight facts, in any order, since value() searches by name.
    ASSERT_EQ(facts.size(), 8u);
    EXPECT_EQ(value(facts, "program"), QStringLiteral("Mirtal, Qel"));  // proper case, as every fact
    EXPECT_FALSE(value(facts, "wersja").isEmpty());
    EXPECT_EQ(value(facts, "system"), QStringLiteral("Debian GNU/Linux 12 (bookworm)"));
    EXPECT_EQ(value(facts, "RAM i dysk"), QStringLiteral("8,00 GB, wirtualnie 10,00 GB (na dysku 2,00 GB), "
                                                         "wykorzystane 75%"));
    EXPECT_EQ(value(facts, "drukarka"), QStringLiteral("Biuro, PDF"));
    EXPECT_EQ(value(facts, "sieć"), QStringLiteral("eth0; wlan0"));
}

TEST_F(TechnicalFactsTest, RowsWithNothingToShowReadADash)
{
    // Without an available-memory line the memory row reads a dash, as do the rows whose sources
    // are missing or empty.
    ASSERT_TRUE(WriteFileBytes(sources.meminfo, "MemTotal: 100 kB\n"));  // no available memory line
    const std::vector<TechnicalFact> facts = GatherTechnicalFacts(sources);
    EXPECT_EQ(value(facts, "system"), QStringLiteral("-"));
    EXPECT_EQ(value(facts, "RAM i dysk"), QStringLiteral("-"));
    EXPECT_EQ(value(facts, "drukarka"), QStringLiteral("-"));
    EXPECT_EQ(value(facts, "sieć"), QStringLiteral("-"));
}

TEST(TechnicalContactTest, SubjectNames)
{
    EXPECT_EQ(ContactSubjectName(ContactSubject::Technical), QStringLiteral("Kontakt techniczny"));
    EXPECT_EQ(ContactSubjectName(ContactSubject::Wish), QStringLiteral("Vevaz Iveva"));
    // Orders and no subject share the general contact name.
    EXPECT_EQ(ContactSubjectName(ContactSubject::Orders), QStringLiteral("Kontakt ogólny"));
    EXPECT_EQ(ContactSubjectName(ContactSubject::None), QStringLiteral("Kontakt ogólny"));
}

TEST(TechnicalContactTest, ComposesTheDocument)
{
    ScratchHome home("2002-12-21T15:30:00");
    // Newlines in the message become "<br>" in the document.
    const QString doc = ComposeTechnicalContact(ContactSubject::Technical, QStringLiteral("Nie drukuje.\nCzemu?"),
                                                {{QStringLiteral("Imię"), QStringLiteral("Jan")}},
                                                {{QStringLiteral("program"), QStringLiteral("Mirtal, QEL")}});
    EXPECT_TRUE(doc.startsWith(QStringLiteral("<br><center><titlefont>Qel: Kontakt techniczny<textfont><br>"
                                              "wygenerowano dnia: <b>21 grudnia 2002</b><br><left><hr>")))
        << doc.toStdString();
    EXPECT_TRUE(doc.contains(QStringLiteral("<b>Treść wiadomości:</b><br>Nie drukuje.<br>Czemu?<hr>")));
    EXPECT_TRUE(doc.contains(QStringLiteral("wysyłający:<br>Imię:   <b>Jan</b><br>")));
    // The sender fields come before the facts, which end the document; both use "name:
    // <b>value</b><br>" rows.
    EXPECT_TRUE(doc.endsWith(QStringLiteral("informacje techniczne:<br>program:   <b>Mirtal, QEL</b><br>")));
    const QString plain = MarkupToPlain(doc, false);
    // The plain form collapses the spaces and drops the markup.
    EXPECT_TRUE(plain.contains(QStringLiteral("Imię: Jan"))) << plain.toStdString();
}

}  // namespace
