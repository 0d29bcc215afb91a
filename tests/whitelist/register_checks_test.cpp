/*
 * Tests for how VAT-register checks are remembered. VatCheckOf builds a record from a NIP, a day,
 * a search answer and an account. RememberVatCheck writes it to a BialaLista.ini file.
 * LastVatCheck, VatCheckSummary and AccountLastFoundMissing read it back by NIP. Each test runs in
 * its own ScratchHome and SessionScope, so the file starts absent and a lookup before any write
 * gives the summary for an unchecked NIP.
 */
#include "whitelist/register_checks.h"

#include "core/session.h"
#include "platform/atomic_file.h"
#include "scratch_home.h"

#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <cerrno>

namespace {

const QDate kDay(2026, 12, 12);

// Search answer for an active taxpayer with two accounts. The second account equals the test's
// "PL" account once the prefix and blanks are dropped.
VatSearchAnswer Active()
{
    VatSubject s;
    s.name = QStringLiteral("ZORZA SP. Z O.O.");
    s.nip = QStringLiteral("5260001246");
    s.statusVat = QStringLiteral("Czynny");
    s.accountNumbers = {QStringLiteral("90109010141090101400000001"), QStringLiteral("63109010141090101400000002")};
    VatSearchAnswer a;
    a.subject = s;
    a.requestId = QStringLiteral("Xk4p2-8a7d9f1");
    a.requestDateTime = QStringLiteral("12-12-2026 10:15:42");
    return a;
}

TEST(VatChecks, TheLastCheckIsRememberedPrivatelyBesideTheDatabases)
{
    ScratchHome home("2026-12-12T10:00:00");
    qel::SessionScope session;
    EXPECT_EQ(VatCheckSummary(LastVatCheck(QStringLiteral("5260001246"))), QStringLiteral("VAT: sprawdź"));

    // The NIP is typed with dashes and the account with a country prefix and blanks, yet the
    // result is "TAK". The stored account is 26 bare digits, and the later lookup by the bare NIP
    // finds the record, so VatCheckOf reduces both before comparing and storing.
    const VatCheckRecord r = VatCheckOf(QStringLiteral("526-000-12-46"), kDay, Active(), QStringLiteral("PL63 1090 1014 1090 1014 0000 0002"));
    EXPECT_EQ(r.accountResult, QStringLiteral("TAK"));
    ASSERT_TRUE(RememberVatCheck(r));
    EXPECT_EQ(QFileInfo(VatChecksPath()).fileName(), QStringLiteral("BialaLista.ini"));
    // The stored file must have no read or write bits for group or others.
    EXPECT_EQ(QFileInfo(VatChecksPath()).permissions() & (QFile::ReadGroup | QFile::ReadOther | QFile::WriteGroup | QFile::WriteOther),
              QFile::Permissions());

    const std::optional<VatCheckRecord> back = LastVatCheck(QStringLiteral("5260001246"));
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(back->day, kDay);
    EXPECT_EQ(back->statusVat, QStringLiteral("Czynny"));
    EXPECT_EQ(back->account, QStringLiteral("63109010141090101400000002"));
    EXPECT_EQ(back->accountResult, QStringLiteral("TAK"));
    EXPECT_EQ(back->requestId, QStringLiteral("Xk4p2-8a7d9f1"));
    EXPECT_EQ(back->requestDateTime, QStringLiteral("12-12-2026 10:15:42"));
    EXPECT_EQ(VatCheckSummary(back), QStringLiteral("VAT: czynny, 12-12-2026"));
    // An account that was found in the register is not reported missing.
    EXPECT_FALSE(AccountLastFoundMissing(QStringLiteral("5260001246"), QStringLiteral("63109010141090101400000002")));
}

TEST(VatChecks, MissingAccountAndAbsentNip)
{
    ScratchHome home("2026-12-12T10:00:00");
    qel::SessionScope session;
    const QString other = QStringLiteral("09 1090 1014 1090 1014 0000 0004");
    ASSERT_TRUE(RememberVatCheck(VatCheckOf(QStringLiteral("5260001246"), kDay, Active(), other)));
    // Only the account that was checked and found absent reports true; another account of the same
    // NIP is not judged missing.
    EXPECT_TRUE(AccountLastFoundMissing(QStringLiteral("5260001246"), other));
    EXPECT_FALSE(AccountLastFoundMissing(QStringLiteral("5260001246"), QStringLiteral("63109010141090101400000002")));

    VatSearchAnswer absent;
    absent.requestId = QStringLiteral("Xk4p5-aa11bb2");
    absent.requestDateTime = QStringLiteral("12-12-2026 10:17:01");
    // An answer without a subject counts as "NIE" for any account, and its summary says the NIP is
    // not in the register.
    const VatCheckRecord none = VatCheckOf(QStringLiteral("1234563218"), kDay, absent, other);
    EXPECT_EQ(none.accountResult, QStringLiteral("NIE"));
    ASSERT_TRUE(RememberVatCheck(none));
    EXPECT_EQ(VatCheckSummary(LastVatCheck(QStringLiteral("1234563218"))), QStringLiteral("VAT: brak w wykazie, 12-12-2026"));
    // The other NIP's check stays.
    EXPECT_TRUE(AccountLastFoundMissing(QStringLiteral("5260001246"), other));
}

TEST(VatChecks, AFailedWriteKeepsTheLastCheck)
{
    ScratchHome home("2026-12-12T10:00:00");
    qel::SessionScope session;
    ASSERT_TRUE(RememberVatCheck(VatCheckOf(QStringLiteral("5260001246"), kDay, Active(), QString())));
    VatCheckRecord later = VatCheckOf(QStringLiteral("5260001246"), kDay.addDays(1), Active(), QString());
    later.statusVat = QStringLiteral("Zwolniony");
    // Makes the following writes fail as on a full disk until it is reset with 0. The failed write
    // must return false and leave the earlier record intact, so the summary still shows the first
    // day's status.
    qel::SimulateWriteFailure(ENOSPC);
    EXPECT_FALSE(RememberVatCheck(later));
    qel::SimulateWriteFailure(0);
    EXPECT_EQ(VatCheckSummary(LastVatCheck(QStringLiteral("5260001246"))), QStringLiteral("VAT: czynny, 12-12-2026"));
}

}  // namespace
