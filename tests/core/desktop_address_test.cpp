/*
 * Checks how qel::OpenAddressOrRaise turns an address into a desktop call. A RecordedDesktop made
 * before each call collects the addresses handed over and reports the result a case gives it. The
 * first suite picks the message by scheme and by that result. The second requires that the safety
 * check and the open agree: a safe address reaches the desktop, and any other is refused with a
 * message while nothing is opened.
 */
#include "core/desktop_address.h"
#include "core/messages.h"
#include "platform/desktop_open.h"

#include <gtest/gtest.h>

namespace {

// One address, the result the desktop reports for it, and the exact message OpenAddressOrRaise
// must raise.
struct AddressCase {
    const char* url;
    int result;
    const char* error;  // empty when the address opened
};

class OpenAddress : public ::testing::TestWithParam<AddressCase> {};

TEST_P(OpenAddress, SaysInPolishWhatTheSystemLacks)
{
    const AddressCase& c = GetParam();
    // The test relies on this recorder receiving the address opened below and answering with
    // c.result.
    qel::RecordedDesktop desktop(c.result);
    QString error;
    try {
        qel::OpenAddressOrRaise(QString::fromUtf8(c.url));
    } catch (const EQelError& e) {
        error = e.message();
    }
    EXPECT_EQ(error, QString::fromUtf8(c.error));
    // A missing program or a failure is learnt from the desktop's answer, so the address must
    // still have been handed over exactly once.
    EXPECT_EQ(desktop.urls(), QStringList{QString::fromUtf8(c.url)});
}

INSTANTIATE_TEST_SUITE_P(
    Schemes, OpenAddress,
    ::testing::Values(
        AddressCase{"https://www.qel.pl", qel::desktopOpened, ""},
        AddressCase{"https://www.qel.pl", qel::desktopNoProgram,
                    "%Nie mogę otworzyć strony: w systemie nie ma przeglądarki internetowej."},
        AddressCase{"http://www.qel.pl", qel::desktopFailure, "%Nie udało się otworzyć strony w przeglądarce."},
        AddressCase{"MAILTO:qel@qel.pl", qel::desktopNoProgram,
                    "%Nie mogę napisać listu: w systemie nie ma programu pocztowego."},
        AddressCase{"mailto:qel@qel.pl", qel::desktopFailure, "%Nie udało się otworzyć programu pocztowego."},
        AddressCase{"tel:221234567", qel::desktopNoProgram,
                    "%Nie mogę wybrać numeru: w systemie nie ma programu do dzwonienia (obsługującego adresy tel:)."},
        AddressCase{"tel:221234567", qel::desktopFailure,
                    "%Nie udało się przekazać numeru programowi do dzwonienia."}));

}  // namespace

namespace {

struct SafetyCase {
    const char* url;
    bool safe;
};

class AddressSafety : public ::testing::TestWithParam<SafetyCase> {};

// A record of a shared file may hold anything: only what an address claims to
// be reaches the desktop; anything else is refused in Polish, nothing started.
TEST_P(AddressSafety, OnlyWebMailAndNumbersReachTheDesktop)
{
    const SafetyCase& c = GetParam();
    // Made with no result given, so every safe address here is expected to open without a message.
    qel::RecordedDesktop desktop;
    QString error;
    try {
        qel::OpenAddressOrRaise(QString::fromUtf8(c.url));
    } catch (const EQelError& e) {
        error = e.message();
    }
    // The check and the open must agree: an address either passes both or is refused by both.
    EXPECT_EQ(qel::IsSafeDesktopAddress(QString::fromUtf8(c.url)), c.safe);
    if (c.safe) {
        EXPECT_EQ(error, QString());
        EXPECT_EQ(desktop.urls(), QStringList{QString::fromUtf8(c.url)});
    } else {
        // A refusal begins with the fixed wording and an opening Polish quotation mark, and it is
        // raised before any program is started.
        EXPECT_TRUE(error.startsWith(QStringLiteral("%Nie otworzę adresu „"))) << error.toStdString();
        EXPECT_TRUE(desktop.urls().isEmpty());
    }
}

// The cases pin the rules: a scheme in any case but "//" and a host required, no spaces or line
// breaks, one mail address with a dotted domain and no query or list, and a number of digits with
// an optional leading plus.
INSTANTIATE_TEST_SUITE_P(
    Addresses, AddressSafety,
    ::testing::Values(SafetyCase{"https://www.qel.pl/cennik?x=1#a", true}, SafetyCase{"HTTP://WWW.QEL.PL", true},
                      SafetyCase{"mailto:jan.kowalski+biuro@firma-x.com.pl", true},
                      SafetyCase{"tel:+48221234567", true}, SafetyCase{"tel:221234567", true},
                      SafetyCase{"file:///home/ala/.local/share/applications/x.desktop", false},
                      SafetyCase{"javascript:alert(1)", false}, SafetyCase{"smb://serwer/udzial", false},
                      SafetyCase{"http:/www.qel.pl", false}, SafetyCase{"https://", false},
                      SafetyCase{"http://www.qel.pl/a b", false}, SafetyCase{"http://www.qel.pl\n", false},
                      SafetyCase{"mailto:", false}, SafetyCase{"mailto:a@b", false},
                      SafetyCase{"mailto:jan@firma.pl?attach=/etc/passwd", false},
                      SafetyCase{"mailto:jan@firma.pl,ewa@firma.pl", false}, SafetyCase{"tel:22 123 45 67", false},
                      SafetyCase{"tel:", false}, SafetyCase{"tel:*100#", false}, SafetyCase{"www.qel.pl", false},
                      SafetyCase{"", false}));

}  // namespace
